// The page laid out for the window's width and height, and a resize
// followed while reading.
#include <string>

#include "KeyLoop.h"
#include "ShowPage.h"
#include "commands.h"
#include "key_bar.h"
#include "notice.h"
#include "page_shape.h"
#include "platform/keys.h"
#include "platform/memory_backend.h"
#include "platform/video.h"
#include "search.h"
#include "startup.h"
#include "viewer/viewer_fixture.h"
#include "viewer_state.h"

namespace {

// 105 columns: "line 001", dashes, "end".
std::string LongLine(int n) {
  std::string number = std::to_string(n);
  return "line " + std::string(3 - number.size(), '0') + number + std::string(94, '-') + "end";
}

std::string LongLines(int count) {
  std::string text;
  for (int n = 1; n <= count; ++n) text += LongLine(n) + "\r\n";
  return text;
}

}  // namespace

// The viewer's window takes the given size and its page fits it.
class WindowTest : public ViewerTest {
 protected:
  static void FitTo(int rows, int columns) {
    ResizeTerminal(rows, columns);
    FitPage();
  }
};

// Every button of the mouse bar is drawn whole where its clicks count, at
// any width; a wide row is filled out and a narrow one drops buttons.
TEST_F(WindowTest, TheMouseBarsButtonsAreWhereTheirClicksCount) {
  struct Button {
    int code;
    std::string label;  // as the cells hold it
  } buttons[] = {
      {KeyF1, "[F1=Help]"}, {KeyEsc, "[Esc]"},   {KeyAltM, "[Alt-M]"}, {KeyAltB, "[Alt-B]"}, {KeyAltC, "[Alt-D]"},
      {KeyPgUp, "[PgUp]"},  {KeyPgDn, "[PgDn]"}, {'f', "[Find]"},      {KeyF3, "[F3] "},     {KeyLeft, "\x1b"},
      {KeyRight, "\x1a"},   {KeyUp, "\x18"},     {KeyDown, "\x19"},
  };
  struct Case {
    int columns;
    size_t shown;  // buttons on the bar
  } cases[] = {{40, 4}, {59, 7}, {80, 13}, {120, 13}, {300, 13}};
  Open(NumberedLines(3));
  for (const auto& c : cases) {
    FitTo(25, c.columns);
    ShowPage(1);
    const std::string name = std::to_string(c.columns) + " columns";
    EXPECT_EQ(CellChar(1, c.columns), '=') << name << ": the bar reaches the right edge";
    size_t shown = 0;
    for (int col = 1; col <= c.columns;) {
      const int code = MouseBarCode(col), from = col;
      std::string drawn;
      for (; col <= c.columns && MouseBarCode(col) == code; ++col) drawn += char(CellChar(1, col));
      if (code == 0) continue;
      ASSERT_LT(shown, std::size(buttons)) << name;
      EXPECT_EQ(code, buttons[shown].code) << name << " column " << from;
      EXPECT_EQ(drawn, buttons[shown++].label) << name << " column " << from;
    }
    EXPECT_EQ(shown, c.shown) << name;
    EXPECT_EQ(MouseBarCode(c.columns + 1), 0) << name;
  }
}

TEST_F(WindowTest, TheKeyboardBarAndTheRulerSpanTheRow) {
  Open(NumberedLines(3), {"/DATE=NONE"}, 25, false);
  for (int columns : {40, 80, 133}) {
    FitTo(25, columns);
    ShowPage(1);
    const std::string bar = Row(1);
    EXPECT_EQ(bar.size(), size_t(columns)) << bar;
    EXPECT_NE(bar.find("F1"), std::string::npos) << bar;
    EXPECT_NE(bar.find("Esc"), std::string::npos) << bar;
  }
  EXPECT_EQ(Row(1), "== Press F1 for Help, PgDn, PgUp, Esc to Quit " + std::string(87, '='));
  // The ruler's labels go on to the last full stop the row shows.
  State.LeftColumn = 5;
  DispatchCommand(KeyAltR);
  std::string ruler;
  for (int col = 1; col <= 133; ++col) ruler += char(CellChar(1, col));
  EXPECT_EQ(ruler, RulerFor(5, 133));
  // Columns 125 to 137: the last label is 13, the last full stop 130's.
  EXPECT_EQ(ruler.substr(120), "\xD8\xD1\xD1" "13.0\xD1\xD1\xD1\xD8\xD1\xD1");
  EXPECT_EQ(RulerFor(5, 40).size(), 40u);
  EXPECT_EQ(RulerFor(5, 40).substr(33), "\xD1" "4.0\xD1\xD1\xD1");
}

