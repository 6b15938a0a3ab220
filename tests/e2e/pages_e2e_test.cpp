// Paging and sideways scrolling in terminals smaller than the screen, a
// resize while reading, and the pager keys, in a real terminal.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "support/ruled_document.h"
#include "support/temp_tree.h"
#include "support/tmux.h"

namespace {

constexpr int LineCount = 200;

// 78 columns: "end" in columns 76 to 78.
std::string DocLine(int n) { return RuledLine(n, 78); }

class PagesE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    ASSERT_TRUE(BuildRuledDocument(tree, LineCount, 78, "Pages"));
  }
  TempTree tree;
  std::unique_ptr<Tmux> terminal;  // a fresh one for every run
  std::string after = tree.Path() + "/after.txt";

  void View(int rows, int columns, const std::string& options = "") {
    terminal = std::make_unique<Tmux>();
    terminal->Start(tree.Path() + "/doc.exe " + options + "; echo \"status $?\" > " + after + "; sleep 60",
                    rows, columns);
    ASSERT_TRUE(WaitFor([&] { return Settled(rows); })) << terminal->Capture();
  }
  // The window takes a new size; the viewer repaints for it.
  void Resize(int rows, int columns) {
    terminal->Run("resize-window -t 0 -x " + std::to_string(columns) + " -y " + std::to_string(rows));
    ASSERT_TRUE(WaitFor([&] { return Settled(rows); })) << terminal->Capture();
  }
  std::vector<std::string> Screen() const { return Rows(terminal->Capture()); }
  std::string FirstTextRow() const {
    auto rows = Screen();
    return rows.size() > 1 ? rows[1] : "";
  }
  // The top line the status row reports; 0 when it shows none.
  int Top() const {
    auto rows = Screen();
    std::smatch m;
    static const std::regex top("Line +([0-9]+):");
    return !rows.empty() && std::regex_search(rows.back(), m, top) ? std::stoi(m[1]) : 0;
  }
  // The numbers of the document lines between the top row and the status
  // row, as long as they start at column 1.
  std::vector<int> LinesShown() const {
    auto rows = Screen();
    std::vector<int> lines;
    for (size_t r = 1; r + 1 < rows.size() && rows[r].rfind("line ", 0) == 0; ++r) {
      lines.push_back(std::stoi(rows[r].substr(5, 3)));
    }
    return lines;
  }
  // Lines one after another from the reported top, down to the status row
  // or the document's end: no row is left from a frame still arriving.
  bool WholePage() const {
    auto screen = Screen();
    auto lines = LinesShown();
    if (lines.empty() || lines.front() != Top()) return false;
    for (size_t i = 1; i < lines.size(); ++i) {
      if (lines[i] != lines[i - 1] + 1) return false;
    }
    return lines.size() + 2 == screen.size() || lines.back() == LineCount;
  }
  // A whole frame of the given height, the status on its last row.
  bool Settled(int rows) const {
    auto screen = Screen();
    return int(screen.size()) == rows && screen.back().rfind("==Pages", 0) == 0 && WholePage();
  }
  // Presses keys and waits for the top line to move; returns where it went.
  int Move(const std::string& keys) {
    int before = Top();
    terminal->Keys(keys);
    WaitFor([&] { return Top() != before && WholePage(); });
    return Top();
  }
  // PgDn from line 1 to the last page: every line shows, consecutive pages
  // share exactly three lines, and End then shows the last line.
  void WalkToTheEnd(const std::string& size) {
    std::vector<bool> seen(LineCount + 1);
    std::vector<int> page = LinesShown();
    ASSERT_FALSE(page.empty()) << size;
    ASSERT_EQ(page.front(), 1) << size;
    while (page.back() < LineCount) {
      for (int n : page) seen[size_t(n)] = true;
      int top = Top();
      if (Move("NPage") == top) break;  // the last page, lines missing or not
      std::vector<int> next = LinesShown();
      ASSERT_FALSE(next.empty()) << size;
      EXPECT_EQ(next.front(), page.back() - 2) << size << ": pages overlap by three lines";
      page = next;
    }
    for (int n : page) seen[size_t(n)] = true;
    std::string missed;
    for (int n = 1; n <= LineCount; ++n) missed += seen[size_t(n)] ? "" : " " + std::to_string(n);
    EXPECT_EQ(missed, "") << size << ": lines never shown";
    Move("Home");
    ASSERT_EQ(Top(), 1) << size;
    Move("End");
    ASSERT_FALSE(LinesShown().empty()) << size;
    EXPECT_EQ(LinesShown().back(), LineCount) << size << ": End shows the last line";
  }
};

}  // namespace

