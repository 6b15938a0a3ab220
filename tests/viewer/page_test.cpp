#include "ShowPage.h"
#include "platform/dos_files.h"
#include "platform/memory_backend.h"
#include "platform/utf8.h"
#include "platform/video.h"
#include "search.h"
#include "startup.h"
#include "support/rendered_screen.h"
#include "viewer/viewer_fixture.h"
#include "viewer_state.h"

namespace {

std::string Repeat(const std::string& attr, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += attr;
  return out;
}

}  // namespace

TEST_F(ViewerTest, FirstPageShowsBarLinesAndStatus) {
  Open(NumberedLines(30));
  ShowPage(1);
  EXPECT_EQ(Row(1), "== [F1=Help] [Esc] [Alt-M] [Alt-B] [Alt-D] [PgUp] [PgDn] [Find] [F3]  ← → ↑ ↓ ==");
  for (int r = 2; r <= 24; ++r) EXPECT_EQ(Row(r), "Line " + std::to_string(r - 1));
  // The test program's own markers: a 44-character title and a date stamp.
  EXPECT_EQ(Row(25), "==123456789_123456789_123456789 123456789_1234 Line     1:   30 Col    1:   7===");
  EXPECT_EQ(Attrs(1), Repeat("1F", 80));
  EXPECT_EQ(Attrs(2), Repeat("0F", 80));
  EXPECT_EQ(Attrs(25), Repeat("1F", 80));
  State.DocDate.clear();
  ShowPage(8);
  EXPECT_EQ(Row(25), "==123456789_123456789_123456789_123456789_1234 Line     8:   30 Col    1:   7===");
  EXPECT_EQ(Row(2), "Line 8");
}

TEST_F(ViewerTest, KeyboardBarWithoutAMouse) {
  Open(NumberedLines(3), {"/DATE=NONE"}, 25, false);
  ShowPage(1);
  EXPECT_EQ(ScreenText(1), "== Press F1 for Help, PgDn, PgUp, Esc to Quit " + std::string(34, '='));
}

TEST_F(ViewerTest, StatusNumbersOfLongLinesComeOutWholeAtEveryWidth) {
  Open(std::string(12345, 'x') + "\r\n");
  State.LeftColumn = 12000;
  for (int columns : {80, 60, 40}) {
    ResizeTerminal(25, columns);
    ShowPage(1);
    std::string status = ScreenText(25).substr(0, size_t(columns));
    EXPECT_EQ(status.substr(size_t(columns) - 35), "Line     1:    1 Col 12000:12345===") << status;
  }
}

TEST_F(ViewerTest, RulerMarksColumnsFromTheLeftColumn) {
  Open(NumberedLines(3));
  EXPECT_EQ(RulerFor(1, 80).substr(0, 15), "\xD1\xD1\xD1\xD1\xD8\xD1\xD1\xD1" "1.0\xD1\xD1\xD1\xD8");
  EXPECT_EQ(RulerFor(37, 80).substr(0, 13), "\xD1\xD1" "4.0\xD1\xD1\xD1\xD8\xD1\xD1\xD1" "5");
  EXPECT_EQ(RulerFor(1, 80).size(), 80u);
  EXPECT_EQ(RulerFor(1, 80).substr(76), "\xD1\xD1" "8.");
  State.RulerOn = 1;
  State.LeftColumn = 37;
  ShowPage(1);
  EXPECT_EQ(Row(1).rfind("╤╤4.0╤╤╤╪", 0), 0u) << Row(1);
}

// Past 214748364 the labels take nine digits and run into one another.
TEST_F(ViewerTest, RulerLabelsAreRightAtTheLargestColumns) {
  Open(NumberedLines(3));
  auto labels = [](int from, int to) {
    std::string out;
    for (int label = from; label <= to; ++label) out += std::to_string(label) + ".";
    return out;
  };
  struct Case {
    int column;
    std::string ruler;
  } cases[] = {
      {2147483641, labels(214748365, 214748372)},
      {2147483647, "\xD1\xD1\xD1." + labels(214748366, 214748372) + "0\xD1\xD1\xD1\xD8\xD1"},
  };
  for (const auto& c : cases) EXPECT_EQ(RulerFor(c.column, 80), c.ruler) << c.column;
  State.RulerOn = 1;
  State.LeftColumn = 2147483641;
  ShowPage(1);
  EXPECT_EQ(Row(1).substr(0, 20), "214748365.214748366.");
}

TEST_F(ViewerTest, TabsExpandAndBackspacesOverstrikeOnlyInTabbedLines) {
  Open("a\tb\r\nx\b_\tz\r\nab\bc\t!\r\n \b_\t.\r\nab\bc\r\n\bq\t\r\n");
  ShowPage(1);
  EXPECT_EQ(Row(2), "a       b");
  EXPECT_EQ(Row(3), "x     z");
  EXPECT_EQ(Row(4), "ac    !");
  EXPECT_EQ(Row(5), "_     .");
  EXPECT_EQ(Row(6), "ab◘c");  // no tab: the backspace shows as itself
  EXPECT_EQ(Row(7), "q");
  EXPECT_GE(State.MaxLen, 9);
}

