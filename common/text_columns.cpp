#include "text_columns.h"

#include "platform/char_width.h"
#include "platform/utf8.h"

namespace {

constexpr char32_t Replacement = 0xFFFD;

}  // namespace

ScreenChar ScreenCharAt(const std::string& text, size_t at) {
  auto first = static_cast<unsigned char>(text[at]);
  size_t next = at;
  char32_t c = 0;
  if (first < 0x80 || !NextUtf8(text, next, c)) return {first, true, 1, 1};
  int width = CharWidth(c);
  if (width < 0) return {Replacement, false, 1, next - at};
  return {c, false, width, next - at};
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