TEST_F(PagesE2E, PgDnShowsEveryLineWhateverTheWindowShows) {
  View(24, 80);
  EXPECT_EQ(LinesShown().size(), 22u);
  WalkToTheEnd("80x24");
  terminal->Keys("Escape");

  View(20, 60);
  EXPECT_EQ(LinesShown().size(), 18u);
  WalkToTheEnd("60x20");
  terminal->Keys("Escape");

  // The 50-row mode, then the window shrinks to 30 rows.
  View(50, 80, "/VGA");
  EXPECT_EQ(LinesShown().size(), 48u);
  Resize(30, 80);
  EXPECT_EQ(LinesShown().size(), 28u);
  WalkToTheEnd("50-row mode in 80x30");
  terminal->Keys("Escape");
}

TEST_F(PagesE2E, RightTabAndCtrlRightReachTheLastColumnOfANarrowWindow) {
  View(20, 60);
  const std::string shownFrom19 = DocLine(1).substr(18);  // columns 19 to 78
  terminal->Run("send-keys -t 0 -N 30 Right");
  EXPECT_TRUE(WaitFor([&] { return FirstTextRow() == shownFrom19; })) << FirstTextRow();
  terminal->Keys("C-Left");
  EXPECT_TRUE(WaitFor([&] { return FirstTextRow() == DocLine(1).substr(0, 60); })) << FirstTextRow();
  terminal->Keys("Tab Tab");
  EXPECT_TRUE(WaitFor([&] { return FirstTextRow() == DocLine(1).substr(16, 60); })) << FirstTextRow();
  terminal->Keys("Tab");  // stops at the right edge
  EXPECT_TRUE(WaitFor([&] { return FirstTextRow() == shownFrom19; })) << FirstTextRow();
  terminal->Keys("C-Left C-Right");
  EXPECT_TRUE(WaitFor([&] { return FirstTextRow() == shownFrom19; })) << FirstTextRow();
  terminal->Keys("Escape");
}

TEST_F(PagesE2E, AResizeChangesThePageAndTheRightEdgeAtTheNextKey) {
  View(25, 80);
  EXPECT_EQ(Move("NPage"), 21);
  Resize(20, 60);
  EXPECT_EQ(Move("NPage"), 36);  // 18 lines seen: three repeat
  terminal->Keys("C-Right");
  EXPECT_TRUE(WaitFor([&] { return FirstTextRow() == DocLine(36).substr(18); })) << terminal->Capture();
  terminal->Keys("C-Left");
  EXPECT_TRUE(WaitFor([&] { return FirstTextRow() == DocLine(36).substr(0, 60); })) << terminal->Capture();
  Resize(25, 80);
  EXPECT_EQ(Move("NPage"), 56);
  terminal->Keys("Escape");
}

TEST_F(PagesE2E, PagerKeysMoveSearchAndLeave) {
  View(24, 80);
  struct Step {
    std::string keys;
    int top;
  } steps[] = {
      {"Space", 20}, {"j", 21}, {"k", 20}, {"b", 1},
      {"'\\' l i n e Space 0 5 Enter", 47},  // the search for "line 05" stops at line 50
      {"n", 48},     {"n", 49}, {"N", 48},
  };
  for (const auto& step : steps) EXPECT_EQ(Move(step.keys), step.top) << step.keys << "\n" << terminal->Capture();
  terminal->Keys("q");
  ASSERT_TRUE(WaitFor([&] { return ReadFile(after).find("status") != std::string::npos; })) << terminal->Capture();
  EXPECT_EQ(ReadFile(after), "status 0\n");
}
