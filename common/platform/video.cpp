#include "platform/video.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/cp437.h"

namespace {

// Made blank at run time, sized to the mode, rather than stored blank in
// every built document's file.
std::vector<uint8_t> BlankMemory(size_t bytes) {
  std::vector<uint8_t> m(bytes);
  // Each cell starts as a space with attribute 07h, written two bytes at a time.
  for (size_t i = 0; i < m.size(); i += 2) std::memcpy(&m[i], " \x07", 2);
  return m;
}

// Starts at the classic size; LayOut may grow it but never sizes it below ClassicMemorySize.
std::vector<uint8_t> Memory = BlankMemory(ClassicMemorySize);

int Rows = 25, Cols = 80;
int CurRow = 1, CurCol = 1;
uint8_t ShapeStart = 13, ShapeEnd = 14;

std::array<std::array<uint8_t, 16>, 256> Glyphs{};
// A true entry means Glyphs holds a user bitmap for that code; Generation rises on each load or
// reset.
std::array<bool, 256> GlyphLoaded{};
int Generation = 0;

// Converts a 1-based row and column into the offset of the character byte. For example, row 2,
// column 3 at 80 columns gives ((1*80)+2)*2 = 164.
size_t Offset(int row, int col) { return size_t(((row - 1) * Cols + col - 1) * 2); }

// The byte written into a cell whose real character lives in Carried.
constexpr uint8_t StandIn = '?';

struct CarriedCell {
  CarriedChar carried;
  uint8_t standIn = 0;  // the byte the cell held when the character came
};
// One record per cell, parallel to Memory; SetTextMode reassigns it to Memory.size()/2 entries.
std::vector<CarriedCell> Carried(ClassicMemorySize / 2);

size_t CellCount() { return Carried.size(); }

// Kept only while nothing wrote the byte behind the layer's back.
CarriedChar Live(size_t cell) {
  if (cell >= CellCount()) return {};
  const CarriedCell& at = Carried[cell];
  if (at.carried.kind == CellKind::Byte || Memory[cell * 2] != at.standIn) return {};
  return at.carried;
}

// Clears the record and the character byte but keeps the attribute; used for the orphaned half of
// a wide pair.
void Blank(size_t cell) {
  Carried[cell] = {};
  Memory[cell * 2] = ' ';
}

}  // namespace

CarriedChar CarriedAt(size_t cell) {
  CarriedChar here = Live(cell);
  // A wide character is whole or not at all.
  if (here.kind == CellKind::WideLead && Live(cell + 1).kind != CellKind::WideTail) return {};
  if (here.kind == CellKind::WideTail && (cell == 0 || Live(cell - 1).kind != CellKind::WideLead)) return {};
  return here;
}

void SetCarried(size_t cell, const CarriedChar& carried) {
  // A pair needs both its cells in memory.
  bool fits = carried.kind == CellKind::WideLead ? cell + 1 < CellCount()
              : carried.kind == CellKind::WideTail ? cell > 0 && cell < CellCount()
                                                   : cell < CellCount();
  if (fits) Carried[cell] = {carried, Memory[cell * 2]};
}

void DropCarried(size_t cell) {
  if (cell >= CellCount()) return;
  // The kind is read through CarriedAt, so a partner is blanked only when the pair was whole; a
  // stale or broken half leaves its neighbour alone.
  CellKind kind = CarriedAt(cell).kind;
  Carried[cell] = {};
  if (kind == CellKind::WideLead) Blank(cell + 1);
  if (kind == CellKind::WideTail) Blank(cell - 1);
}

size_t CellIndex(int row, int col) { return Offset(row, col) / 2; }

void PutCarriedChar(int row, int col, char32_t c, int width, uint8_t attr) {
  // Both bytes are written before either record, so the tail's SetCell cannot drop the new lead.
  SetCell(row, col, StandIn, attr);
  if (width < 2) {
    SetCarried(CellIndex(row, col), {CellKind::Single, {c}});
    return;
  }
  SetCell(row, col + 1, ' ', attr);
  SetCarried(CellIndex(row, col), {CellKind::WideLead, {c}});
  SetCarried(CellIndex(row, col + 1), {CellKind::WideTail, {}});
}

void JoinMark(int row, int col, char32_t mark) {
  size_t cell = CellIndex(row, col);
  CarriedChar carried = CarriedAt(cell);
  // A live tail is only returned when its lead is live, so the mark joins the lead's record.
  if (carried.kind == CellKind::WideTail) carried = CarriedAt(--cell);
  // A plain byte becomes a Single carrying that byte's code page 437 glyph, so a mark can attach
  // to any cell.
  if (carried.kind == CellKind::Byte) carried = {CellKind::Single, {Cp437Glyph(Memory[cell * 2])}};
  // Slot 0 is the character itself; marks fill slots 1 to 3 and the search stops at the first
  // zero.
  auto free = std::find(carried.text.begin() + 1, carried.text.end(), 0);
  if (free == carried.text.end()) return;
  *free = mark;
  SetCarried(cell, carried);
}

void MoveRows(int toRow, int fromRow, int count) {
  if (count <= 0) return;
  size_t to = CellIndex(toRow, 1), from = CellIndex(fromRow, 1), cells = size_t(count * Cols);
  std::memmove(Memory.data() + to * 2, Memory.data() + from * 2, cells * 2);
  auto src = Carried.begin() + long(from);
  if (to < from) std::copy(src, src + long(cells), Carried.begin() + long(to));
  else std::copy_backward(src, src + long(cells), Carried.begin() + long(to + cells));
}

