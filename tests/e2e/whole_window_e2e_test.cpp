// The page fills the whole window at any size, follows a resize at once,
// and Alt-E and /25 give the classic 80-column pages.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "support/ruled_document.h"
#include "support/temp_tree.h"
#include "support/tmux.h"

namespace {

constexpr int LineCount = 300;
constexpr int LineWidth = 105;

std::string DocLine(int n) { return RuledLine(n, LineWidth); }

class WholeWindowE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    ASSERT_TRUE(BuildRuledDocument(tree, LineCount, LineWidth, "Window"));
  }
  TempTree tree;
  std::unique_ptr<Tmux> terminal;

  void View(int rows, int columns, const std::string& options = "") {
    terminal = std::make_unique<Tmux>();
    terminal->Start(tree.Path() + "/doc.exe /-MOUSE " + options + "; sleep 60", rows, columns);
  }
  std::vector<std::string> Screen() const { return Rows(terminal->Capture()); }
  // The top line the status row reports, if row `row` (1 at the top) is the
  // status row and every row below it is empty; else 0.
  static int TopOnStatusRow(const std::vector<std::string>& screen, int row) {
    static const std::regex top("Line +([0-9]+):");
    std::smatch m;
    if (int(screen.size()) < row || !std::regex_search(screen[size_t(row - 1)], m, top)) return 0;
    for (size_t r = size_t(row); r < screen.size(); ++r) {
      if (!screen[r].empty()) return 0;
    }
    return std::stoi(m[1]);
  }
  // A whole page of `rows` rows and `columns` columns from line `top`:
  // the key bar as wide as the page, then lines one after another, each
  // shown to the page's right edge, and the status on the last row.
  bool ShowsPage(int rows, int columns, int top) const {
    auto screen = Screen();
    if (TopOnStatusRow(screen, rows) != top || int(screen[0].size()) != columns) return false;
    for (int r = 2; r < rows; ++r) {
      if (screen[size_t(r - 1)] != DocLine(top + r - 2).substr(0, size_t(columns))) return false;
    }
    return true;
  }
  bool Await(int rows, int columns, int top) const {
    return WaitFor([&] { return ShowsPage(rows, columns, top); });
  }
};

}  // namespace

TEST_F(WholeWindowE2E, ThePageFillsEveryRowAndColumnOfTheWindow) {
  struct Case {
    int rows, columns;
  } cases[] = {{10, 40}, {50, 120}, {100, 300}};
  for (const auto& c : cases) {
    const std::string size = std::to_string(c.columns) + "x" + std::to_string(c.rows);
    View(c.rows, c.columns);
    EXPECT_TRUE(Await(c.rows, c.columns, 1)) << size << "\n" << terminal->Capture();
    // PgDn moves by the rows the window has, less the three that repeat.
    terminal->Keys("NPage");
    EXPECT_TRUE(Await(c.rows, c.columns, c.rows - 4)) << size << "\n" << terminal->Capture();
    terminal->Keys("Escape");
  }
}

TEST_F(WholeWindowE2E, AResizeIsFollowedAtOnceKeepingTheTopLine) {
  View(25, 80);
  ASSERT_TRUE(Await(25, 80, 1)) << terminal->Capture();
  terminal->Keys("NPage C-Right");
  ASSERT_TRUE(WaitFor([&] { return Screen()[1] == DocLine(21).substr(LineWidth - 80); })) << terminal->Capture();
  // Wide enough for the whole line: the left column comes back to 1.
  terminal->Run("resize-window -t 0 -x 120 -y 50");
  EXPECT_TRUE(Await(50, 120, 21)) << terminal->Capture();
  terminal->Run("resize-window -t 0 -x 60 -y 20");
  EXPECT_TRUE(Await(20, 60, 21)) << terminal->Capture();
  terminal->Keys("Escape");
}

TEST_F(WholeWindowE2E, AltECyclesTheClassicPagesAndSlash25StartsInOne) {
  View(50, 120);
  ASSERT_TRUE(Await(50, 120, 1)) << terminal->Capture();
  terminal->Keys("M-e");
  EXPECT_TRUE(Await(25, 80, 1)) << "the 80 x 25 page\n" << terminal->Capture();
  terminal->Keys("M-e");
  EXPECT_TRUE(Await(50, 80, 1)) << "the tall page\n" << terminal->Capture();
  terminal->Keys("M-e");
  EXPECT_TRUE(Await(50, 120, 1)) << "the whole window again\n" << terminal->Capture();
  terminal->Keys("Escape");

  View(50, 120, "/25");
  EXPECT_TRUE(Await(25, 80, 1)) << terminal->Capture();
  // A resize leaves the classic page as it is.
  terminal->Run("resize-window -t 0 -x 100 -y 40");
  terminal->Keys("NPage");
  EXPECT_TRUE(Await(25, 80, 21)) << terminal->Capture();
  terminal->Keys("Escape");
}
