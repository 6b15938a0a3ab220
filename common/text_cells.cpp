#include "text_cells.h"

#include <algorithm>

#include "platform/char_width.h"
#include "platform/utf8.h"

namespace {

bool BeyondAscii(const std::string& text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  }
  return false;
}

}  // namespace

bool ReadsAsUtf8(const std::string& text) { return BeyondAscii(text) && IsUtf8(text); }

// As the screen draws it: a character never sent shows as the replacement
// character, one column.
int CharCells(char32_t c) {
  if (c < 0x80) return 1;  // shown as its code page 437 glyph, controls too
  int width = CharWidth(c);
  return width < 0 ? 1 : width;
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
