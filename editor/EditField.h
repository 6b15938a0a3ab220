#pragma once

#include <string>

// An entry field of `width` cells at (row, col): editing keys, Ins for
// insert mode, Enter takes the text (trailing blanks dropped), Esc keeps
// the default.
std::string EditField(int row, int col, const std::string& defaultText, int width, int fore, int back);
