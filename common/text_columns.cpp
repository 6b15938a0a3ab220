#include "text_columns.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/char_width.h"
#include "platform/utf8.h"

namespace {

int CellsOfWidth(int width) { return width < 0 ? 1 : width; }

bool AsciiWord(const unsigned char* p) {
  uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return (word & 0x8080808080808080u) == 0;
}

bool Continues(unsigned char b) { return (b & 0xC0) == 0x80; }

// The sequences nearly all text beyond ASCII is made of, told apart at a
// look; a three-byte lead that may start an overlong form or a surrogate
// is left to the full check.
bool TwoByteChar(const unsigned char* p, const unsigned char* end) {
  return p[0] >= 0xC2 && p[0] <= 0xDF && end - p >= 2 && Continues(p[1]);
}

bool ThreeByteChar(const unsigned char* p, const unsigned char* end) {
  return p[0] >= 0xE1 && p[0] <= 0xEF && p[0] != 0xED && end - p >= 3 && Continues(p[1]) && Continues(p[2]);
}

}  // namespace

ScreenChar ScreenCharAt(const std::string& text, size_t at) {
  auto first = static_cast<unsigned char>(text[at]);
  size_t next = at;
  char32_t c = 0;
  if (first < 0x80 || !NextUtf8(text, next, c)) return {first, true, 1, 1};
  return {CharWidth(c) < 0 ? NeverSentMark : c, false, CharCells(c), next - at};
}

int Utf8Columns(const std::string& text) {
  int columns = 0;
  for (size_t at = 0; at < text.size();) {
    ScreenChar ch = ScreenCharAt(text, at);
    columns += ch.width;
    at += ch.length;
  }
  return columns;
}

size_t ByteOfColumn(const std::string& text, int column) {
  int col = 0;
  for (size_t at = 0; at < text.size();) {
    ScreenChar ch = ScreenCharAt(text, at);
    if (ch.width > 0 && column < col + ch.width) return at;
    col += ch.width;
    at += ch.length;
  }
  return text.size();
}

int ColumnOfByte(const std::string& text, size_t offset) {
  int col = 0;
  for (size_t at = 0; at < text.size();) {
    ScreenChar ch = ScreenCharAt(text, at);
    if (offset < at + ch.length) return col;
    col += ch.width;
    at += ch.length;
  }
  return col;
}

bool ReadsAsUtf8(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }) &&
         IsUtf8(text);
}

// A character never sent shows as the replacement character, one column.
int CharCells(char32_t c) {
  if (c < 0x80) return 1;  // shown as its PC glyph, controls too
  return CellsOfWidth(CharWidth(c));
}

// One pass, ASCII a word at a time: the builder measures nearly every
// line of a UTF-8 document.
int TextColumns(std::string_view text) {
  auto p = reinterpret_cast<const unsigned char*>(text.data());
  const auto end = p + text.size();
  const signed char* bmp = BmpCharWidths();
  int columns = 0;
  while (p < end) {
    for (; end - p >= 8 && AsciiWord(p); p += 8) columns += 8;
    if (p == end) break;
    if (*p < 0x80) {
      ++p;
      ++columns;
      continue;
    }
    if (TwoByteChar(p, end)) {
      columns += CellsOfWidth(bmp[(char32_t(p[0] & 0x1F) << 6) | (p[1] & 0x3F)]);
      p += 2;
      continue;
    }
    if (ThreeByteChar(p, end)) {
      columns += CellsOfWidth(bmp[(char32_t(p[0] & 0x0F) << 12) | (char32_t(p[1] & 0x3F) << 6) | (p[2] & 0x3F)]);
      p += 3;
      continue;
    }
    const size_t length = Utf8SequenceLength(p, size_t(end - p));
    if (length == 0) return int(text.size());  // not UTF-8: a column a byte
    const char32_t c = Utf8CodePoint(p, length);
    columns += CellsOfWidth(c < 0x10000 ? bmp[c] : CharWidth(c));
    p += length;
  }
  return columns;
}

std::string CutToColumns(const std::string& text, size_t maxBytes, int maxColumns) {
  if (!ReadsAsUtf8(text)) return text.substr(0, std::min(maxBytes, size_t(std::max(0, maxColumns))));
  int columns = 0;
  size_t end = 0;
  for (size_t at = 0; at < text.size(); end = at) {
    ScreenChar ch = ScreenCharAt(text, at);
    at += ch.length;
    columns += ch.width;
    if (at > maxBytes || columns > maxColumns) break;
  }
  return text.substr(0, end);
}
