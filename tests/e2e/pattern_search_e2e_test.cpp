// A pattern search in a real terminal: Ctrl-R turns the prompt to
// patterns, the hit shows in the find colours and the page's other hits in
// the second colours.
#include <gtest/gtest.h>

#include <regex>

#include "support/process.h"
#include "support/temp_tree.h"
#include "support/tmux.h"

namespace {

class PatternSearchE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  }
  TempTree tree;
  Tmux tmux;
};

// The attributes a text is drawn in: the last SGR sequence before it.
std::string SgrBefore(const std::string& screen, const std::string& text) {
  std::smatch m;
  std::regex sgr("\x1b\\[([0-9;]*)m" + text);
  return std::regex_search(screen, m, sgr) ? m[1].str() : "none";
}

}  // namespace

TEST_F(PatternSearchE2E, CtrlRSearchesAPatternAndEveryHitShows) {
  std::string doc;
  for (int i = 1; i <= 60; ++i) {
    doc += "row " + std::to_string(i);
    if (i == 20) doc += " abbbc first";
    if (i == 22) doc += " then ac and abc";
    doc += "\n";
  }
  tree.AddFile("doc.txt", doc);
  ASSERT_EQ(RunCaptured({VIRD_BIN_DIR "/virdmake", "doc.txt", "/DATE=NONE", "/OVERWRITE"}).exitCode, 0);
  tmux.Start(tree.Path() + "/doc.exe; sleep 60");
  ASSERT_TRUE(WaitFor([&] { return tmux.Shows("Line     1:"); })) << tmux.Capture();
  tmux.Keys("/");
  ASSERT_TRUE(WaitFor([&] { return tmux.Shows("Search for what character string?"); })) << tmux.Capture();
  tmux.Keys("C-r");
  ASSERT_TRUE(WaitFor([&] { return tmux.Shows("Search for what pattern?"); })) << tmux.Capture();
  tmux.SendBytes("ab+c");
  tmux.Keys("Enter");
  ASSERT_TRUE(WaitFor([&] { return tmux.Shows("Line    17:"); })) << tmux.Capture();
  std::string current, other;
  ASSERT_TRUE(WaitFor([&] {
    const std::string screen = tmux.Capture(true);
    current = SgrBefore(screen, "abbbc");
    other = SgrBefore(screen, "abc");
    return current != "none" && other != "none";
  })) << tmux.Capture(true);
  EXPECT_NE(current, other);
  EXPECT_EQ(SgrBefore(tmux.Capture(true), " then"), SgrBefore(tmux.Capture(true), "row 22")) << "ac is no hit";
}
