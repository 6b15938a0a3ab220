// Sorted, disjoint ranges of code points, generated from a Unicode database
// by tools/gen_char_width.py.
#pragma once

#include <cstddef>

struct CharRange {
  char32_t first, last;
};

extern const CharRange WideRanges[];
extern const size_t WideRangesCount;
extern const CharRange ZeroWidthRanges[];
extern const size_t ZeroWidthRangesCount;
