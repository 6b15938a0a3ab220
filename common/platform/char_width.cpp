#include "platform/char_width.h"

#include <algorithm>
#include <bitset>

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

// No character before this one is wide, so below it one look in a table of
// bits answers: Greek and Cyrillic text is measured as fast as Latin.
constexpr char32_t FirstWide = 0x1100;
using LowBits = std::bitset<FirstWide>;

LowBits BitsBeforeFirstWide(const RangeTable& table) {
  LowBits bits;
  for (size_t i = 0; i < table.bmpCount && table.bmp[i].first < FirstWide; ++i) {
    for (char32_t c = table.bmp[i].first; c <= table.bmp[i].last && c < FirstWide; ++c) bits.set(c);
  }
  return bits;
}

int WidthBeforeFirstWide(char32_t c) {
  static const LowBits zero = BitsBeforeFirstWide(ZeroWidthTable), invisible = BitsBeforeFirstWide(InvisibleTable);
  return invisible[c] ? -1 : zero[c] ? 0 : 1;
}

}  // namespace

int CharWidth(char32_t c) {
  if (NeverSent(c)) return -1;
  if (c < FirstWide) return WidthBeforeFirstWide(c);
  if (InTable(InvisibleTable, c)) return -1;
  if (InTable(ZeroWidthTable, c)) return 0;
  return InTable(WideTable, c) ? 2 : 1;
}

bool Invisible(char32_t c) { return !NeverSent(c) && CharWidth(c) < 0; }
