#include "GetKey.h"
#include "KeyLoop.h"
#include "key_bar.h"
#include "page_shape.h"
#include "ShowPage.h"
#include "platform/backend.h"
#include "platform/keys.h"
#include "platform/memory_backend.h"
#include "platform/video.h"
#include "startup.h"
#include "viewer/viewer_fixture.h"
#include "viewer_state.h"

namespace {

struct Start {
  int top, left;
  int32_t maxLen;
};

// Row 2 as the screen last showed it with the cursor there: while the
// viewer waits for an answer typed on that row.
struct Shown {
  std::string text, attrs;
} ShownRow2;
PlatformBackend Watched;
void (*MemoryPresent)() = nullptr;

void NoteRow2() {
  MemoryPresent();
  if (CursorRow() == 2) ShownRow2 = {ScreenText(2), ScreenAttrs(2)};
}

void WatchRow2() {
  Watched = Backend();
  MemoryPresent = Watched.present;
  Watched.present = NoteRow2;
  UseBackend(&Watched);
}

std::string Repeat(const std::string& s, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i) out += s;
  return out;
}

}  // namespace

TEST_F(ViewerTest, MovementKeysFollowTheirArithmetic) {
  Open(NumberedLines(100));
  struct Case {
    Start from;
    int code;
    int top, left;
  } cases[] = {
      {{1, 1, 60}, KeyUp, 1, 1},             {{5, 1, 60}, KeyUp, 4, 1},
      {{99, 1, 60}, KeyDown, 100, 1},        {{100, 1, 60}, KeyDown, 100, 1},   // stops at the last line
      {{15, 1, 60}, KeyPgUp, 1, 1},          {{50, 1, 60}, KeyPgUp, 30, 1},
      {{80, 1, 60}, KeyPgDn, 100, 1},        {{81, 1, 60}, KeyPgDn, 81, 1},     // on the last page: nothing
      {{50, 7, 60}, KeyHome, 1, 7},          {{1, 1, 60}, KeyEnd, 80, 1},
      {{1, 1, 100}, KeyRight, 1, 2},         {{1, 21, 100}, KeyRight, 1, 21},   // stops at MaxLen - 79
      {{1, 1, 80}, KeyRight, 1, 1},          {{1, 2, 60}, KeyLeft, 1, 1},       // short lines
      {{1, 1, 100}, KeyTab, 1, 9},           {{1, 17, 100}, KeyTab, 1, 21},
      {{1, 1, 60}, KeyTab, 1, 1},            {{1, 8, 100}, KeyShiftTab, 1, 1},  // short lines
      {{1, 17, 100}, KeyShiftTab, 1, 9},     {{1, 17, 100}, KeyCtrlLeft, 1, 1},
      {{1, 1, 100}, KeyCtrlRight, 1, 21},    {{1, 5, 50}, KeyCtrlRight, 1, 1},
      {{3, 3, 100}, KeyCtrlPgDn, 3, 3},      {{3, 3, 100}, KeyCtrlPgUp, 3, 3},
  };
  for (const auto& c : cases) {
    State.TopLine = c.from.top;
    State.LeftColumn = c.from.left;
    State.MaxLen = c.from.maxLen;
    int beeps = BeepCount();
    EXPECT_TRUE(DispatchCommand(c.code));
    EXPECT_EQ(State.TopLine, c.top) << c.code << " from " << c.from.top;
    EXPECT_EQ(State.LeftColumn, c.left) << c.code << " from " << c.from.left;
    EXPECT_EQ(BeepCount(), beeps) << c.code;
  }
  EXPECT_FALSE(DispatchCommand(KeyEsc));
  int beeps = BeepCount();
  DispatchCommand('z');
  DispatchCommand(KeyF2);
  EXPECT_EQ(BeepCount(), beeps + 2);
}

TEST_F(ViewerTest, PgDnOnTheLastPageDoesNotRedraw) {
  Open(NumberedLines(100));
  State.TopLine = 81;
  ShowPage(81);
  SetCell(5, 5, 'Z', 0x07);  // would vanish on a redraw
  DispatchCommand(KeyPgDn);
  EXPECT_EQ(CellChar(5, 5), 'Z');
  DispatchCommand(KeyUp);
  EXPECT_NE(CellChar(5, 5), 'Z');
}

