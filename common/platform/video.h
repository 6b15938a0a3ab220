// The emulated colour text adapter: video memory, text mode, cursor and the
// character generator's user glyphs. Programs draw into video memory; the
// active backend shows it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The classic adapter's memory (the B800h segment); a larger mode gets as
// much as it needs, up to the largest mode.
constexpr int ClassicMemorySize = 32768;
constexpr int MaxTextRows = 500, MaxTextColumns = 1000;

// Foreground 0-31 (16-31 set the blink bit) and background 0-15 (8-15 set
// it too) as one attribute byte.
uint8_t AttributeOf(int foreground, int background);

// Cells are a character byte then an attribute byte, row after row from
// offset 0 (page 0, the one shown).
uint8_t* VideoMemory();

// The bytes of video memory there are for the current mode.
int VideoMemorySize();

// The 80-column text modes: 25, 43 or 50 rows. Switching keeps the cells
// that still fit, blanks the rest and drops the user glyphs and the carried
// characters.
void SetTextRows(int rows);
// A text mode of any size, for a terminal window of any size; clamped to
// 1 to MaxTextRows rows and MaxTextColumns columns.
void SetTextMode(int rows, int columns);
int TextRows();
int ScreenColumns();
// Bytes per display page as the BIOS reports it: 4096, 7168 or 8000 for
// the classic modes, the mode's cells otherwise.
int PageLength();

uint8_t CellChar(int row, int col);  // 1-based
uint8_t CellAttr(int row, int col);
void SetCell(int row, int col, uint8_t ch, uint8_t attr);  // drops what the cell carried

// Beside video memory a cell may carry a Unicode character code page 437
// lacks, with up to three combining marks; its byte then holds a stand-in
// for programs that read cells back, and the terminal is sent the
// character. A wide character fills a lead cell and the tail cell after it.
// Any plain write of a cell's byte drops what it carried, and a write over
// either half of a wide pair leaves the other half a blank.
enum class CellKind : uint8_t { Byte, Single, WideLead, WideTail };
constexpr int CellMarks = 3;
struct CarriedChar {
  CellKind kind = CellKind::Byte;
  std::array<char32_t, CellMarks + 1> text{};  // the character, then its marks; 0 ends them
  bool operator==(const CarriedChar&) const = default;
};
// By cell index (the byte's offset in video memory / 2). What a cell carries
// is kept only while its byte is the one it had when the character came.
CarriedChar CarriedAt(size_t cell);
// Records the character over the cell's current byte (the stand-in).
void SetCarried(size_t cell, const CarriedChar& carried);
// The cell's byte is being written plainly.
void DropCarried(size_t cell);
size_t CellIndex(int row, int col);
// Writes a character code page 437 lacks, of width 1 or 2, with the
// stand-in byte; a wide one also fills the next cell.
void PutCarriedChar(int row, int col, char32_t c, int width, uint8_t attr);
// A zero-width character joins the cell (the lead, for a wide pair's tail),
// which then carries its character and the marks; a fourth mark is dropped.
void JoinMark(int row, int col, char32_t mark);
// Moves whole rows of video memory, carried characters with them.
void MoveRows(int toRow, int fromRow, int count);

// Hardware cursor, 1-based; the shape is the BIOS's start and end scan lines
// (bit 5 of the start hides it).
void SetCursorPosition(int row, int col);
int CursorRow();
int CursorCol();
void SetCursorShape(uint8_t start, uint8_t end);
uint8_t CursorStart();
uint8_t CursorEnd();
bool CursorVisible();
// Shows or hides the cursor, its shape kept.
void ShowCursor(bool on);
// Scan lines per character cell: 8 in the classic tall modes, else 16.
int CharacterHeight();

// User glyphs: 16 bytes (rows of 8 pixels) per character, loaded over the
// built-in set from `first` on; LoadStandardGlyphs undoes every one.
void LoadUserGlyphs(int first, int count, const uint8_t* bitmaps);
void LoadStandardGlyphs();
// The loaded bitmap of a character, or nullptr for a built-in one.
const uint8_t* UserGlyph(uint8_t code);
// Bumped on every change of the glyph table, so a backend knows to redraw.
int GlyphGeneration();

// A monochrome display underlines a blue foreground on black (attribute
// 01h, bright 09h) and shows it white; a colour one shows blue.
void SetMonochromeDisplay(bool on);
bool MonochromeDisplay();
bool Underlined(uint8_t attr);
