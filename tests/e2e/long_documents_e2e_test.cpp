// A document far longer than the builder's index, read to its last line in
// a real terminal: End, go to line, search and a copy of marked lines.
#include <gtest/gtest.h>

#include <string>

#include "support/process.h"
#include "support/temp_tree.h"
#include "support/tmux.h"

namespace {

// Two million lines, each the text of its own number, so any row shows which line it holds.
constexpr int LineCount = 2000000;

std::string Numbers(int first, int last) {
  std::string out;
  for (int n = first; n <= last; ++n) out += std::to_string(n) + "\n";
  return out;
}

class LongDocumentsE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    tree.AddFile("big.txt", Numbers(1, LineCount));
    auto built = RunCaptured({VIRD_BIN_DIR "/virdmake", "big.txt", "/DATE=NONE", "/TITLE=Big"});
    ASSERT_EQ(built.exitCode, 0) << built.output;
    tmux.Start("cd " + tree.Path() + " && ./big.exe; sleep 60");
    // Keys are sent only after the first status row appears, so the viewer is ready to read them.
    ASSERT_TRUE(WaitFor([&] { return tmux.Shows("Line       1:"); })) << tmux.Capture();
  }
  // Polls the last row, the status row, until it holds the text or WaitFor gives up.
  bool StatusShows(const std::string& text) const {
    return WaitFor([&] {
      auto rows = Rows(tmux.Capture());
      return !rows.empty() && rows.back().find(text) != std::string::npos;
    });
  }
  TempTree tree;
  Tmux tmux;
};

}  // namespace

TEST_F(LongDocumentsE2E, EveryLineIsReachedSearchedAndCopied) {
  EXPECT_TRUE(StatusShows("Line       1:2000000")) << tmux.Capture();
  tmux.Keys("End");
  // The text rows are rows 1 to 21, so End puts 2000000 - 20 = 1999980 at the top.
  ASSERT_TRUE(StatusShows("Line 1999980:2000000")) << tmux.Capture();
  auto rows = Rows(tmux.Capture());
  ASSERT_GE(rows.size(), 23u);
  EXPECT_EQ(rows[1], "1999980");
  EXPECT_EQ(rows[21], "2000000");

  tmux.Keys("Home g 1 9 9 9 9 9 9 Enter");
  ASSERT_TRUE(StatusShows("Line 1999999:")) << tmux.Capture();
  EXPECT_EQ(Rows(tmux.Capture())[1], "1999999");

  tmux.Keys("Home '\\' 1 9 9 9 9 9 9 Enter");
  ASSERT_TRUE(StatusShows("Line 1999996:")) << tmux.Capture();
  EXPECT_EQ(Rows(tmux.Capture())[4], "1999999");

  tmux.Keys("g 1 9 9 9 9 9 0 Enter");
  ASSERT_TRUE(StatusShows("Line 1999990:")) << tmux.Capture();
  tmux.Keys("M-m M-b M-c m o u t . t x t Enter");
  EXPECT_TRUE(WaitFor([&] { return tree.ReadHost("out.txt") == Numbers(1999990, LineCount); }));
  tmux.Keys("Escape");
}
