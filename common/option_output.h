// Where option messages, usage texts and the code table go: the screen, or,
// when standard output is not a terminal (so `prog /? | less` works and a
// document copied out stays whole), standard error for what the options
// caused and standard output for what the user asked for.
#pragma once

#include <string>

// Notices, debug lines, a usage text after a fault.
void OptionPrintLine(const std::string& line);
void OptionPrint(const std::string& text);
// What was asked for: the usage text for /?, the code table.
void AnswerPrintLine(const std::string& line);
// A row of any bytes shown as their glyphs, asked for: straight into screen
// memory (codes such as 7 and 13 show instead of acting), or as UTF-8 text.
void OptionGlyphRow(int row, const std::string& bytes);
// A line typed in answer: at the cursor on the screen, or from standard
// input when output is not a terminal.
std::string OptionReadLine();
