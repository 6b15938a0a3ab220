#include "line_text.h"

#include "platform/utf8.h"
#include "text_columns.h"
#include "viewer_state.h"

namespace {

constexpr int TabStop = 8;

// Characters (tabs as single blanks) before overstrikes, each with its width.
std::vector<ShownChar> Decode(const std::string& raw, bool utf8) {
  std::vector<ShownChar> out;
  int col = 1;
  for (size_t at = 0; at < raw.size();) {
    size_t from = at;
    char32_t c = static_cast<unsigned char>(raw[at]);
    if (!utf8 || !NextUtf8(raw, at, c)) ++at;
    if (c == '\t') {
      for (int n = TabStop - (col - 1) % TabStop; n > 0; --n, ++col) out.push_back({" ", from, 0, 1});
      continue;
    }
    int width = utf8 ? CharCells(c) : 1;
    out.push_back({raw.substr(from, at - from), from, 0, width});
    col += width;
  }
  return out;
}

bool Is(const ShownChar& c, const char* text) { return c.text == text; }

// A backspace strikes the character before it, or its underline after it.
void Overstrike(std::vector<ShownChar>& chars) {
  if (!chars.empty() && Is(chars[0], "\b")) chars.erase(chars.begin());
  for (;;) {
    size_t p = 0;
    while (p < chars.size() && !Is(chars[p], "\b")) ++p;
    if (p == 0 || p == chars.size()) return;
    auto at = chars.begin() + std::ptrdiff_t(p);
    if (!Is(chars[p - 1], " ") && p + 1 < chars.size() && Is(chars[p + 1], "_")) chars.erase(at, at + 2);
    else chars.erase(at - 1, at + 1);
  }
}

void PlaceColumns(LineLayout& layout, size_t rawSize) {
  int col = 1, base = 1;
  for (ShownChar& c : layout.chars) {
    if (c.width > 0) base = col;
    c.column = base;
    col += c.width;
  }
  layout.width = col - 1;
  layout.columnOf.assign(rawSize + 1, 0);
  for (auto c = layout.chars.rbegin(); c != layout.chars.rend(); ++c) {
    for (size_t k = 0; k < c->text.size() && c->rawAt + k < rawSize; ++k) layout.columnOf[c->rawAt + k] = c->column;
  }
  layout.columnOf[rawSize] = layout.width + 1;
  for (size_t i = rawSize; i-- > 0;) {
    if (layout.columnOf[i] == 0) layout.columnOf[i] = layout.columnOf[i + 1];
  }
}

}  // namespace

bool ShownAsUtf8(const std::string& line) {
  return !Settings.Cp437 && ReadsAsUtf8(line);
}

LineLayout LayOutLine(const std::string& raw) {
  LineLayout layout;
  layout.utf8 = ShownAsUtf8(raw);
  layout.chars = Decode(raw, layout.utf8);
  if (raw.find('\t') != std::string::npos) Overstrike(layout.chars);
  PlaceColumns(layout, raw.size());
  return layout;
}

int ColumnOfOffset(const LineLayout& layout, size_t offset) {
  return layout.columnOf[std::min(offset, layout.columnOf.size() - 1)];
}

size_t OffsetOfColumn(const LineLayout& layout, int column) {
  for (const ShownChar& c : layout.chars) {
    if (c.width > 0 && c.column <= column && column < c.column + c.width) return c.rawAt;
  }
  return layout.columnOf.size() - 1;
}

std::string ShownFrom(const LineLayout& layout, int leftColumn) {
  std::string out;
  for (const ShownChar& c : layout.chars) {
    if (c.column >= leftColumn) out += c.text;
    else if (c.column + c.width > leftColumn) out.append(size_t(c.column + c.width - leftColumn), ' ');
  }
  return out;
}

std::string ShownText(const LineLayout& layout) { return ShownFrom(layout, 1); }
