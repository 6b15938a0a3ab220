#include "platform/terminal_render.h"

#include <algorithm>

#include "platform/backend.h"
#include "platform/terminal_cells.h"
#include "platform/terminal_paint.h"
#include "platform/terminal_scroll.h"
#include "platform/video.h"

namespace {

std::string CursorTo(int row) { return "\x1b[" + std::to_string(row + 1) + "H"; }

// With a scroll, the rows outside its region may go first, so that the
// attribute the last frame ended in is used before the scroll's.
void PaintFrame(Painter& p, const Frame& f, const Scroll* sc, bool outsideFirst) {
  if (sc && outsideFirst) {
    for (int r = 0; r < f.rows; ++r) {
      if (r < sc->top || r > sc->bottom) PaintRow(p, f, r);
    }
  }
  if (sc) ApplyScroll(p, f, *sc);
  for (int r = 0; r < f.rows; ++r) PaintRow(p, f, r);
  PaintUnderCursor(p, f);
  PlaceCursor(p, f);
}

void Clear(Painter& p, const Frame& frame) {
  RenderState& state = p.s;
  state.rows = frame.rows;
  state.columns = frame.columns;
  state.shown.assign(size_t(frame.rows * frame.columns), RenderCell{});
  state.sgr = -1;
  p.SetSgr(0x07);
  // The region must be reset anyway: it is set at once to the rows
  // between the first and the last, where these programs scroll text.
  bool inner = frame.rows >= 4;
  state.regionTop = inner ? 1 : 0;
  state.regionBottom = frame.rows - (inner ? 2 : 1);
  p.out += inner ? "\x1b[2;" + std::to_string(frame.rows - 1) + "r\x1b[2J" : "\x1b[r\x1b[2J";
  state.cursorRow = state.cursorCol = 0;
  state.cursorShown = -1;
  state.savedRow = state.savedCol = state.savedSgr = -1;
  state.fresh = false;
}

}  // namespace

std::string LeavingSequence(const RenderState& state, int terminalRows) {
  if (state.shown.empty()) return "";
  int below = state.rows;
  auto rowEmpty = [&](int r) {
    auto row = state.shown.begin() + r * state.columns;
    return std::all_of(row, row + state.columns, IsBlank);
  };
  while (below > 0 && rowEmpty(below - 1)) --below;
  // Blank rows below the text, in whatever colours, are the shell's now.
  std::string out = "\x1b[0m\x1b[r";  // the region's reset homes the cursor
  if (below < terminalRows) return out + CursorTo(below) + "\x1b[J";
  return out + CursorTo(terminalRows - 1) + "\n";
}

std::string SgrParameters(uint8_t attr, bool trueColor) {
  std::string sgr = (attr & 0x80) ? "5;" : "25;";
  return sgr + Colour(false, attr & 15, trueColor) + ";" + Colour(true, (attr >> 4) & 7, trueColor);
}

Frame CaptureFrame(int terminalRows, int terminalColumns) {
  Frame f;
  f.rows = std::max(1, std::min(terminalRows, TextRows()));
  f.columns = std::max(1, std::min(terminalColumns, ScreenColumns()));
  f.cells.resize(size_t(f.rows * f.columns));
  for (int textRow = 1; textRow <= TextRows(); ++textRow) {
    int r = TerminalRowOfTextRow(textRow, f.rows) - 1;
    if (r < 0) continue;
    for (int c = 0; c < f.columns; ++c) {
      RenderCell cell{CellChar(textRow, c + 1), CellAttr(textRow, c + 1), CarriedAt(CellIndex(textRow, c + 1))};
      if (cell.carried.kind != CellKind::Byte) cell.ch = 0;
      // A wide character shows in one colour: its lead's.
      if (cell.carried.kind == CellKind::WideTail) cell.attr = CellAttr(textRow, c);
      // The terminal's edge cuts a wide character: a blank shows instead.
      if (cell.carried.kind == CellKind::WideLead && c + 1 == f.columns) cell = {' ', cell.attr, {}};
      if (cell.ch == 0 && cell.carried.kind == CellKind::Byte && !UserGlyph(0)) cell.ch = ' ';  // both show as blank
      f.cells[size_t(r * f.columns + c)] = cell;
    }
  }
  f.cursorRow = TerminalRowOfTextRow(CursorRow(), f.rows) - 1;
  f.cursorCol = CursorCol() - 1;
  f.cursorVisible = CursorVisible();
  return f;
}

void RenderFrame(RenderState& state, const Frame& frame, std::string& out) {
  Painter p{state, out};
  if (state.fresh || state.rows != frame.rows || state.columns != frame.columns) Clear(p, frame);
  RefreshGlyphs(state);
  state.savedThisFrame = false;
  p.blankSpace = state.glyphs[' '] == " ";
  Scroll sc = BestScroll(p, frame);
  if (sc.by == 0) return PaintFrame(p, frame, nullptr, false);
  // Each way is painted on a copy of the state; the shortest is sent.
  struct Way {
    const Scroll* scroll;
    bool outsideFirst;
  };
  RenderState best = state;
  std::string bestOut;
  bool first = true;
  for (Way way : {Way{nullptr, false}, Way{&sc, false}, Way{&sc, true}}) {
    RenderState trial = state;
    std::string bytes;
    Painter tp{trial, bytes, p.blankSpace};
    PaintFrame(tp, frame, way.scroll, way.outsideFirst);
    if (first || bytes.size() < bestOut.size()) {
      best = std::move(trial);
      bestOut = std::move(bytes);
      first = false;
    }
  }
  state = std::move(best);
  out += bestOut;
}
