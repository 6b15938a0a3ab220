// The terminal's own scrolling for a block of rows that only moved: found
// by estimate, sent as line feeds, reverse index or lines deleted or
// inserted within a scroll region.
#pragma once

#include "platform/terminal_paint.h"

struct Scroll {
  int top = 0, bottom = 0, by = 0;  // region rows; by > 0 moves text up, 0: none
  int gain = 0;
};

// The block of rows that only moved whose scrolling saves the most, by
// estimate; by stays 0 when none saves anything.
Scroll BestScroll(const Painter& p, const Frame& f);
// Scrolls the region; the rows that scroll in are blank in the colours
// the first of them needs.
void ApplyScroll(Painter& p, const Frame& f, const Scroll& sc);
