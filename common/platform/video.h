// The emulated colour text adapter: video memory, text mode, cursor and the
// character generator's user glyphs. Programs draw into video memory; the
// active backend shows it.
#pragma once

#include <cstdint>

constexpr int ScreenColumns = 80;
constexpr int VideoMemorySize = 32768;  // the B800h segment

// Foreground 0-31 (16-31 set the blink bit) and background 0-15 (8-15 set
// it too) as one attribute byte.
uint8_t AttributeOf(int foreground, int background);

// Cells are a character byte then an attribute byte, row after row from
// offset 0 (page 0, the one shown).
uint8_t* VideoMemory();

// The 80-column text modes: 25, 43 or 50 rows. Switching keeps the rows
// that still fit, blanks the rest and drops the user glyphs.
void SetTextRows(int rows);
int TextRows();
// Bytes per display page as the BIOS reports it: 4096, 7168 or 8000.
int PageLength();

uint8_t CellChar(int row, int col);  // 1-based
uint8_t CellAttr(int row, int col);
void SetCell(int row, int col, uint8_t ch, uint8_t attr);

// Hardware cursor, 1-based; the shape is the BIOS's start and end scan lines
// (bit 5 of the start hides it).
void SetCursorPosition(int row, int col);
int CursorRow();
int CursorCol();
void SetCursorShape(uint8_t start, uint8_t end);
uint8_t CursorStart();
uint8_t CursorEnd();
bool CursorVisible();
// Scan lines per character cell: 16 in 25-row mode, 8 in the tall modes.
int CharacterHeight();

// User glyphs: 16 bytes (rows of 8 pixels) per character, loaded over the
// built-in set from `first` on; LoadStandardGlyphs undoes every one.
void LoadUserGlyphs(int first, int count, const uint8_t* bitmaps);
void LoadStandardGlyphs();
// The loaded bitmap of a character, or nullptr for a built-in one.
const uint8_t* UserGlyph(uint8_t code);
// Bumped on every change of the glyph table, so a backend knows to redraw.
int GlyphGeneration();