TEST_F(ViewerTest, GoToALine) {
  Open(NumberedLines(100));
  WatchRow2();
  struct Case {
    int top;
    char command;
    std::string answer, end;
    int after;
    std::string prompt;
  } cases[] = {
      {1, 'g', "15", "\r", 15, "Goto which line? "},   {1, '#', "100", "\r", 100, "Goto which line? "},
      {1, 'G', "101", "\r", 1, "Goto which line? "},   {9, 'g', "0", "\r", 9, "Goto which line? "},
      {9, 'g', "abc", "\r", 9, "Goto which line? "},   {9, 'g', "", "\r", 9, "Goto which line? "},
      {9, 'g', "7", "\x1b", 9, "Goto which line? "},   {9, 'g', "14.6", "\r", 15, "Goto which line? "},
      {90, '+', "5", "\r", 95, "Number of lines? "},   {90, '+', "1000", "\r", 100, "Number of lines? "},
      {9, '-', "5", "\r", 4, "Number of lines? "},     {9, '-', "1000", "\r", 1, "Number of lines? "},
      // Numbers past the int's range stop at the first or last line, or move nothing.
      {90, '+', "2147483647", "\r", 100, "Number of lines? "},
      {90, '+', "4294967296", "\r", 100, "Number of lines? "},
      {90, '+', "999999999999999999999999", "\r", 100, "Number of lines? "},
      {90, '+', "-2147483648", "\r", 1, "Number of lines? "},
      {9, '-', "2147483648", "\r", 1, "Number of lines? "},
      {9, '-', "4294967296", "\r", 1, "Number of lines? "},
      {9, '-', "-2147483648", "\r", 100, "Number of lines? "},
      {9, 'g', "4294967311", "\r", 9, "Goto which line? "},
      {9, 'g', "-2147483648", "\r", 9, "Goto which line? "},
  };
  for (const auto& c : cases) {
    State.TopLine = c.top;
    ShowPage(c.top);
    ShownRow2 = {};
    ScriptTyping(c.answer);
    ScriptPause(100);  // the screen shows the answer before it ends
    ScriptTyping(c.end);
    DispatchCommand(c.command);
    EXPECT_EQ(State.TopLine, c.after) << c.command << c.answer;
    // While the answer is typed, row 2 holds the prompt in the status colours.
    std::string typed = c.prompt + c.answer;
    EXPECT_EQ(ShownRow2.text.substr(0, typed.size()), typed);
    EXPECT_EQ(ShownRow2.attrs.substr(0, 2 * c.prompt.size()), Repeat("1F", c.prompt.size())) << c.prompt;
    EXPECT_EQ(Row(2), "Line " + std::to_string(c.after)) << "redrawn after";
  }
}

TEST_F(ViewerTest, MouseBarColumnsGiveTheirCommands) {
  Open(NumberedLines(3));
  struct Case {
    int from, to, code;
  } cases[] = {
      {4, 12, KeyF1},    {14, 18, KeyEsc},  {20, 26, KeyAltM}, {28, 34, KeyAltB}, {36, 42, KeyAltC},  // [Alt-D]
      {44, 49, KeyPgUp}, {51, 56, KeyPgDn}, {58, 63, 'f'},     {65, 69, KeyF3},   {71, 71, KeyLeft},
      {73, 73, KeyRight}, {75, 75, KeyUp},  {77, 77, KeyDown},
  };
  int expected[81] = {};  // by column; 0 between the items
  for (const auto& c : cases) {
    for (int col = c.from; col <= c.to; ++col) expected[col] = c.code;
  }
  for (int col = 1; col <= 80; ++col) EXPECT_EQ(MouseBarCode(col), expected[col]) << col;
}

TEST_F(ViewerTest, ClicksAndHeldButtonsDriveTheViewer) {
  Open(NumberedLines(200));
  // A click on the down arrow, then the button held on it for a second.
  ScriptMouse({0, true, false, false, 1, 77});
  ScriptMouse({0, false, false, false, 1, 77});
  ScriptPause(200);
  ScriptMouse({0, true, false, false, 1, 77});
  ScriptPause(1000);
  ScriptMouse({0, false, false, false, 1, 77});
  ScriptPause(500);
  ScriptMouse({0, true, false, false, 10, 10});  // not on the bar: nothing
  ScriptMouse({0, false, false, false, 10, 10});
  ScriptPause(100);
  ScriptMouse({2, true, false, false, 12, 40});  // a right click leaves
  EXPECT_EQ(ViewDocument(), 0);
  EXPECT_GE(State.TopLine, 6);
  EXPECT_LE(State.TopLine, 10);
}

TEST_F(ViewerTest, ClicksWaitWhileTheRulerIsShown) {
  Open(NumberedLines(100));
  ScriptKey(KeyPairOf(KeyAltR));                // ruler on
  ScriptMouse({0, true, false, false, 1, 77});  // not acted on yet
  ScriptMouse({0, false, false, false, 1, 77});
  ScriptPause(300);
  ScriptKey(KeyPairOf(KeyAltR));                // ruler off: the click counts now
  ScriptPause(300);
  ScriptKey(KeyPairOf(KeyEsc));
  ViewDocument();
  EXPECT_EQ(State.TopLine, 2);
}

