// The top row's key bar at any width: the keyboard's, or the mouse's, whose
// buttons a click on the row stands for. A narrower row drops the buttons
// that do not fit, from the right; a wider one is filled out.
#pragma once

#include <string>

std::string KeyBarFor(bool mouse, int width);
// The command a left click at a column of the mouse bar, as drawn in the
// current mode, stands for (0: none).
int MouseBarCode(int column);