// At 300 columns a 105-column line shows whole, every row of a 100-row
// window holds a line, and the status row and a notice span the width.
TEST_F(WindowTest, ALargeWindowShowsWholeLinesOnEveryRow) {
  Open(LongLines(200));
  FitTo(100, 300);
  ShowPage(1);
  EXPECT_EQ(TextRows(), 100);
  EXPECT_EQ(State.PageStep, 95);
  for (int r = 2; r <= 99; ++r) ASSERT_EQ(Row(r), LongLine(r - 1)) << r;
  EXPECT_NE(Row(100).find("Line     1:  200"), std::string::npos) << Row(100);
  EXPECT_EQ(CellAttr(100, 300), State.StatAttr);
  // A search hit past column 80 shows in its colours.
  State.SearchText = "end";
  State.FoundLine = 2;
  ShowPage(1);
  EXPECT_EQ(CellAttr(3, 102), State.TextAttr);
  for (int col = 103; col <= 105; ++col) EXPECT_EQ(CellAttr(3, col), State.FindAttr) << col;
  ShowNotice("Cannot write");
  EXPECT_EQ(Row(100), "Cannot write") << "the notice covers the whole status row";
}

// A resize while reading is followed at the loop's next turn: the top line
// kept, the left column brought into reach. During a prompt it is no
// typing, and the page follows once the prompt ends. The page is never
// smaller than 40 x 10.
TEST_F(WindowTest, AResizeIsFollowedAtOnceAndIsNeverTyped) {
  Open(LongLines(200));
  ScriptKey(KeyPairOf(KeyPgDn));
  ScriptKey(KeyPairOf(KeyCtrlRight));
  ScriptPause(100);
  ScriptResize(50, 120);
  ScriptPause(100);
  ScriptKey(KeyPairOf(KeyEsc));
  ViewDocument();
  EXPECT_EQ(TextRows(), 50);
  EXPECT_EQ(ScreenColumns(), 120);
  EXPECT_EQ(State.TopLine, 21);
  EXPECT_EQ(State.LeftColumn, 1);
  EXPECT_EQ(Row(2), LongLine(21));
  EXPECT_EQ(Row(49), LongLine(68));
  EXPECT_NE(Row(50).find("Line    21:  200"), std::string::npos) << Row(50);

  ScriptTyping("G3");
  ScriptPause(100);
  ScriptResize(30, 60);
  ScriptPause(100);
  ScriptTyping("0\r");
  ScriptPause(100);
  ScriptResize(8, 30);
  ScriptPause(100);
  ScriptKey(KeyPairOf(KeyEsc));
  ViewDocument();
  EXPECT_EQ(State.TopLine, 30);
  EXPECT_EQ(TextRows(), 10);
  EXPECT_EQ(ScreenColumns(), 40);
  EXPECT_EQ(State.PageStep, 5);
}

// In a narrow window the copy and print questions take their brief forms,
// each on its own row; a wide one keeps the full forms.
TEST_F(WindowTest, TheCopyDialogueFitsTheWidth) {
  Open(NumberedLines(60));
  State.MarkTop = 3;
  State.MarkBottom = 5;
  struct Case {
    int columns;
    std::string what;
  } cases[] = {
      {40, "PRINT <F>ile, <M>arked, <S>creen?"},
      {120, "PRINT <F>ile, <M>arked text, or <S>creen (F, M, S, or Esc)?"},
  };
  for (const auto& c : cases) {
    FitTo(25, c.columns);
    ShowPage(1);
    ScriptTyping("\x1b");
    CopyPrint(CopyPrintMode::Print);
    EXPECT_EQ(Row(2), c.what) << c.columns;
    EXPECT_EQ(Row(3), "Line 2") << c.columns << ": the question keeps to its row";
  }
  tree.AddFile("there.txt", "x");
  FitTo(25, 40);
  ScriptTyping("fthere.txt\r\x1b");
  CopyPrint(CopyPrintMode::Copy);
  EXPECT_EQ(Row(4), "Exists: A=append, O=overwrite?");
}
