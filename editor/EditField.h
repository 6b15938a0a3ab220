#pragma once

#include <functional>
#include <string>

// Asked before the field is shown again: may move it, and redraw what goes
// with it, to follow the terminal's size.
using FieldFollow = std::function<void(int& row, int& col)>;

// An entry field of `width` cells at (row, col): editing keys, Ins for
// insert mode, Enter takes the text (trailing blanks dropped), Esc keeps
// the default.
std::string EditField(int row, int col, const std::string& defaultText, int width, int fore, int back,
                      const FieldFollow& follow = nullptr);
