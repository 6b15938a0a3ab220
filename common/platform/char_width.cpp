#include "platform/char_width.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/char_width_table.h"

namespace {

template <typename Range>
bool InRanges(const Range* ranges, size_t count, char32_t c) {
  const Range* end = ranges + count;
  const Range* at = std::lower_bound(ranges, end, c, [](const Range& r, char32_t v) { return r.last < v; });
  return at != end && at->first <= c;
}

bool InTable(const RangeTable& table, char32_t c) {
  return c < 0x10000 ? InRanges(table.bmp, table.bmpCount, c) : InRanges(table.astral, table.astralCount, c);
}

bool NeverSent(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c < 0xA0) || (c >= 0xD800 && c <= 0xDFFF) ||
         (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE || c > 0x10FFFF;
}

// Every character below U+10000, the ones text is nearly all made of, in one
// array filled from the range tables at first use, a later table's ranges
// over an earlier's as CharWidthByRanges ranks them: a document's columns
// are counted a character a look.
using BmpWidths = std::array<signed char, 0x10000>;

void Mark(BmpWidths& widths, char32_t first, char32_t last, int width) {
  std::fill(widths.begin() + first, widths.begin() + last + 1, static_cast<signed char>(width));
}

void Mark(BmpWidths& widths, const RangeTable& table, int width) {
  for (size_t i = 0; i < table.bmpCount; ++i) Mark(widths, table.bmp[i].first, table.bmp[i].last, width);
}

BmpWidths FilledBmpWidths() {
  BmpWidths widths;
  widths.fill(1);
  Mark(widths, WideTable, 2);
  Mark(widths, ZeroWidthTable, 0);
  Mark(widths, InvisibleTable, -1);
  for (auto [first, last] : {std::pair<char32_t, char32_t>{0, 0x1F}, {0x7F, 0x9F}, {0xD800, 0xDFFF}, {0xFDD0, 0xFDEF},
                             {0xFFFE, 0xFFFF}}) {
    Mark(widths, first, last, -1);
  }
  return widths;
}

}  // namespace

int CharWidthByRanges(char32_t c) {
  if (NeverSent(c)) return -1;
  if (InTable(InvisibleTable, c)) return -1;
  if (InTable(ZeroWidthTable, c)) return 0;
  return InTable(WideTable, c) ? 2 : 1;
}

const signed char* BmpCharWidths() {
  static const BmpWidths bmp = FilledBmpWidths();
  return bmp.data();
}

int CharWidth(char32_t c) { return c < 0x10000 ? BmpCharWidths()[c] : CharWidthByRanges(c); }

bool Invisible(char32_t c) { return !NeverSent(c) && CharWidth(c) < 0; }
