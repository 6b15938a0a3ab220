// The fewest bytes that move the terminal's cursor, given what is known of
// where it is and of the scroll region (which some moves cannot leave).
#pragma once

#include <string>

struct RenderState;

// From where the state says the cursor is to (row, col), 0-based; the
// state is not changed.
std::string CursorMove(const RenderState& state, int row, int col);
// The same from (fromRow, fromCol) instead, in the state's scroll region.
std::string CursorMoveFrom(const RenderState& state, int fromRow, int fromCol, int row, int col);
