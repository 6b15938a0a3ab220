// Screen columns of text: a UTF-8 text that holds a character beyond ASCII
// counts its characters' widths; any other text is one column a byte, as
// the PC character set shows it.
#pragma once

#include <string>

bool ReadsAsUtf8(const std::string& text);
// Columns one character takes: 2 wide, 0 a combining mark.
int CharCells(char32_t c);
// Columns of a text without tabs.
int TextColumns(const std::string& text);
// The longest start of a text within both a byte and a column limit that
// ends at a character boundary.
std::string CutToColumns(const std::string& text, size_t maxBytes, int maxColumns);
