// A terminal brought up to date frame by frame (scrolled with its own
// scrolling, rows changed in place) shows what a full repaint of the same
// state shows, colours and all. One viewer moves by arrow and page keys;
// a second reaches the same top line by jumps that share no row with the
// screen before them, and their screens must look the same.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/temp_tree.h"
#include "support/tmux.h"

namespace {

constexpr int LineCount = 400;
constexpr int FarLine = 300;  // far below every top line a case reaches

// No two lines alike and none empty, of many lengths, so only a scroll
// can reuse a row.
std::string DocLine(int n) {
  char number[16];
  std::snprintf(number, sizeof number, "line %04d", n);
  std::string line = number;
  for (int w = 0; int(line.size()) < 10 + (n * 37) % 70; ++w) line += w % 3 ? " text" : " word";
  return line;
}

struct Case {
  const char* what;
  int rows;
  std::string options, setup;      // setup: tmux keys both viewers get first
  std::vector<std::string> moves;  // one key each, every one changing the screen
  int resizeTo = 0;                // rows after the first half of the moves
};

class ScreenUpdatesE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    std::string doc;
    for (int n = 1; n <= LineCount; ++n) doc += DocLine(n) + "\n";
    tree.AddFile("doc.txt", doc);
    ASSERT_EQ(RunCaptured({VIRD_BIN_DIR "/virdmake", "doc.txt", "/DATE=NONE", "/TITLE=Updates"}).exitCode, 0);
  }
  TempTree tree;

  void View(const Tmux& t, int rows, const Case& c) const {
    t.Start(tree.Path() + "/doc.exe /-I " + c.options + "; sleep 60", rows, 80);
    ASSERT_TRUE(WaitFor([&] { return t.Shows("Line     1:"); })) << t.Capture();
    Settle(t, c.setup);
  }
  // Keys, then the screen they bring once it has not changed for a while.
  static void Settle(const Tmux& t, const std::string& keys) {
    if (!keys.empty()) t.Keys(keys);
    std::string last;
    int still = 0;
    WaitFor([&] {
      std::string now = t.Capture(true);
      still = now == last ? still + 1 : 0;
      last = now;
      return still >= 4;
    });
  }
  static void Resize(const Tmux& t, int rows) {
    t.Run("resize-window -t 0 -y " + std::to_string(rows));
    ASSERT_TRUE(WaitFor([&] { return Rows(t.Capture()).size() == size_t(rows); }));
    Settle(t, "");
  }
  static int Top(const Tmux& t) {
    std::smatch m;
    static const std::regex top("Line +([0-9]+):");
    std::string screen = t.Capture();
    return std::regex_search(screen, m, top) ? std::stoi(m[1]) : 0;
  }
  // Each jump shows before the next key comes.
  static void Jump(const Tmux& t, int line) {
    t.Keys("'#' " + std::to_string(line) + " Enter");
    ASSERT_TRUE(WaitFor([&] { return Top(t) == line; })) << t.Capture();
    Settle(t, "");
  }
  static bool SameToTheEye(const Tmux& a, const Tmux& b) {
    auto x = CapturedCells(a.Capture(true)), y = CapturedCells(b.Capture(true));
    if (x.size() != y.size()) return false;
    for (size_t r = 0; r < x.size(); ++r) {
      if (x[r].size() != y[r].size()) return false;
      for (size_t c = 0; c < x[r].size(); ++c) {
        if (!LookAlike(x[r][c], y[r][c])) return false;
      }
    }
    return true;
  }

  void Check(const Case& c) {
    SCOPED_TRACE(c.what);
    Tmux stepped, jumped;
    ASSERT_NO_FATAL_FAILURE(View(stepped, c.rows, c));
    for (size_t i = 0; i < c.moves.size(); ++i) {
      if (c.resizeTo && i == c.moves.size() / 2) {
        ASSERT_NO_FATAL_FAILURE(Resize(stepped, c.resizeTo));
      }
      std::string before = stepped.Capture(true);
      stepped.Keys(c.moves[i]);
      ASSERT_TRUE(WaitFor([&] { return stepped.Capture(true) != before; })) << c.moves[i] << "\n" << before;
    }
    Settle(stepped, "");
    ASSERT_NO_FATAL_FAILURE(View(jumped, c.rows, c));
    if (c.resizeTo) {
      ASSERT_NO_FATAL_FAILURE(Resize(jumped, c.resizeTo));
    }
    ASSERT_NO_FATAL_FAILURE(Jump(jumped, FarLine));
    ASSERT_NO_FATAL_FAILURE(Jump(jumped, Top(stepped)));
    EXPECT_TRUE(WaitFor([&] { return SameToTheEye(stepped, jumped); }))
        << "stepped:\n" << stepped.Capture() << "jumped:\n" << jumped.Capture();
  }
};

}  // namespace

// Marked lines and the search hit move with the text; the ruler, the bar
// and the status row stay; a resize starts the terminal's scrolling over.
TEST_F(ScreenUpdatesE2E, SteppedScreensLookLikeRepaintedOnes) {
  const std::vector<std::string> lines = {"Down", "Down", "Down", "NPage", "Up", "Up", "PPage", "Down"};
  const Case cases[] = {
      {"marks", 25, "", "'#' 4 Enter M-m '#' 1 Enter M-b", lines},
      {"search hit and ruler", 25, "", "M-r / 'line 0030' Enter Right Right", {"Down", "Down", "Up", "NPage", "Up"}},
      {"80x50", 50, "/VGA", "'#' 20 Enter M-m '#' 1 Enter M-b", lines},
      {"after a resize", 25, "", "'#' 6 Enter M-m '#' 1 Enter M-b", lines, 24},
  };
  for (const Case& c : cases) Check(c);
}
