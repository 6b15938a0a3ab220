/*
 * Keeps the marked lines as State.MarkTop to State.MarkBottom, where 0 means none. The first mark
 * sets both ends, and a later one moves one end, swapping so top never passes bottom.
 */
#include <algorithm>
#include <utility>

#include "commands.h"
#include "viewer_state.h"
#include "wrapped_page.h"

namespace {

// One end moves; the marks stay in order.
void MarkEnd(int line, bool top) {
  if (State.MarkTop == 0) {
    State.MarkTop = State.MarkBottom = line;
    return;
  }
  (top ? State.MarkTop : State.MarkBottom) = line;
  if (State.MarkTop > State.MarkBottom) std::swap(State.MarkTop, State.MarkBottom);
}

}  // namespace

void MarkTopLine() { MarkEnd(State.TopLine, true); }

// The bottom row may lie past the lines found, so the mark stops at State.LineCt.
void MarkBottomLine() { MarkEnd(std::min(BottomLineShown(), State.LineCt), false); }

void UnmarkAll() { State.MarkTop = State.MarkBottom = 0; }