// Alt-E goes round: the whole window, the 80 x 25 page, the tallest classic
// page the terminal shows (left out where that is 25 rows), the window again.
TEST_F(ViewerTest, AltECyclesTheWholeWindowAndTheClassicPages) {
  struct Case {
    int rows, columns;
    std::vector<std::pair<int, int>> modes;  // rows and columns, from the start on
  } cases[] = {
      {60, 120, {{60, 120}, {25, 80}, {50, 80}, {60, 120}}},
      {45, 100, {{45, 100}, {25, 80}, {43, 80}, {45, 100}}},
      {30, 90, {{30, 90}, {25, 80}, {30, 90}}},
      {24, 80, {{24, 80}, {25, 80}, {24, 80}}},
  };
  for (const auto& c : cases) {
    Open(NumberedLines(100), {"/DATE=NONE"}, c.rows);
    ResizeTerminal(c.rows, c.columns);
    FitPage();
    ShowPage(1);
    for (size_t i = 0; i < c.modes.size(); ++i) {
      if (i > 0) DispatchCommand(KeyAltE);
      const auto [rows, columns] = c.modes[i];
      const std::string name = std::to_string(c.columns) + "x" + std::to_string(c.rows) + " step " + std::to_string(i);
      ASSERT_EQ(TextRows(), rows) << name;
      ASSERT_EQ(ScreenColumns(), columns) << name;
      EXPECT_EQ(State.PageStep, rows - 5) << name;
      EXPECT_EQ(Row(rows - 1), "Line " + std::to_string(rows - 2)) << name;
      EXPECT_NE(ScreenText(rows).find("Line     1:  100"), std::string::npos) << name;
    }
  }
}

TEST_F(ViewerTest, AltJOpensTheShellUnlessSwitchedOff) {
  Open(NumberedLines(30));
  setenv("COMSPEC", "/bin/sh", 1);
  DispatchCommand(KeyAltJ);
  ASSERT_EQ(ChildCommands().size(), 1u);
  EXPECT_EQ(ChildCommands()[0], "/bin/sh");
  EXPECT_EQ(Row(2), "Line 1");  // redrawn after
  unsetenv("COMSPEC");
  State.DosAllowed = false;
  int beeps = BeepCount();
  DispatchCommand(KeyAltG);
  EXPECT_EQ(ChildCommands().size(), 1u);
  EXPECT_EQ(BeepCount(), beeps + 1);
}

TEST_F(ViewerTest, MemoryReportShowsThreeFigures) {
  Open(NumberedLines(30));
  ScriptPause(100);
  ScriptKey({'x', 45});
  DispatchCommand(KeyAltF1);
  EXPECT_EQ(Row(2), "Line 1");  // back to the page after the key
  ScriptKey({'x', 45});
  ScriptPause(0);
  // Look at the report itself by stopping at its wait.
  Open(NumberedLines(30));
  try {
    DispatchCommand(KeyAltF1);
  } catch (const ScriptExhausted&) {
  }
  EXPECT_EQ(Row(1).rfind("FRE(A)  (temp strings) =  ", 0), 0u) << Row(1);
  EXPECT_EQ(Row(2).rfind("FRE(-1) (far memory)   =  ", 0), 0u);
  EXPECT_EQ(Row(3).rfind("FRE(-2) (stack space)  =  ", 0), 0u);
  EXPECT_EQ(Row(4), "Press a key to return to document");
}

TEST_F(ViewerTest, GetKeyTimesOutOrTakesAClick) {
  Open(NumberedLines(3));
  EXPECT_EQ(GetKey(50), "");
  EXPECT_GE(VirtualNowMs(), 5000);
  ScriptMouse({0, true, false, false, 5, 5});
  EXPECT_EQ(GetKey(0), "X");
  ScriptKey(KeyPairOf(KeyF3));
  EXPECT_EQ(GetKey(0), std::string("\0=", 2));
  EXPECT_EQ(CommandCode(std::string("\0=", 2)), KeyF3);
  EXPECT_EQ(CommandCode("a"), 'a');
}

TEST_F(ViewerTest, EscLeavesTheLastPageWithTheCursorAboveTheBlankedStatus) {
  Open(NumberedLines(30));
  ScriptKey(KeyPairOf(KeyPgDn));
  ScriptKey(KeyPairOf(KeyEsc));
  RunViewer();
  EXPECT_EQ(Row(2), "Line 21");
  EXPECT_EQ(Row(25), "");
  EXPECT_EQ(CursorRow(), 24);
  EXPECT_EQ(CursorCol(), 1);
}

