// Painting a frame's rows: the changed cells with the shortest moves and
// colour changes, or a row cleared first where that sends less.
#pragma once

#include <string>

#include "platform/terminal_render.h"

// The terminal as it is believed to be, and the bytes that change it.
struct Painter {
  RenderState& s;
  std::string& out;
  bool blankSpace = true;  // a space shows nothing (no user glyph over it)

  RenderCell& Shown(int r, int c) { return s.shown[size_t(r * s.columns + c)]; }
  bool Blank(const RenderCell& cell) const;
  // A blank shows its background only (and blink, which some terminals
  // show as a bright background), so its foreground need not match.
  bool Alike(const RenderCell& a, const RenderCell& b) const;
  // Only what differs from the attribute the terminal draws in now.
  void SetSgr(uint8_t attr);
  // The attribute the cell is drawn in: the one in use, where it looks the same.
  uint8_t SgrFor(const RenderCell& cell);
  // Bytes SgrFor would send for the cell with the terminal in `sgr`.
  size_t SgrCost(int sgr, const RenderCell& cell) const;
  // With the next cell to draw, a move that restores the saved place may
  // change the attribute too, where that sends less in all; returns the
  // bytes of the move by position alone.
  size_t MoveTo(int r, int c, const RenderCell* next = nullptr);
  void Put(int r, int c, const RenderCell& cell);
  void EraseToEnd(int r, int c, uint8_t attr);
};

const RenderCell* RowOf(const Frame& f, int r);
// Paints the row's cells that do not look as the frame wants them.
void PaintRow(Painter& p, const Frame& f, int r);
// Some terminals draw the cursor in the colour of the text under it, so
// a blank there gets its own foreground too.
void PaintUnderCursor(Painter& p, const Frame& f);
void PlaceCursor(Painter& p, const Frame& f);
