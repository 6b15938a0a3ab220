// A built document's start place on its command line and the pagers' keys,
// in a real terminal.
#include <gtest/gtest.h>

#include "support/process.h"
#include "support/temp_tree.h"
#include "support/tmux.h"

namespace {

class PagerKeysE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    std::string text;
    for (int i = 1; i <= 200; ++i) text += "Line " + std::to_string(i) + "|\r\n";
    tree.AddFile("doc.txt", text);
    ASSERT_EQ(RunCaptured({VIRD_BIN_DIR "/virdmake", "doc.txt", "/DATE=NONE", "/TITLE=Guide"}).exitCode, 0);
  }
  TempTree tree;
  Tmux tmux;

  void View(const std::string& options) {
    tmux.Start(tree.Path() + "/doc.exe /-I " + options + "; sleep 60");
    ASSERT_TRUE(WaitFor([&] { return tmux.Shows("[F1=Help]") && !Row(24).empty(); })) << tmux.Capture();
  }
  std::string Row(size_t row) const {
    auto rows = Rows(tmux.Capture());
    return row < rows.size() ? rows[row] : "";
  }
  bool TopIs(const std::string& line) const {
    return WaitFor([&] { return Row(1) == line && Row(24).find("Col    1:") != std::string::npos; });
  }
};

}  // namespace

// +N and +/text put a line at the top of the first page; a text the search
// does not find starts at line 1 and says so on the status row.
TEST_F(PagerKeysE2E, TheCommandLineNamesTheStartPlace) {
  struct Case {
    std::string word, top, status;
  } cases[] = {
      {"+50", "Line 50|", "Line    50:  200"},
      {ShellQuote("+/Line 150|"), "Line 150|", "Line   150:  200"},
      {"+/ne\\ 7", "Line 7|", "Line     7:  200"},
      {ShellQuote("+/line 150"), "", "\"line 150\" not found: starting at line 1"},  // exact case
  };
  for (const auto& c : cases) {
    View(c.word);
    if (!c.top.empty()) {
      EXPECT_TRUE(TopIs(c.top)) << c.word << "\n" << tmux.Capture();
    }
    EXPECT_TRUE(WaitFor([&] { return Row(24).find(c.status) != std::string::npos; })) << c.word << "\n"
                                                                                       << tmux.Capture();
  }
  EXPECT_EQ(Row(1), "Line 1|");
}

// The keys arrive from the terminal as they are typed: control bytes too.
TEST_F(PagerKeysE2E, PagerKeysMoveInATerminal) {
  View("");
  struct Step {
    std::string keys, top;
  } steps[] = {
      {"'>'", "Line 180|"}, {"'<'", "Line 1|"}, {"C-d", "Line 12|"}, {"d", "Line 23|"},
      {"C-u", "Line 12|"}, {"u", "Line 1|"}, {"NPage NPage", "Line 41|"}, {"C-b", "Line 21|"},
  };
  for (const auto& step : steps) {
    tmux.Keys(step.keys);
    EXPECT_TRUE(TopIs(step.top)) << step.keys << "\n" << tmux.Capture();
  }
  tmux.Keys("=");
  EXPECT_EQ(tmux.AwaitRow(24, "Guide: 2092 bytes, 200 lines, showing 21-43, 20%"),
            "Guide: 2092 bytes, 200 lines, showing 21-43, 20%");
  tmux.Keys("h");
  EXPECT_TRUE(WaitFor([&] { return tmux.Shows("get this help screen"); })) << tmux.Capture();
  tmux.Keys("Escape");
  EXPECT_TRUE(TopIs("Line 21|")) << tmux.Capture();
  tmux.Keys("Escape");
}
