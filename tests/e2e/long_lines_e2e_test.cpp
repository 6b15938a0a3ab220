// Long lines in a real terminal: every byte of a line of any length can be
// brought on screen, every row shows its line however many bytes the page
// holds, and the status row keeps its numbers whole in a narrow window.
#include <gtest/gtest.h>

#include <regex>

#include "support/process.h"
#include "support/temp_tree.h"
#include "support/tmux.h"

namespace {

class LongLinesE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  }
  TempTree tree;
  Tmux tmux;

  void View(const std::string& content, int columns = 80) {
    tree.AddFile("doc.txt", content);
    ASSERT_EQ(RunCaptured({VIRD_BIN_DIR "/virdmake", "doc.txt", "/DATE=NONE", "/TITLE=Long lines"}).exitCode, 0);
    tmux.Start(tree.Path() + "/doc.exe; sleep 60", 25, columns);
    ASSERT_TRUE(WaitFor([&] { return tmux.Shows("Line "); })) << tmux.Capture();
  }
  std::string Row(size_t n) const {
    auto rows = Rows(tmux.Capture());
    return n < rows.size() ? rows[n] : "";
  }
  bool RowIs(size_t n, const std::string& text) const {
    return WaitFor([&] { return Row(n) == text; });
  }
};

// A minified script: one line of some 89,000 characters between two short ones.
std::string Script() {
  std::string line;
  for (int i = 0; line.size() < 88000; ++i) line += "var a" + std::to_string(i) + "=b(c);";
  return "/*! head */\n" + line + "pe=ve(function(){return 1})" + std::string(900, ';') + "\nend\n";
}

}  // namespace

TEST_F(LongLinesE2E, ASearchHitFarAlongALineShowsAndIsHighlighted) {
  View(Script());
  tmux.Keys("f");
  ASSERT_TRUE(WaitFor([&] { return tmux.Shows("Search for what character string?"); })) << tmux.Capture();
  tmux.SendBytes("pe=ve(funct");
  tmux.Keys("Enter");
  // The hit's line, not the prompt that echoes the text typed.
  ASSERT_TRUE(WaitFor([&] { return Row(2).find("pe=ve(funct") != std::string::npos; })) << tmux.Capture();
  // The attributes change right before the hit, which ends the row.
  std::regex around("\x1b\\[[0-9;]*mpe=ve\\(funct");
  EXPECT_TRUE(WaitFor([&] { return std::regex_search(tmux.Capture(true), around); })) << tmux.Capture(true);
  // The last bytes of the line are in reach too.
  tmux.Keys("C-Right");
  EXPECT_TRUE(RowIs(2, std::string(80, ';'))) << tmux.Capture();
}

TEST_F(LongLinesE2E, EveryRowShowsItsLineWhenThePageHoldsManyBytes) {
  std::string prose;
  for (int i = 1; i <= 40; ++i) prose += "Paragraph " + std::to_string(i) + " " + std::string(300, 'w') + "\n";
  View(prose);
  for (size_t r = 1; r <= 23; ++r) {
    std::string start = "Paragraph " + std::to_string(r) + " ";
    EXPECT_TRUE(WaitFor([&] { return Row(r).rfind(start, 0) == 0; })) << r << "\n" << tmux.Capture();
  }
}

TEST_F(LongLinesE2E, TheStatusRowKeepsItsNumbersWholeInANarrowWindow) {
  for (int columns : {60, 40}) {
    Tmux narrow;
    tree.AddFile("wide.txt", std::string(12000, 'x') + "\n" + std::string(10500, 'y') + "\n");
    ASSERT_EQ(RunCaptured({VIRD_BIN_DIR "/virdmake", "wide.txt", "/DATE=NONE", "/OVERWRITE"}).exitCode, 0);
    narrow.Start(tree.Path() + "/wide.exe; sleep 60", 25, columns);
    ASSERT_TRUE(WaitFor([&] { return narrow.Shows("Col "); })) << narrow.Capture();
    narrow.Keys("C-Right");
    std::string want = "Line     1:    2 Col " + std::to_string(12000 - columns + 1) + ":12000===";
    EXPECT_TRUE(WaitFor([&] { return narrow.Shows(want); })) << columns << "\n" << narrow.Capture();
  }
}
