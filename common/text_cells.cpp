#include "text_cells.h"

#include <algorithm>

#include "platform/utf8.h"

namespace {

bool BeyondAscii(const std::string& text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  }
  return false;
}

bool In(char32_t c, char32_t first, char32_t end) { return c >= first && c < end; }

}  // namespace

bool ReadsAsUtf8(const std::string& text) { return BeyondAscii(text) && IsUtf8(text); }

int CharCells(char32_t c) {
  if (c < 0x80) return 1;  // shown as its code page 437 glyph, controls too
  if (c < 0xA0) return -1;
  if (In(c, 0x300, 0x370) || c == 0x200B || c == 0x200D || In(c, 0xFE00, 0xFE10)) return 0;
  bool wide = In(c, 0x1100, 0x1160) || In(c, 0x2E80, 0xA4D0) || In(c, 0xAC00, 0xD7A4) || In(c, 0xF900, 0xFB00) ||
              In(c, 0xFE30, 0xFE50) || In(c, 0xFF00, 0xFF61) || In(c, 0xFFE0, 0xFFE7) || In(c, 0x1F300, 0x1FA00) ||
              In(c, 0x20000, 0x3FFFE);
  return wide ? 2 : 1;
}

int TextColumns(const std::string& text) {
  if (!ReadsAsUtf8(text)) return int(text.size());
  int columns = 0;
  char32_t c = 0;
  for (size_t at = 0; NextUtf8(text, at, c);) columns += std::max(0, CharCells(c));
  return columns;
}

std::string CutToColumns(const std::string& text, size_t maxBytes, int maxColumns) {
  if (!ReadsAsUtf8(text)) return text.substr(0, std::min(maxBytes, size_t(std::max(0, maxColumns))));
  int columns = 0;
  char32_t c = 0;
  size_t end = 0;
  for (size_t at = 0; NextUtf8(text, at, c) && at <= maxBytes; end = at) {
    columns += std::max(0, CharCells(c));
    if (columns > maxColumns) break;
  }
  return text.substr(0, end);
}
