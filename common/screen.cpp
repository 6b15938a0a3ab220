/*
 * Puts characters and attributes straight into the emulated adapter's video memory and answers the
 * video and cursor queries from the emulated state. Each cell is a character byte followed by an
 * attribute byte, and a page starts at its number times PageLength(). A character with no code
 * page 437 byte, or one two cells wide, is carried beside its cell. Any store to a cell's
 * character byte drops that carried character. SaveRect and RestoreRect keep carried characters as
 * records after the cells' bytes, so a saved rectangle comes back whole.
 */
#include "screen.h"

#include <algorithm>
#include <utility>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/video.h"
#include "text_columns.h"

namespace {

// Stores that would fall outside video memory are dropped, as they would
// have gone to no memory on the card.
void Store(size_t offset, uint8_t value) {
  if (offset >= size_t(VideoMemorySize())) return;
  // Only the even byte of a cell is its character, so writing an attribute leaves the cell's
  // carried character in place.
  if (offset % 2 == 0) DropCarried(offset / 2);
  VideoMemory()[offset] = value;
}

// Reads outside video memory give 0, matching the dropped stores.
uint8_t Load(size_t offset) { return offset < size_t(VideoMemorySize()) ? VideoMemory()[offset] : 0; }

// A negative page is taken as page 0.
size_t PageBase(int page) { return size_t(std::max(page, 0) * PageLength()); }

// With 80 columns, row 2, column 3 is cell 82, so byte 164 past the page's base.
size_t CellOffset(int row, int col, int page) {
  return PageBase(page) + size_t(((row - 1) * ScreenColumns() + col - 1) * 2);
}

// Must equal what AppendRecord writes: two bytes of place, low byte first, one byte of kind, and
// four bytes for each of the text's CellMarks + 1 code points.
constexpr size_t RecordSize = 2 + 1 + 4 * (CellMarks + 1);

void AppendRecord(std::vector<uint8_t>& out, size_t place, const CarriedChar& carried) {
  out.push_back(uint8_t(place));
  out.push_back(uint8_t(place >> 8));
  out.push_back(uint8_t(carried.kind));
  for (char32_t c : carried.text) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(c >> shift));
  }
}

std::pair<size_t, CarriedChar> ReadRecord(const std::vector<uint8_t>& in, size_t at) {
  size_t place = in[at] | size_t(in[at + 1]) << 8;
  CarriedChar carried{CellKind(in[at + 2]), {}};
  at += 3;
  for (char32_t& c : carried.text) {
    for (int shift = 0; shift < 32; shift += 8) c |= char32_t(in[at++]) << shift;
  }
  return {place, carried};
}

void PutNarrow(int row, int col, const ScreenChar& ch, uint8_t attr) {
  // A byte that started no character goes in as itself. Any other code point goes in through its
  // code page 437 byte, and one with none is carried one cell wide.
  int code = ch.byte ? int(ch.code) : Cp437FromUnicode(ch.code);
  if (code >= 0) {
    SetCell(row, col, uint8_t(code), attr);
    return;
  }
  PutCarriedChar(row, col, ch.code, 1, attr);
}

}  // namespace

void PutUtf8(const std::string& text, int row, int col, uint8_t attr, int lastCol) {
  // Rows outside 1 to TextRows() get nothing.
  if (row < 1 || row > TextRows()) return;
  lastCol = std::min(lastCol, ScreenColumns());
  int first = std::max(col, 1);
  for (size_t at = 0; at < text.size();) {
    ScreenChar ch = ScreenCharAt(text, at);
    at += ch.length;
    // A mark joins the cell before only after a character has gone in past the first column, so
    // marks before any character are dropped.
    if (ch.width == 0) {
      if (col > first) JoinMark(row, col - 1, ch.code);
      continue;
    }
    // With lastCol 80, a wide character at column 80 would end at 81, so column 80 is blanked and
    // the rest of the text dropped.
    if (col + ch.width - 1 > lastCol) {
      if (col <= lastCol) SetCell(row, col, ' ', attr);  // half a wide character is none
      return;
    }
    // Characters left of column 1 are skipped but still move col, so the text stays aligned as if
    // the screen went further left.
    if (col >= 1 && ch.width == 2) PutCarriedChar(row, col, ch.code, 2, attr);
    else if (col >= 1) PutNarrow(row, col, ch, attr);
    col += ch.width;
  }
}

void ConsolePrintText(const std::string& text) {
  if (!ReadsAsUtf8(text)) {
    ConsolePrint(text);
    return;
  }
  int row = CursorRow(), col = CursorCol();
  PutUtf8(text, row, col, uint8_t(ConsoleAttr()));
  // The cursor moves past the text, never beyond the last column.
  ConsoleLocate(row, std::min(ScreenColumns(), col + Utf8Columns(text)));
}

uint8_t MakeAttr(int foreground, int background) { return AttributeOf(foreground, background); }

void MakeAttrTo(int foreground, int background, uint8_t& attr) {
  attr = MakeAttr(foreground, background);
}

