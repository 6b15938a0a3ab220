/*
 * Checks CharWidth two ways: against hand-picked code points with the width each must get, and
 * against CharWidthByRanges for every value up to just past the code space. The cases show four
 * results: 2 for double cells, 1 for ordinary ones, 0 for marks drawn onto the previous cell, and
 * -1 for controls, surrogates, non-characters, direction and invisible format characters, and
 * values past U+10FFFF.
 */
#include <gtest/gtest.h>

#include "platform/char_width.h"

TEST(CharWidth, FromTheBuiltInTable) {
  struct Case {
    char32_t c;
    int width;
    const char* what;
  } cases[] = {
      {U'A', 1, "ASCII"},          {0xE9, 1, "Latin-1 e acute"},
      {0xAD, -1, "soft hyphen"},   {0x301, 0, "combining acute"},
      {0x20DD, 0, "enclosing circle"}, {0x200D, 0, "zero width joiner"},
      {0xFE0F, 0, "variation selector"}, {0x1160, 0, "conjoining Hangul vowel"},
      {0x6771, 2, "CJK ideograph"}, {0x3042, 2, "hiragana"},
      {0xAC00, 2, "Hangul syllable"}, {0xFF21, 2, "fullwidth A"},
      {0xFF61, 1, "halfwidth katakana stop"}, {0x1F600, 2, "emoji"},
      {0x231A, 2, "watch emoji"},  {0x2764, 1, "heart, text presentation"},
      {0x2F800, 2, "plane 2 ideograph"}, {0x43F, 1, "Cyrillic"},
      {0x0, -1, "NUL"},            {0x1B, -1, "Esc"},
      {0x7F, -1, "DEL"},           {0x85, -1, "C1 next line"},
      {0x9B, -1, "C1 CSI"},        {0xD800, -1, "surrogate"},
      {0xFDD0, -1, "non-character"}, {0x1FFFF, -1, "non-character"},
      {0x202E, -1, "right-to-left override"}, {0x110000, -1, "past 10FFFFh"},
      {0x2067, -1, "right-to-left isolate"}, {0x200F, -1, "right-to-left mark"},
      {0x61C, -1, "Arabic letter mark"}, {0x200B, -1, "zero width space"},
      {0x200C, -1, "zero width non-joiner"}, {0x2060, -1, "word joiner"},
      {0xFEFF, -1, "byte order mark"}, {0x2028, -1, "line separator"},
      {0x2029, -1, "paragraph separator"}, {0x180E, -1, "Mongolian vowel separator"},
      {0xFFF9, -1, "interlinear annotation"}, {0xE0041, -1, "tag A"},
      {0xE0002, -1, "unassigned tag"}, {0xE0100, 0, "supplementary variation selector"},
      {0x50000, 1, "unassigned"},
  };
  // EXPECT keeps going, so every wrong entry is reported together with its description.
  for (const Case& c : cases) EXPECT_EQ(CharWidth(c.c), c.width) << c.what;
}

// The look-up table for the characters below U+10000 is filled from the
// range tables: every code point must come out as they rank it.
TEST(CharWidth, TheFastTableAgreesWithTheRangeTablesEverywhere) {
  // The bound is inclusive, so 0x110000, the first value past the code space, is compared too.
  // ASSERT stops at the first disagreement instead of reporting a whole bad range value by value.
  for (char32_t c = 0; c <= 0x110000; ++c) {
    ASSERT_EQ(CharWidth(c), CharWidthByRanges(c)) << "U+" << std::hex << uint32_t(c);
  }
}
