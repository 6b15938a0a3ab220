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

// Reordering controls can make a terminal show text other than in the
// order it was sent.
bool IsBidiOverride(char32_t c) { return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069); }

bool NeverSent(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c < 0xA0) || (c >= 0xD800 && c <= 0xDFFF) ||
         (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE || c > 0x10FFFF || IsBidiOverride(c);
}

// No character before this one is wide, so below it one look in a table of
// bits answers: Greek and Cyrillic text is measured as fast as Latin.
constexpr char32_t FirstWide = 0x1100;

bool ZeroWidthBeforeFirstWide(char32_t c) {
  static const std::bitset<FirstWide> zero = [] {
    std::bitset<FirstWide> bits;
    const BmpRange* ranges = ZeroWidthTable.bmp;
    for (size_t i = 0; i < ZeroWidthTable.bmpCount && ranges[i].first < FirstWide; ++i) {
      for (char32_t z = ranges[i].first; z <= ranges[i].last && z < FirstWide; ++z) bits.set(z);
    }
    return bits;
  }();
  return zero[c];
}

}  // namespace

int CharWidth(char32_t c) {
  if (NeverSent(c)) return -1;
  if (c < 0x300) return 1;  // Latin-1 and the Latin extensions are all narrow
  if (c < FirstWide) return ZeroWidthBeforeFirstWide(c) ? 0 : 1;
  if (InTable(ZeroWidthTable, c)) return 0;
  return InTable(WideTable, c) ? 2 : 1;
}
