// Where option messages, usage texts and the code table go: the screen, or
// standard output when that is not a terminal (so `prog /? | less` works).
#pragma once

#include <string>

void OptionPrintLine(const std::string& line);
void OptionPrint(const std::string& text);
// A row of any bytes shown as their glyphs: straight into screen memory
// (codes such as 7 and 13 show instead of acting), or as UTF-8 text.
void OptionGlyphRow(int row, const std::string& bytes);
// A line typed in answer: at the cursor on the screen, or from standard
// input when output is not a terminal.
std::string OptionReadLine();
