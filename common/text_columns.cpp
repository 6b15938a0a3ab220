#include "text_columns.h"

#include <algorithm>

#include "platform/char_width.h"
#include "platform/utf8.h"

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
  int width = CharWidth(c);
  return width < 0 ? 1 : width;
}

// One pass: the builder measures nearly every line of a UTF-8 document.
int TextColumns(const std::string& text) {
  int columns = 0;
  for (size_t at = 0; at < text.size(); ++columns) {
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      ++at;
      continue;
    }
    char32_t c = 0;
    if (!NextUtf8(text, at, c)) return int(text.size());  // not UTF-8: a column a byte
    columns += CharCells(c) - 1;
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