void SplitAttr(int& foreground, int& background, uint8_t attr) {
  // For attribute 0x9E: foreground 14, plus 16 for the set bit 7, gives 30, and background 9 & 7
  // gives 1.
  foreground = (attr & 15) + ((attr & 0x80) ? 16 : 0);
  background = (attr >> 4) & 7;
}

void PutChars(const std::string& text, int row, int col, int page, bool) {
  size_t at = CellOffset(row, col, page);
  // Only character bytes are written, so the cells keep their attributes.
  for (char c : text) {
    Store(at, static_cast<uint8_t>(c));
    at += 2;
  }
}

void PutText(const std::string& text, int row, int col, uint8_t attr, int page, bool) {
  size_t at = CellOffset(row, col, page);
  for (char c : text) {
    Store(at, static_cast<uint8_t>(c));
    Store(at + 1, attr);
    at += 2;
  }
}

void FillAttr(int row1, int col1, int row2, int col2, uint8_t attr, int page, bool) {
  // A page counts 4096 cells here whatever the mode.
  for (int r = row1; r <= row2; ++r) {
    // The odd byte of each cell is its attribute.
    size_t at = (size_t(std::max(page, 0)) * 4096 + size_t((r - 1) * ScreenColumns() + col1 - 1)) * 2 + 1;
    for (int c = col1; c <= col2; ++c, at += 2) Store(at, attr);
  }
}

void RectCells(int row1, int col1, int row2, int col2, int& count) {
  count = (row2 - row1 + 1) * (col2 - col1 + 1);
}

// The buffer holds the cells' bytes, then a record per cell that carries a
// character: its place among the rect's cells, its kind and its text.
void SaveRect(std::vector<uint8_t>& buffer, int row1, int col1, int row2, int col2, int page,
              bool) {
  buffer.clear();
  std::vector<uint8_t> records;
  size_t place = 0;
  for (int r = row1; r <= row2; ++r) {
    size_t at = CellOffset(r, col1, page);
    for (int c = col1; c <= col2; ++c, at += 2, ++place) {
      buffer.push_back(Load(at));
      buffer.push_back(Load(at + 1));
      CarriedChar carried = CarriedAt(at / 2);
      // Only cells with a carried character get a record; place counts the rect's cells row by row
      // from 0.
      if (carried.kind != CellKind::Byte) AppendRecord(records, place, carried);
    }
  }
  buffer.insert(buffer.end(), records.begin(), records.end());
}

void RestoreRect(const std::vector<uint8_t>& buffer, int row1, int col1, int row2, int col2,
                 int page, bool) {
  size_t from = 0;
  std::vector<size_t> cells;
  for (int r = row1; r <= row2; ++r) {
    size_t at = CellOffset(r, col1, page);
    for (int c = col1; c <= col2; ++c, at += 2) {
      cells.push_back(at / 2);
      // A buffer shorter than the rect leaves the remaining cells untouched.
      if (from + 1 >= buffer.size()) continue;
      Store(at, buffer[from]);
      Store(at + 1, buffer[from + 1]);
      from += 2;
    }
  }
  // The records go in after every cell byte, because storing a character byte drops the cell's
  // carried character. Records naming a place outside the rect, or a kind past WideTail, are
  // skipped.
  for (; from + RecordSize <= buffer.size(); from += RecordSize) {
    auto [place, carried] = ReadRecord(buffer, from);
    if (place < cells.size() && carried.kind <= CellKind::WideTail) SetCarried(cells[place], carried);
  }
}

void ClearToEndOfLine() {
  int row = CursorRow(), col = CursorCol();
  // The blanks take the attribute of the cell under the cursor.
  uint8_t attr = CellAttr(row, col);
  for (int c = col; c <= ScreenColumns(); ++c) SetCell(row, c, ' ', attr);
}

void GetVideoMode(int& mode, int& columns, int& page) {
  mode = 3;  // 80-column colour text
  columns = ScreenColumns();
  page = 0;
}

int ScreenRows() {
  // A 4000-byte page at 80 columns gives 25 rows, and an 8000-byte page gives 50, reported as 49.
  int rows = PageLength() / 2 / ScreenColumns();
  return rows >= 26 ? rows - 1 : rows;
}

bool IsColorAdapter() { return true; }

// The tall modes are offered only where the terminal can show them.
bool HasEga() { return Backend().rows() >= 43; }
bool IsVgaBios() { return Backend().rows() >= 50; }

int VisibleRows() { return std::clamp(Backend().rows(), 1, TextRows()); }
int VisibleColumns() { return std::clamp(Backend().columns(), 1, ScreenColumns()); }

void GetCursorShape(int& visible, int& start, int& end, int& cellHeightLess1) {
  // Bit 0x20 of the start register hides the cursor, and its low five bits are the start scan
  // line.
  visible = (CursorStart() & 0x20) ? 0 : 1;
  start = CursorStart() & 0x1F;
  end = CursorEnd();
  // The reported cell height is never below the end scan line.
  cellHeightLess1 = std::max(CharacterHeight() - 1, end);
}
