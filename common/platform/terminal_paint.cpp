#include "platform/terminal_paint.h"

#include <algorithm>
#include <vector>

#include "platform/terminal_cells.h"
#include "platform/terminal_cursor.h"

namespace {

// A move this long to a cell marks it as worth saving (once a frame).
constexpr size_t FarMove = 6;

void Save(Painter& p, int r, int c) {
  RenderState& s = p.s;
  p.out += "\x1b" "7";
  s.savedRow = r;
  s.savedCol = c;
  s.savedSgr = s.sgr;
  s.savedThisFrame = true;
}

// Writing over half of a wide character blanks its other half.
void Overwrite(Painter& p, int r, int c, int width) {
  if (p.Shown(r, c).carried.kind == CellKind::WideTail && c > 0) p.Shown(r, c - 1) = UnknownCell;
  int end = c + width - 1;
  if (p.Shown(r, end).carried.kind == CellKind::WideLead && end + 1 < p.s.columns) p.Shown(r, end + 1) = UnknownCell;
}

// Bytes that write the cells again where they are, in the attribute in
// use; -1 when one needs another.
int ResendCost(const Painter& p, const RenderCell* want, int from, int to) {
  int cost = 0;
  for (int c = from; c < to; ++c) {
    const RenderCell& cell = want[c];
    if (cell.carried.kind != CellKind::Byte) return -1;
    if (!(p.Blank(cell) ? p.Alike(cell, {' ', uint8_t(p.s.sgr)}) : cell.attr == p.s.sgr)) return -1;
    cost += int(p.s.glyphs[cell.ch].size());
  }
  return cost;
}

// Puts the character that covers column c (a wide one's lead for its
// tail); returns the column after it.
int PutAt(Painter& p, const RenderCell* want, int r, int c) {
  if (want[c].carried.kind == CellKind::WideTail) --c;
  p.Put(r, c, want[c]);
  return c + (want[c].carried.kind == CellKind::WideLead ? 2 : 1);
}

bool RowDone(Painter& p, const Frame& f, int r) {
  const RenderCell* want = RowOf(f, r);
  for (int c = 0; c < f.columns; ++c) {
    if (!p.Alike(want[c], p.Shown(r, c))) return false;
  }
  return true;
}

// Where the row's trailing run of blanks that look alike begins.
int TrailingBlanks(const Painter& p, const RenderCell* row, int columns) {
  int t = columns;
  while (t > 0 && p.Blank(row[t - 1]) && p.Alike(row[t - 1], row[columns - 1])) --t;
  return t;
}

// Unchanged cells are written again where that is cheaper than a move
// over them.
void PaintRowOnce(Painter& p, const Frame& f, int r) {
  const RenderCell* want = RowOf(f, r);
  int n = f.columns;
  int first = 0, last = n - 1;
  while (first < n && p.Alike(want[first], p.Shown(r, first))) ++first;
  if (first == n) return;
  while (p.Alike(want[last], p.Shown(r, last))) --last;
  int blanks = TrailingBlanks(p, want, n);
  bool erase = blanks <= last && last - std::max(blanks, first) >= 3;
  int end = erase ? blanks - 1 : last;
  for (int c = first; c <= end;) {
    c = PutAt(p, want, r, c);
    int next = c;
    while (next <= end && p.Alike(want[next], p.Shown(r, next))) ++next;
    if (next <= end && next > c) {
      int resend = ResendCost(p, want, c, next);
      if (resend >= 0 && resend <= int(CursorMove(p.s, r, next).size())) {
        for (int g = c; g < next;) g = PutAt(p, want, r, g);
      }
    }
    c = next;
  }
  if (erase) p.EraseToEnd(r, blanks, want[n - 1].attr);
}

// The background most of the row's changed blanks want, as an attribute
// to clear the row with first; -1 when too few to pay.
int FillAttr(const Painter& p, const Frame& f, int r) {
  const RenderCell* want = RowOf(f, r);
  int count[16] = {}, best = -1;
  for (int c = 0; c < f.columns; ++c) {
    if (!p.Blank(want[c]) || p.Alike(want[c], p.s.shown[size_t(r * p.s.columns + c)])) continue;
    int bg = want[c].attr >> 4;
    if (++count[bg] > 6 && (best < 0 || count[bg] > count[best >> 4])) best = want[c].attr;
  }
  return best;
}

// A write over half of a wide character can blank a cell outside the
// changed run; another pass paints it.
void PaintRowPasses(Painter& p, const Frame& f, int r, int fill) {
  if (fill >= 0) {
    int first = 0;
    while (p.Alike(RowOf(f, r)[first], p.Shown(r, first))) ++first;
    p.EraseToEnd(r, first, uint8_t(fill));
  }
  for (int pass = 0; pass < 3 && !RowDone(p, f, r); ++pass) PaintRowOnce(p, f, r);
}

// What painting a row may change, to try another way.
struct RowTrial {
  std::vector<RenderCell> cells;
  int sgr, cursorRow, cursorCol;
  int savedRow, savedCol, savedSgr;
  bool savedThisFrame;
};

RowTrial SaveRow(const RenderState& s, int r) {
  auto row = s.shown.begin() + r * s.columns;
  return {{row, row + s.columns}, s.sgr, s.cursorRow, s.cursorCol, s.savedRow, s.savedCol, s.savedSgr, s.savedThisFrame};
}

void RestoreRow(RenderState& s, int r, const RowTrial& t) {
  std::copy(t.cells.begin(), t.cells.end(), s.shown.begin() + r * s.columns);
  s.sgr = t.sgr;
  s.cursorRow = t.cursorRow;
  s.cursorCol = t.cursorCol;
  s.savedRow = t.savedRow;
  s.savedCol = t.savedCol;
  s.savedSgr = t.savedSgr;
  s.savedThisFrame = t.savedThisFrame;
}

}  // namespace

