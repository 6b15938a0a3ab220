#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/memory_backend.h"
#include "platform/video.h"

TEST(Teletype, WrapsAtTheRightEdgeAndScrollsAtTheBottom) {
  UseMemoryBackend();
  ConsoleColor(14, 1);
  ConsoleLocate(25, 75);
  ConsolePrint("0123456789");
  // The row filled up, the screen moved up one row, the rest went below.
  EXPECT_EQ(ScreenText(24).substr(74), "012345");
  EXPECT_EQ(ScreenText(25).substr(0, 5), "6789 ");
  EXPECT_EQ(CellAttr(25, 80), 0x1E);  // the new row is blank in the print colours
  EXPECT_EQ(CursorRow(), 25);
  EXPECT_EQ(CursorCol(), 5);
}

TEST(Teletype, ControlCodesMoveTheCursorAndOthersShowAsGlyphs) {
  UseMemoryBackend();
  ConsoleLocate(3, 1);
  ConsolePrint("abc\bX\rY\n\x01\x1b\a");
  EXPECT_EQ(ScreenText(3).substr(0, 3), "YbX");
  EXPECT_EQ(ScreenText(4).substr(0, 7), " ☺←");
  EXPECT_EQ(BeepCount(), 1);
  ConsolePrintLine("end");
  EXPECT_EQ(CursorRow(), 5);
  EXPECT_EQ(CursorCol(), 1);
  ConsoleColor(7, 4);
  ConsoleClear();
  EXPECT_EQ(CellAttr(13, 40), 0x47);
  EXPECT_EQ(CursorRow(), 1);
}

TEST(LineInput, EditsWithBackspaceAndEndsWithEnterOrEsc) {
  struct Case {
    std::string typed;
    std::string answer, shown;
  } cases[] = {
      {"hello\r", "hello", "hello"},
      {"helo\x7flo\r", "hello", "hello"},
      {"hex\x7f\x7f" "ello\r", "hello", "hello"},
      {"\x7f\x7fok\r", "ok", "ok"},
      {"a, b c\r", "a, b c", "a, b c"},
      {"\xc3\xa9t\xc3\xa9\r", "été", "été"},  // a PC character makes the answer UTF-8
      {"Z\xc3\xbcrich\r", "Zürich", "Zürich"},
      {"москва\r", "москва", "москва"},  // carried, not in code page 437
      {"東京\r", "東京", "東京"},
      {"東京\x7fx\r", "東x", "東x "},  // both cells of a wide character go
      {"e\xcc\x81\x7f" "a\r", "a", "a"},  // a mark goes with its character
      {"ab\xcc\x81\r", "ab\xcc\x81", "ab\xcc\x81"},
      {"a\u200Bb\u202Ec\r", "a\u200Bb\u202Ec", "a\uFFFDb\uFFFDc"},  // kept, each shown as the mark
      {"a\u200B\x7f" "b\r", "ab", "ab"},
      {"abc\x1b", "\x1b", "abc"},
      {"\r", "", ""},
  };
  for (const auto& c : cases) {
    UseMemoryBackend();
    ConsoleLocate(2, 1);
    ConsolePrint("Q? ");
    ScriptTyping(c.typed);
    EXPECT_EQ(ConsoleInputLine(), c.answer) << c.typed;
    EXPECT_EQ(ScreenText(2).substr(0, 3 + c.shown.size()), "Q? " + c.shown) << c.typed;
    EXPECT_EQ(CursorRow(), 3);
  }
}

TEST(LineInput, BackspaceCrossesAWrappedRow) {
  UseMemoryBackend();
  ConsoleLocate(2, 79);
  ScriptTyping("abc\x7f\x7f\r");
  EXPECT_EQ(ConsoleInputLine(), "a");
  EXPECT_EQ(ScreenText(2).substr(78), "a ");
  EXPECT_EQ(CellChar(3, 1), ' ');
}
