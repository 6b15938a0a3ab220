// A menu of items in a framed window: the user picks one with the keys or
// the mouse, and the screen under the window is put back as it was.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// items[0] is item 1. choice is the picked item's number (from 1), or 0
// when the user cancelled. The window's inner rows are top..bottom, moved
// (and on a short terminal shortened) to stay within the rows in view; its
// width follows from the longest item.
void BOXMENU(bool mousePresent, const std::vector<std::string>& items, int top, int left, int bottom, int style,
             uint8_t boxAttr, uint8_t itemAttr, uint8_t selectedAttr, int titleForeground,
             const std::string& title, int grow, int shadow, int& choice);