bool Painter::Blank(const RenderCell& cell) const { return blankSpace && IsBlank(cell); }

bool Painter::Alike(const RenderCell& a, const RenderCell& b) const {
  if (Blank(a) && Blank(b)) return ((a.attr ^ b.attr) & 0xF0) == 0;
  return a == b;
}

void Painter::SetSgr(uint8_t attr) {
  if (s.sgr == attr) return;
  out += SgrChange(s.sgr, attr, s.trueColor);
  s.sgr = attr;
}

uint8_t Painter::SgrFor(const RenderCell& cell) {
  if (!(Blank(cell) && s.sgr >= 0 && Alike(cell, {' ', uint8_t(s.sgr)}))) SetSgr(cell.attr);
  return uint8_t(s.sgr);
}

size_t Painter::SgrCost(int sgr, const RenderCell& cell) const {
  if (sgr == cell.attr || (Blank(cell) && sgr >= 0 && Alike(cell, {' ', uint8_t(sgr)}))) return 0;
  return SgrChange(sgr, cell.attr, s.trueColor).size();
}

size_t Painter::MoveTo(int r, int c, const RenderCell* next) {
  std::string move = CursorMove(s, r, c);
  size_t plain = move.size();
  if (s.savedRow >= 0 && !move.empty()) {
    std::string back = "\x1b" "8" + CursorMoveFrom(s, s.savedRow, s.savedCol, r, c);
    bool sameSgr = s.savedSgr == s.sgr;
    if (next ? back.size() + SgrCost(s.savedSgr, *next) < plain + SgrCost(s.sgr, *next)
             : sameSgr && back.size() < plain) {
      move = back;
      s.sgr = s.savedSgr;
    }
  }
  out += move;
  s.cursorRow = r;
  s.cursorCol = c;
  return plain;
}

void Painter::Put(int r, int c, const RenderCell& cell) {
  int width = cell.carried.kind == CellKind::WideLead ? 2 : 1;
  size_t far = MoveTo(r, c, &cell);
  uint8_t attr = SgrFor(cell);
  if (far >= FarMove && !s.savedThisFrame && (s.savedRow != r || s.savedCol != c)) Save(*this, r, c);
  Overwrite(*this, r, c, width);
  out += cell.carried.kind == CellKind::Byte ? s.glyphs[cell.ch] : CarriedText(cell.carried);
  Shown(r, c) = cell;
  Shown(r, c).attr = attr;
  if (width == 2) Shown(r, c + 1) = {0, cell.attr, {CellKind::WideTail, {}}};
  // With line wrap off the cursor sticks at the right edge; where
  // terminals may disagree on a width, the next write places itself.
  bool sure = width == 1 || SettledWide(cell.carried.text[0]);
  s.cursorCol = c + width < s.columns && sure ? c + width : -1;
}

void Painter::EraseToEnd(int r, int c, uint8_t attr) {
  MoveTo(r, c);
  attr = SgrFor({' ', attr});
  Overwrite(*this, r, c, 1);
  out += "\x1b[K";
  for (int x = c; x < s.columns; ++x) Shown(r, x) = {' ', attr};
}

const RenderCell* RowOf(const Frame& f, int r) { return &f.cells[size_t(r * f.columns)]; }

// Cell by cell, or first cleared in the colour most of its blanks want:
// whichever sends less.
void PaintRow(Painter& p, const Frame& f, int r) {
  if (RowDone(p, f, r)) return;
  int fill = FillAttr(p, f, r);
  if (fill < 0) return PaintRowPasses(p, f, r, -1);
  RowTrial before = SaveRow(p.s, r);
  std::string plain, filled;
  Painter tryPlain{p.s, plain, p.blankSpace};
  PaintRowPasses(tryPlain, f, r, -1);
  RowTrial afterPlain = SaveRow(p.s, r);
  RestoreRow(p.s, r, before);
  Painter tryFill{p.s, filled, p.blankSpace};
  PaintRowPasses(tryFill, f, r, fill);
  if (filled.size() < plain.size()) {
    p.out += filled;
    return;
  }
  RestoreRow(p.s, r, afterPlain);
  p.out += plain;
}

void PaintUnderCursor(Painter& p, const Frame& f) {
  if (!f.cursorVisible || f.cursorRow < 0) return;
  int r = f.cursorRow, c = std::min(f.cursorCol, f.columns - 1);
  const RenderCell& want = RowOf(f, r)[c];
  if (!p.Blank(want) || p.Shown(r, c) == want) return;
  p.SetSgr(want.attr);
  p.Put(r, c, want);
}

void PlaceCursor(Painter& p, const Frame& f) {
  RenderState& s = p.s;
  bool visible = f.cursorVisible && f.cursorRow >= 0;
  if (f.cursorRow >= 0 && (visible || f.last)) p.MoveTo(f.cursorRow, std::min(f.cursorCol, f.columns - 1));
  if (s.cursorShown != int(visible)) p.out += visible ? "\x1b[?25h" : "\x1b[?25l";
  s.cursorShown = visible;
}

