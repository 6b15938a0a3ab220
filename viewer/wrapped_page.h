// The page with long lines wrapped (Alt-W, /WRAP): its rows drawn from the
// top line's row State.TopRow on, and the keys that move it by screen rows.
#pragma once

#include <cstdint>

#include "document_line.h"

// The page's rows from the top line on; the window holds the bytes around it.
void ShowWrappedLines(int top, const PageWindow& window);
// The movement keys while wrapped: up and down by rows, sideways nothing;
// false when the code is not one.
bool MoveByRows(int code);
// Chopped, wrapped at the width, wrapped at blanks, and round again; the
// top row keeps the text it shows where it can.
void CycleWrap();
// A search hit at a screen column of a line goes on its row, with the
// usual rows above it.
void PlaceHitRow(int line, int64_t column);
// The line of the page's last row, also where that lies past the
// document's end.
int BottomLineShown();
