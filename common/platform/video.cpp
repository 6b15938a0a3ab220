#include "platform/video.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

std::array<uint8_t, VideoMemorySize> Memory = [] {
  std::array<uint8_t, VideoMemorySize> m{};
  for (size_t i = 0; i < m.size(); i += 2) {
    m[i] = ' ';
    m[i + 1] = 0x07;
  }
  return m;
}();

int Rows = 25;
int CurRow = 1, CurCol = 1;
uint8_t ShapeStart = 13, ShapeEnd = 14;

std::array<std::array<uint8_t, 16>, 256> Glyphs{};
std::array<bool, 256> GlyphLoaded{};
int Generation = 0;

size_t Offset(int row, int col) { return size_t(((row - 1) * ScreenColumns + col - 1) * 2); }

}  // namespace

uint8_t AttributeOf(int foreground, int background) {
  return uint8_t(((foreground & 16) << 3) | ((background & 15) << 4) | (foreground & 15));
}

uint8_t* VideoMemory() { return Memory.data(); }

void SetTextRows(int rows) {
  int oldRows = Rows;
  // A mode switch loads the adapter's own font: user glyphs are gone.
  if (rows != oldRows) LoadStandardGlyphs();
  Rows = rows;
  for (int r = oldRows + 1; r <= rows; ++r) {
    for (int c = 1; c <= ScreenColumns; ++c) SetCell(r, c, ' ', 0x07);
  }
  // The BIOS sets the cursor lines to suit the new character height.
  ShapeStart = uint8_t(CharacterHeight() - 3);
  ShapeEnd = uint8_t(CharacterHeight() - 2);
  CurRow = std::min(CurRow, Rows);
}

int TextRows() { return Rows; }

int PageLength() { return Rows == 25 ? 4096 : Rows == 43 ? 7168 : 8000; }

uint8_t CellChar(int row, int col) { return Memory[Offset(row, col)]; }
uint8_t CellAttr(int row, int col) { return Memory[Offset(row, col) + 1]; }

void SetCell(int row, int col, uint8_t ch, uint8_t attr) {
  Memory[Offset(row, col)] = ch;
  Memory[Offset(row, col) + 1] = attr;
}

void SetCursorPosition(int row, int col) {
  CurRow = std::clamp(row, 1, Rows);
  CurCol = std::clamp(col, 1, ScreenColumns);
}

int CursorRow() { return CurRow; }
int CursorCol() { return CurCol; }

void SetCursorShape(uint8_t start, uint8_t end) {
  ShapeStart = start;
  ShapeEnd = end;
}

uint8_t CursorStart() { return ShapeStart; }
uint8_t CursorEnd() { return ShapeEnd; }
bool CursorVisible() { return (ShapeStart & 0x20) == 0; }
int CharacterHeight() { return Rows == 25 ? 16 : 8; }

void LoadUserGlyphs(int first, int count, const uint8_t* bitmaps) {
  for (int i = 0; i < count && first + i < 256; ++i) {
    std::memcpy(Glyphs[size_t(first + i)].data(), bitmaps + i * 16, 16);
    GlyphLoaded[size_t(first + i)] = true;
  }
  ++Generation;
}

void LoadStandardGlyphs() {
  GlyphLoaded.fill(false);
  ++Generation;
}

const uint8_t* UserGlyph(uint8_t code) { return GlyphLoaded[code] ? Glyphs[code].data() : nullptr; }

int GlyphGeneration() { return Generation; }