TEST_F(ViewerTest, FoundTextIsHighlightedAndClipped) {
  std::string line = std::string(77, '.') + "abcdefgh";
  Open(line + "\r\nsecond abc line\r\n");
  State.SearchText = "ABCDEFGH";
  State.FoundLine = 1;
  ShowPage(1);
  EXPECT_EQ(State.FoundColumn, 78);
  EXPECT_EQ(Attrs(2).substr(2 * 76), "0F3E3E3E");
  // A hit left of the left column is not highlighted, even where it shows.
  State.LeftColumn = 80;
  ShowPage(1);
  EXPECT_EQ(Attrs(2), Repeat("0F", 80));
  // With the case kept, only the same letters match.
  State.LeftColumn = 1;
  State.ExactCase = true;
  ShowPage(1);
  EXPECT_EQ(State.FoundColumn, 0);
}

TEST_F(ViewerTest, MarkedLinesShowInTheMarkColours) {
  Open(NumberedLines(10));
  State.MarkTop = 3;
  State.MarkBottom = 4;
  ShowPage(1);
  EXPECT_EQ(Attrs(4).substr(0, 14), Repeat("7F", 6) + "0F");  // only as far as its characters
  EXPECT_EQ(Attrs(5).substr(0, 2), "7F");
  EXPECT_EQ(Attrs(6).substr(0, 2), "0F");
}

TEST_F(ViewerTest, LastPageAndAnEmptyDocument) {
  Open(NumberedLines(30));
  ShowPage(25);
  EXPECT_EQ(Row(2), "Line 25");
  EXPECT_EQ(Row(7), "Line 30");
  EXPECT_EQ(Row(8), "");
  EXPECT_EQ(Row(24), "");

  Open("");
  ShowPage(1);
  for (int r = 2; r <= 24; ++r) EXPECT_EQ(Row(r), "");
  EXPECT_NE(ScreenText(25).find("Line     1:    0 Col    1:   0==="), std::string::npos) << ScreenText(25);
}

// However long the lines, every row shows its own line and every column of
// a line can be brought on screen.
TEST_F(ViewerTest, EveryRowAndEveryColumnShowsWhateverTheLengths) {
  std::string paragraphs;
  for (int i = 1; i <= 30; ++i) paragraphs += "Paragraph " + std::to_string(i) + std::string(290, '.') + "\r\n";
  std::string longLine = std::string(88000, 'a') + "pe=ve(function" + std::string(900, 'z');
  Open(paragraphs + longLine + "\r\nafter\r\n");
  ShowPage(1);
  for (int r = 2; r <= 24; ++r) EXPECT_EQ(Row(r).rfind("Paragraph " + std::to_string(r - 1) + "...", 0), 0u) << r;
  State.LeftColumn = 87995;
  ShowPage(20);
  EXPECT_EQ(Row(13), "aaaaaape=ve(function" + std::string(60, 'z'));
  EXPECT_EQ(State.MaxLen, 88914);
}

// No message covers a failed read of the program file while viewing: the
// viewing ends with the file layer's report instead of showing a short page.
TEST_F(ViewerTest, AReadErrorEndsTheViewingWithTheFileLayersReport) {
  Open(NumberedLines(100));
  const char* const report = "^DOC: cannot read its program file: device not ready\n$";
  EXPECT_EXIT(
      {
        InjectReadFault(1, DosNotReady);
        ShowPage(1);
      },
      ::testing::ExitedWithCode(1), report);
  EXPECT_EXIT(
      {
        InjectReadFault(1, DosNotReady);
        FindText("LINE 50", 1);
      },
      ::testing::ExitedWithCode(1), report);
}

TEST_F(ViewerTest, ControlBytesShowAsGlyphs) {
  Open(std::string("\x1b[2J\x07\x1b]0;x\x07\x9b\x01\x7f") + "\r\n");
  ShowPage(1);
  EXPECT_EQ(Row(2), "←[2J•←]0;x•¢☺⌂");
}

// What shows nothing of its own takes one cell as the mark a C1 control
// shows as, and its bytes never reach the terminal: no text can hide behind
// it or be turned round by it. The joiner and variation selectors emoji are
// made of stay with the character before them.
TEST_F(ViewerTest, InvisibleCharactersShowAsOneMarkCell) {
  const char32_t invisible[] = {0x202A, 0x202E, 0x2066, 0x2069, 0x200E, 0x200F, 0x61C, 0x200B, 0x200C,
                                0x2060, 0x2028, 0x2029, 0xFEFF, 0xAD,   0xE0041, 0xE007F, 0x85};
  std::string doc;
  for (char32_t c : invisible) doc += "a" + Utf8Of(c) + "b\r\n";
  doc += "\U0001F468\u200D\U0001F469\u2764\uFE0F\r\n";
  Open(doc);
  ShowPage(1);
  RenderedScreen screen(25, 80);
  const std::string sent = screen.Show();
  ExpectShows(screen);
  // The glyphs the terminal shows from a row's start, each with its marks.
  auto shown = [&](int row, int cells) {
    std::u32string text;
    for (int col = 0; col < cells; ++col) text += screen.term.At(row, col).glyph + screen.term.At(row, col).marks;
    return text;
  };
  int row = 1;
  for (char32_t c : invisible) {
    SCOPED_TRACE(::testing::Message() << std::hex << uint32_t(c));
    EXPECT_EQ(sent.find(Utf8Of(c)), std::string::npos);
    EXPECT_EQ(shown(row++, 3), U"a\uFFFDb");
  }
  using namespace std::string_literals;  // a wide character's second cell holds glyph 0
  EXPECT_EQ(shown(row, 5), U"\U0001F468\u200D\0\U0001F469\0\u2764\uFE0F"s);
}
