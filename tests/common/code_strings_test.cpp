/*
 * Checks DecodeCodeString on worked pairs: three-digit "\ddd" decimal and "&H" hexadecimal byte
 * codes turn into bytes, a few spellings of null or none turn into nothing, and most other text is
 * kept as written.
 */
#include <gtest/gtest.h>

#include "code_strings.h"

TEST(DecodeCodeString, WorkedResults) {
  struct Case {
    std::string code, bytes;
  } cases[] = {
      {"\\027E", "\x1b" "E"},
      {"&H1B45", "\x1b" "E"},
      {"&h1b45", "\x1b" "E"},
      {"\\027&l1O", "\x1b&l1O"},
      {"&H0D0A LF", "\r\nLF"},
      {"&H0D0Axy", "\r\nxy"},
      {"&H123", "\x12" "3"},
      {"A\\07B", "A\\07B"},
      {"null", ""},
      {"&H4E554C4C", ""},
      {"(None)", ""},
      {"NONE ", "NONE "},
      {"", ""},
      {"abc&H", "abc"},
      {"\\255", "\xff"},
      {"\\0271", "\x1b" "1"},
      {"&H41\\06542", "AAB"},  // a decimal code keeps the hexadecimal mode on
      {"\\300x", "\\300x"},    // too big for a byte: ordinary text
      {"\\000", std::string(1, '\0')},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeCodeString(c.code), c.bytes) << c.code;
}
