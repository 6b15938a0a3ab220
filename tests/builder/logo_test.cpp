/*
 * Table tests of ConvertLogo, which turns text with ANSI colour sequences into the stored logo: a
 * zero byte and an attribute byte wherever the colour is set, the text, and a single CR between
 * rows. The first test checks the stored bytes for given default colours; the second checks that a
 * sequence not ended by 'm' fails and what `bad` reports.
 */
#include <gtest/gtest.h>

#include "logo.h"

namespace {

// The marker the cases expect wherever a colour is set: a zero byte, then the attribute.
std::string Code(uint8_t attribute) { return std::string(1, '\0') + char(attribute); }

}  // namespace

// An attribute is background * 16 + foreground: "\x1b[1;33;44m" with defaults 15 on 0 gives 4 * 16
// + 3 + 8 = 0x4B, and "\x1b[0m" goes back to the defaults, 0x0F. A default foreground of 9 makes
// later colours bright (32 gives 0x0A), and 8 does not (0x02). Trailing line ends are dropped, and
// Ctrl-Z cuts the rest.
TEST(ConvertLogo, StoresTextAndColourCodes) {
  struct Case {
    const char* name;
    std::string text;
    int fore, back;
    std::string stored;
  } cases[] = {
      {"no sequence", "Hello", 15, 0, Code(0x0F) + "Hello"},
      {"bright, fore, back, reset", "\x1b[1;33;44mX\x1b[0mY", 15, 0, Code(0x4B) + "X" + Code(0x0F) + "Y"},
      {"reset to other defaults", "\x1b[32;40mX\x1b[0mY", 14, 1, Code(0x0A) + "X" + Code(0x1E) + "Y"},
      {"empty list repeats the colours", "\x1b[31mA\x1b[mB", 15, 0, Code(0x09) + "A" + Code(0x09) + "B"},
      {"text before the first sequence", "A\x1b[31mB", 15, 0, Code(0x0F) + "A" + Code(0x09) + "B"},
      {"typed escape", "$e[31mX", 15, 0, Code(0x09) + "X"},
      {"typed escape without [", "$eX$e(", 15, 0, Code(0x0F) + "$eX$e("},
      {"CR LF lines, trailing CRs", "a\r\nb\r\n\r\n", 15, 0, Code(0x0F) + "a\rb"},
      {"LF lines, trailing LFs", "a\nb\n\n", 15, 0, Code(0x0F) + "a\rb"},
      {"CR lines", "a\rb\r", 15, 0, Code(0x0F) + "a\rb"},
      {"mixed line ends, an empty row", "a\r\nb\n\nc\rd", 15, 0, Code(0x0F) + "a\rb\r\rc\rd"},
      {"LF between sequences", "\x1b[31mA\n\x1b[32mB", 15, 0, Code(0x09) + "A\r" + Code(0x0A) + "B"},
      {"cut at Ctrl-Z", "ab\r\n\x1a\x1b[no end", 15, 0, Code(0x0F) + "ab"},
      {"characters 30 and 31", "\x1e\x1f", 15, 0, Code(0x0F) + "\x18\x19"},
      {"default 8 is not bright", "X", 8, 0, Code(0x08) + "X"},
      {"default 8, new colour", "\x1b[32mX", 8, 0, Code(0x02) + "X"},
      {"default 9 is bright blue", "\x1b[32mX", 9, 0, Code(0x0A) + "X"},
      {"blink and reverse ignored", "\x1b[5;7;44mX", 15, 0, Code(0x4F) + "X"},
      {"38 sets foreground 8", "\x1b[38mX", 7, 0, Code(0x08) + "X"},
      {"38 when bright", "\x1b[38mX", 15, 0, Code(0x80) + "X"},
      {"zero byte first", std::string(1, '\0'), 2, 0, Code(0x02) + std::string(1, '\0')},
      {"UTF-8 into the PC set", "\x1b[31m┌─┐ café\r\nΩ€文", 15, 0, Code(0x09) + "\xDA\xC4\xBF caf\x82\r\xEA??"},
      {"PC bytes stay", "\xDA\xC4\xBF caf\x82", 15, 0, Code(0x0F) + "\xDA\xC4\xBF caf\x82"},
  };
  for (const auto& c : cases) {
    std::string stored, bad;
    // Every case must succeed with the given default colours.
    EXPECT_TRUE(ConvertLogo(c.text, c.fore, c.back, stored, bad)) << c.name;
    EXPECT_EQ(stored, c.stored) << c.name;
  }
}

TEST(ConvertLogo, SequenceWithoutMFails) {
  struct Case {
    std::string text, bad;
  } cases[] = {
      {"ab\x1b[31;44xyzzy12345", "\x1b" "31;44xyzz"},
      {"\x1b[31mA$e[1;2", "\x1b" "1;2"},
  };
  for (const auto& c : cases) {
    std::string stored, bad;
    // In `bad`, the failing sequence starts with ESC, whether it was typed as "\x1b[" or "$e[",
    // and drops the "["; it then holds at most nine characters, as "31;44xyzz" shows.
    EXPECT_FALSE(ConvertLogo(c.text, 15, 0, stored, bad)) << c.text;
    EXPECT_EQ(bad, c.bad) << c.text;
  }
}
