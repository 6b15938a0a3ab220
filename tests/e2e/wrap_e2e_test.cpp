// Wrapped lines in a real terminal: a long line read to its end row by row,
// Alt-W's three layouts, words kept whole, a search hit on its row.
#include <gtest/gtest.h>

#include <regex>

#include "support/process.h"
#include "support/temp_tree.h"
#include "support/tmux.h"

namespace {

// Each test builds a document titled Wrapped and opens it in a 25-row, 80-column pane, so each
// wrapped row holds exactly 80 characters.
class WrapE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  }
  TempTree tree;
  Tmux tmux;

  void View(const std::string& content, const std::string& options) {
    tree.AddFile("doc.txt", content);
    ASSERT_EQ(RunCaptured({VIRD_BIN_DIR "/virdmake", "doc.txt", "/DATE=NONE", "/TITLE=Wrapped"}).exitCode, 0);
    tmux.Start(tree.Path() + "/doc.exe /-I " + options + "; sleep 60", 25, 80);
    // "Line " appears in the status row, which shows the page has been drawn.
    ASSERT_TRUE(WaitFor([&] { return tmux.Shows("Line "); })) << tmux.Capture();
  }
  bool RowIs(size_t n, const std::string& text) const { return tmux.AwaitRow(n, text) == text; }
};

// 3,000 characters: 37 rows and a half, the last ending THE-END.
std::string LongLine() {
  std::string line;
  // The digits 0–9 repeat up to 2993 characters, and THE-END's 7 bring it to 3000: rows 0–36 are
  // full and row 37 holds the last 40.
  for (int i = 0; line.size() < 2993; ++i) line += std::to_string(i % 10);
  return line.substr(0, 2993) + "THE-END";
}

std::string Prose() {
  return "Wrapping keeps every word of this sentence whole, however long the paragraph grows, "
         "and a reader sees each of them without moving sideways.\n";
}

}  // namespace

TEST_F(WrapE2E, ALongLineIsReadToItsEndRowByRow) {
  std::string line = LongLine();
  // The key bar is row 0, so head is row 1 and the long line starts on row 2.
  View("head\n" + line + "\nnext\n", "/WRAP");
  EXPECT_TRUE(RowIs(1, "head")) << tmux.Capture();
  EXPECT_TRUE(RowIs(2, line.substr(0, 80))) << tmux.Capture();
  EXPECT_TRUE(RowIs(3, line.substr(80, 80))) << tmux.Capture();
  // PgDn moves by 20 display rows; head is display row 0, so the new top, display row 20, is the
  // long line's row 19, starting at offset 1520.
  tmux.Keys("PgDn");
  EXPECT_TRUE(RowIs(1, line.substr(19 * 80, 80))) << tmux.Capture();
  // 19 + 18 = 37: the top row becomes the long line's last, starting at offset 2960.
  for (int i = 0; i < 18; ++i) tmux.Keys("Down");
  // The line's last row on top: its line's number in the status row.
  EXPECT_TRUE(RowIs(1, line.substr(37 * 80))) << tmux.Capture();
  EXPECT_TRUE(RowIs(2, "next")) << tmux.Capture();
  EXPECT_TRUE(WaitFor([&] { return tmux.Shows("Line     2:    3"); })) << tmux.Capture();
}

TEST_F(WrapE2E, AltWGoesFromChoppedToWrappedToWordsAndBack) {
  const std::string prose = Prose();
  View(prose + "second line\n", "");
  const std::string chopped = prose.substr(0, 80);
  // The first row breaks at the last space that fits in 80 columns; the row would run to 83 with "
  // grows,", so that word moves whole to row 2.
  const std::string words[] = {"Wrapping keeps every word of this sentence whole, however long the paragraph",
                               "grows, and a reader sees each of them without moving sideways."};
  // Each Alt-W moves to the next layout: wrapped by character, then by words, then chopped again.
  // Row 2 in the first layout is the sentence's rest without its newline.
  struct Step {
    std::string row1, row2;
  } steps[] = {
      {chopped, prose.substr(80, prose.size() - 81)},
      {words[0], words[1]},
      {chopped, "second line"},
  };
  // Checked before any Alt-W, which shows the page starts chopped, with only the first 80
  // characters of the sentence on row 1.
  EXPECT_TRUE(RowIs(2, "second line")) << tmux.Capture();
  for (const auto& s : steps) {
    tmux.Keys("M-w");
    EXPECT_TRUE(RowIs(1, s.row1)) << tmux.Capture();
    EXPECT_TRUE(RowIs(2, s.row2)) << tmux.Capture();
  }
}

TEST_F(WrapE2E, WrapWordsOnTheCommandLineKeepsWordsWhole) {
  View(Prose() + "second line\n", "/WRAP=WORDS");
  EXPECT_TRUE(RowIs(1, "Wrapping keeps every word of this sentence whole, however long the paragraph"))
      << tmux.Capture();
  EXPECT_TRUE(RowIs(2, "grows, and a reader sees each of them without moving sideways.")) << tmux.Capture();
  EXPECT_TRUE(RowIs(3, "second line")) << tmux.Capture();
}

TEST_F(WrapE2E, ASearchHitIsHighlightedOnTheRowItFallsOn) {
  // The hit starts at column 801.
  std::string line = std::string(800, '-') + "needle" + std::string(200, '-');
  View("one\ntwo\n" + line + "\n", "/WRAP");
  tmux.Keys("f");
  ASSERT_TRUE(WaitFor([&] { return tmux.Shows("Search for what character string?"); })) << tmux.Capture();
  // Types the word as text, rather than as key names.
  tmux.SendBytes("needle");
  tmux.Keys("Enter");
  // Column 801 starts the line's eleventh row, shown below three rows of context.
  EXPECT_TRUE(RowIs(4, "needle" + std::string(74, '-'))) << tmux.Capture();
  // Row 4 is the line's row 10, so row 1 is its row 7: all dashes.
  EXPECT_TRUE(RowIs(1, std::string(80, '-'))) << tmux.Capture();
  // One escape sequence right before needle and another after it: the word is drawn in attributes
  // of its own.
  std::regex highlighted("\x1b\\[[0-9;]*mneedle\x1b\\[");
  EXPECT_TRUE(WaitFor([&] { return std::regex_search(tmux.Capture(true), highlighted); })) << tmux.Capture(true);
}
