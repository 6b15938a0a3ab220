// Sorted, disjoint ranges of code points, generated from a Unicode database
// by tools/gen_char_width.py. Every built document carries these tables, so
// the ranges below U+10000 are kept apart at half the size.
#pragma once

#include <cstddef>

struct BmpRange {
  char16_t first, last;
};

struct CharRange {
  char32_t first, last;
};

struct RangeTable {
  const BmpRange* bmp;  // below U+10000
  size_t bmpCount;
  const CharRange* astral;  // from U+10000
  size_t astralCount;
};

extern const RangeTable WideTable;
extern const RangeTable ZeroWidthTable;
extern const RangeTable InvisibleTable;