uint8_t AttributeOf(int foreground, int background) {
  // Foreground bit 4 becomes bit 7, and background 8 to 15 also reaches bit 7 through bits 4 to 7.
  // For example, foreground 17 on background 1 gives 80h|10h|01h = 91h.
  return uint8_t(((foreground & 16) << 3) | ((background & 15) << 4) | (foreground & 15));
}

uint8_t* VideoMemory() { return Memory.data(); }

int VideoMemorySize() { return int(Memory.size()); }

namespace {

// Another width lays the cells out afresh: each kept row keeps the columns
// that still fit.
void LayOut(int rows, int columns) {
  // The old rows are copied by row index and cut to the narrower width, so each row keeps its
  // leftmost columns. Rows past the old count stay blank.
  std::vector<uint8_t> old = BlankMemory(std::max<size_t>(ClassicMemorySize, size_t(rows * columns * 2)));
  old.swap(Memory);
  for (int r = 1; r <= std::min(rows, Rows); ++r) {
    size_t from = size_t((r - 1) * Cols * 2), to = size_t((r - 1) * columns * 2);
    std::memcpy(&Memory[to], &old[from], size_t(std::min(columns, Cols) * 2));
  }
}

}  // namespace

void SetTextMode(int rows, int columns) {
  rows = std::clamp(rows, 1, MaxTextRows);
  columns = std::clamp(columns, 1, MaxTextColumns);
  int oldRows = Rows;
  // A mode switch loads the adapter's own font: user glyphs are gone.
  if (rows != oldRows || columns != Cols) LoadStandardGlyphs();
  // Memory is re-laid only when the width changes or the mode outgrows it. For example, 80x25 to
  // 80x50 needs 8000 bytes, which is within 32768, so rows keep their offsets and only rows 26 to
  // 50 are blanked below.
  if (columns != Cols || size_t(rows * columns * 2) > Memory.size()) {
    LayOut(rows, columns);
    oldRows = std::min(rows, oldRows);
  }
  // Every record is dropped on each call, even when the mode is unchanged.
  Carried.assign(Memory.size() / 2, {});
  Rows = rows;
  Cols = columns;
  for (int r = oldRows + 1; r <= rows; ++r) {
    for (int c = 1; c <= Cols; ++c) SetCell(r, c, ' ', 0x07);
  }
  // The BIOS sets the cursor lines to suit the new character height.
  ShapeStart = uint8_t(CharacterHeight() - 3);
  ShapeEnd = uint8_t(CharacterHeight() - 2);
  CurRow = std::min(CurRow, Rows);
  CurCol = std::min(CurCol, Cols);
}

void SetTextRows(int rows) { SetTextMode(rows, 80); }

int TextRows() { return Rows; }
int ScreenColumns() { return Cols; }

namespace {
// Only 80x43 and 80x50 count as the tall modes with an 8-line cell.
bool ClassicTall() { return Cols == 80 && (Rows == 43 || Rows == 50); }
}  // namespace

int PageLength() {
  if (Cols == 80 && Rows == 25) return 4096;
  // Classic page sizes are fixed; other modes report two bytes per cell, for example 132x60 gives
  // 15840.
  return ClassicTall() ? (Rows == 43 ? 7168 : 8000) : Rows * Cols * 2;
}

uint8_t CellChar(int row, int col) { return Memory[Offset(row, col)]; }
uint8_t CellAttr(int row, int col) { return Memory[Offset(row, col) + 1]; }

void SetCell(int row, int col, uint8_t ch, uint8_t attr) {
  DropCarried(CellIndex(row, col));
  Memory[Offset(row, col)] = ch;
  Memory[Offset(row, col) + 1] = attr;
}

void SetCursorPosition(int row, int col) {
  CurRow = std::clamp(row, 1, Rows);
  CurCol = std::clamp(col, 1, Cols);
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
// Only bit 5 of the start line changes, so showing the cursor again restores its shape.
void ShowCursor(bool on) { ShapeStart = uint8_t(on ? ShapeStart & ~0x20 : ShapeStart | 0x20); }
int CharacterHeight() { return ClassicTall() ? 8 : 16; }

void LoadUserGlyphs(int first, int count, const uint8_t* bitmaps) {
  // Codes past 255 are skipped; Generation rises even when count is 0.
  for (int i = 0; i < count && first + i < 256; ++i) {
    std::memcpy(Glyphs[size_t(first + i)].data(), bitmaps + i * 16, 16);
    GlyphLoaded[size_t(first + i)] = true;
  }
  ++Generation;
}

void LoadStandardGlyphs() {
  // Only the flags are cleared; old bitmaps stay in Glyphs but UserGlyph no longer returns them.
  GlyphLoaded.fill(false);
  ++Generation;
}

const uint8_t* UserGlyph(uint8_t code) { return GlyphLoaded[code] ? Glyphs[code].data() : nullptr; }

int GlyphGeneration() { return Generation; }

namespace {
bool Monochrome = false;
}  // namespace

void SetMonochromeDisplay(bool on) { Monochrome = on; }

bool MonochromeDisplay() { return Monochrome; }

// The mask 77h ignores blink bit 7 and intensity bit 3, so 01h, 09h, 81h and 89h all match.
bool Underlined(uint8_t attr) { return Monochrome && (attr & 0x77) == 0x01; }
