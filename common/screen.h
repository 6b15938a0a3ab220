// Colour attributes and direct writes into text-mode video memory.
// Rows and columns count from 1. The fast flag chose between waiting for
// the display's retrace before each store (old CGA cards) and not; the
// emulated adapter never needs the wait, so both behave alike.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

uint8_t MakeAttr(int foreground, int background);
void MakeAttrTo(int foreground, int background, uint8_t& attr);
// Foreground 16-31 when the blink bit is set; background 0-7.
void SplitAttr(int& foreground, int& background, uint8_t attr);

void PutChars(const std::string& text, int row, int col, int page, bool fast);
void PutText(const std::string& text, int row, int col, uint8_t attr, int page, bool fast);
// UTF-8 text from a column of a row, up to lastCol: a character per cell, a
// wide one over two, combining marks joining the cell before. Characters
// code page 437 has go into video memory as its bytes, others are carried
// beside their cells (see video.h); ASCII controls and bytes that start no
// character show as their PC glyphs. A wide character that lastCol would
// cut leaves a blank.
void PutUtf8(const std::string& text, int row, int col, uint8_t attr, int lastCol = 1 << 30);
// Prints at the console's cursor in its colours: text that reads as UTF-8
// decoded (cut at the row's end), any other as ConsolePrint prints it.
void ConsolePrintText(const std::string& text);
void FillAttr(int row1, int col1, int row2, int col2, uint8_t attr, int page, bool fast);
void RectCells(int row1, int col1, int row2, int col2, int& count);
// Two bytes (character, attribute) per cell, row after row.
void SaveRect(std::vector<uint8_t>& buffer, int row1, int col1, int row2, int col2, int page,
              bool fast);
void RestoreRect(const std::vector<uint8_t>& buffer, int row1, int col1, int row2, int col2,
                 int page, bool fast);
void ClearToEndOfLine();

void GetVideoMode(int& mode, int& columns, int& page);
int ScreenRows();
bool IsColorAdapter();
bool HasEga();
bool IsVgaBios();
// How much of the text screen the terminal shows: a shorter terminal shows
// rows 1 to VisibleRows() - 1 and, on its last row, the mode's last row; a
// narrower one the columns 1 to VisibleColumns().
int VisibleRows();
int VisibleColumns();
void GetCursorShape(int& visible, int& start, int& end, int& cellHeightLess1);