// Start lines past the end, past the int's range, or in an empty document
// open at the last line (line 1 when there is none).
TEST_F(ViewerTest, StartLineBeyondTheEndOpensAtTheLastLine) {
  struct Case {
    std::string content, option;
    int top;
  } cases[] = {
      {NumberedLines(30), "/-I /99", 30},
      {NumberedLines(30), "/-I /4294967311", 30},
      {"", "/-I /2", 1},
      {"ab", "/-I /2147483647", 1},
  };
  for (const auto& c : cases) {
    Open(c.content, {"/DATE=NONE"}, 25, true, c.option);
    ScriptKey(KeyPairOf(KeyEsc));
    ViewDocument();
    EXPECT_EQ(State.TopLine, c.top) << c.option;
  }
}

// A terminal smaller than the text mode shows fewer lines and columns; the
// page, the last page and the right edge are the ones it shows, and every
// page repeats the last three lines of the one before.
TEST_F(ViewerTest, PagesAndTheRightEdgeAreTheOnesTheTerminalShows) {
  struct Case {
    int modeRows, rows, columns;
    int lines, move, widest;  // lines seen; lines PgDn moves; the largest left column
  } cases[] = {
      {25, 25, 80, 23, 20, 1},   {25, 24, 80, 22, 19, 1},  {25, 20, 60, 18, 15, 19},
      {50, 50, 80, 48, 45, 1},   {50, 30, 80, 28, 25, 1},  {50, 30, 70, 28, 25, 9},
      {25, 5, 40, 3, 1, 39},     {25, 3, 80, 1, 1, 1},     {25, 25, 100, 23, 20, 1},
  };
  for (const auto& c : cases) {
    Open(NumberedLines(200), {"/DATE=NONE"}, c.modeRows);
    ResizeTerminal(c.rows, c.columns);
    State.MaxLen = 78;
    const std::string name = std::to_string(c.columns) + "x" + std::to_string(c.rows) + " in " +
                             std::to_string(c.modeRows) + " rows";
    // Down the document: each page starts on a line the one before showed.
    State.TopLine = 1;
    for (int top = 1;; top = State.TopLine) {
      DispatchCommand(KeyPgDn);
      if (State.TopLine == top) break;
      EXPECT_EQ(State.TopLine, top + c.move) << name;
    }
    EXPECT_GE(State.TopLine + c.lines - 1, 200) << name << ": the last line shows";
    for (int top = State.TopLine; top > 1; top = State.TopLine) {
      DispatchCommand(KeyPgUp);
      EXPECT_EQ(State.TopLine, std::max(1, top - c.move)) << name;
    }
    DispatchCommand(KeyEnd);
    EXPECT_GE(State.TopLine + c.lines - 1, 200) << name << ": End shows the last line";
    EXPECT_EQ(State.TopLine, 200 - std::min(c.move, c.lines - 1)) << name;
    State.TopLine = 50;
    DispatchCommand(KeyAltB);
    EXPECT_EQ(State.MarkBottom, 50 + c.lines - 1) << name << ": the last line on the page";
    DispatchCommand(KeyAltU);
    // Sideways: Right, Tab and Ctrl-Right stop where column 78 is the last seen.
    State.LeftColumn = 1;
    DispatchCommand(KeyCtrlRight);
    EXPECT_EQ(State.LeftColumn, c.widest) << name;
    DispatchCommand(KeyRight);
    EXPECT_EQ(State.LeftColumn, c.widest) << name;
    DispatchCommand(KeyCtrlLeft);
    for (int i = 0; i < 100; ++i) DispatchCommand(KeyRight);
    EXPECT_EQ(State.LeftColumn, c.widest) << name;
    DispatchCommand(KeyCtrlLeft);
    DispatchCommand(KeyTab);
    EXPECT_EQ(State.LeftColumn, std::min(9, c.widest)) << name;
  }
}

TEST_F(ViewerTest, PagerKeysStandForTheirCommands) {
  Open(NumberedLines(100));
  State.SearchText = "LINE 5";
  State.FoundLine = 5;
  struct Case {
    int key, top, found;
  } cases[] = {
      {' ', 60, 5}, {'b', 40, 5}, {'j', 41, 5}, {'k', 40, 5},
      {'n', 47, 50}, {'n', 48, 51}, {'N', 47, 50}, {'N', 2, 5},  // "Line 5" and "Line 50" to "Line 59"
  };
  State.TopLine = 40;
  int beeps = BeepCount();
  for (const auto& c : cases) {
    EXPECT_TRUE(DispatchCommand(c.key));
    EXPECT_EQ(State.TopLine, c.top) << char(c.key);
    EXPECT_EQ(State.FoundLine, c.found) << char(c.key);
  }
  EXPECT_EQ(BeepCount(), beeps);
  EXPECT_FALSE(DispatchCommand('q'));
  EXPECT_FALSE(DispatchCommand('Q'));
}
