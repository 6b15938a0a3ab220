#include "platform/terminal_render.h"

#include <algorithm>

#include "platform/backend.h"
#include "platform/char_width.h"
#include "platform/cp437.h"
#include "platform/terminal_cursor.h"
#include "platform/utf8.h"
#include "platform/video.h"

namespace {

constexpr int AnsiOfVga[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr uint32_t VgaRgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                 0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
// What the terminal shows where it blanked half of a wide character: equal
// to no cell a frame can want, so it is painted again.
const RenderCell Unknown{0, 0, {CellKind::Single, {0x110000}}};

std::string Rgb(int base, int colour) {
  uint32_t rgb = VgaRgb[colour];
  return std::to_string(base) + ";2;" + std::to_string(rgb >> 16) + ";" +
         std::to_string((rgb >> 8) & 0xFF) + ";" + std::to_string(rgb & 0xFF);
}

std::string Colour(bool background, int colour, bool trueColor) {
  if (trueColor) return Rgb(background ? 48 : 38, colour);
  int base = background ? 40 : (colour >= 8 ? 90 : 30);
  return std::to_string(base + AnsiOfVga[colour & 7]);
}

// The user glyph as braille dots, 2 × 4 blocks of its 8 × 16 pixels.
std::string Braille(const uint8_t* bitmap) {
  static constexpr int DotBit[2][4] = {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}};
  int dots = 0;
  for (int dx = 0; dx < 2; ++dx) {
    for (int dy = 0; dy < 4; ++dy) {
      int lit = 0;
      for (int y = dy * 4; y < dy * 4 + 4; ++y) {
        for (int x = dx * 4; x < dx * 4 + 4; ++x) lit += (bitmap[y] >> (7 - x)) & 1;
      }
      if (lit >= 4) dots |= DotBit[dx][dy];
    }
  }
  char32_t c = 0x2800 + char32_t(dots);
  return {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
}

void RefreshGlyphs(RenderState& s) {
  if (s.glyphGeneration == GlyphGeneration()) return;
  s.glyphGeneration = GlyphGeneration();
  for (int code = 0; code < 256; ++code) {
    const uint8_t* user = s.drawUserGlyphs ? UserGlyph(uint8_t(code)) : nullptr;
    std::string text = user ? Braille(user) : Cp437Utf8(uint8_t(code));
    std::string& old = s.glyphs[size_t(code)];
    bool redraw = !old.empty() && old != text;
    old = text;
    if (!redraw) continue;
    for (auto& cell : s.shown) {
      if (cell.ch == code && cell.carried.kind == CellKind::Byte) cell.attr ^= 0xFF;  // marks it as not what the terminal shows
    }
  }
}

// Wide characters every terminal has long drawn over two columns: Hangul,
// CJK ideographs and syllables, fullwidth forms.
bool SettledWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

// A carried character as UTF-8. Whatever was stored, nothing that could
// act as a control is sent, and the base takes the columns its cell does.
std::string CarriedText(const CarriedChar& carried) {
  int width = carried.kind == CellKind::WideLead ? 2 : 1;
  char32_t base = carried.text[0];
  if (CharWidth(base) != width) return width == 2 ? "\xEF\xBF\xBD " : "\xEF\xBF\xBD";
  std::string text = Utf8Of(base);
  for (size_t i = 1; i < carried.text.size() && carried.text[i]; ++i) {
    if (CharWidth(carried.text[i]) == 0) text += Utf8Of(carried.text[i]);
  }
  return text;
}

bool IsBlank(const RenderCell& cell) { return cell.ch == ' ' && cell.carried.kind == CellKind::Byte; }

struct Painter {
  RenderState& s;
  std::string& out;
  bool blankSpace = true;  // a space shows nothing (no user glyph over it)

  RenderCell& Shown(int r, int c) { return s.shown[size_t(r * s.columns + c)]; }

  bool Blank(const RenderCell& cell) const { return blankSpace && IsBlank(cell); }

  // A blank shows its background only (and blink, which some terminals
  // show as a bright background), so its foreground need not match.
  bool Alike(const RenderCell& a, const RenderCell& b) const {
    if (Blank(a) && Blank(b)) return ((a.attr ^ b.attr) & 0xF0) == 0;
    return a == b;
  }

  // Only what differs from the attribute the terminal draws in now.
  void SetSgr(uint8_t attr) {
    if (s.sgr == attr) return;
    std::string params;
    auto add = [&](const std::string& p) { params += (params.empty() ? "" : ";") + p; };
    int old = s.sgr < 0 ? (~attr & 0xFF) : s.sgr;
    if ((old ^ attr) & 0x80) add(attr & 0x80 ? "5" : "25");
    if ((old ^ attr) & 0x0F) add(Colour(false, attr & 15, s.trueColor));
    if ((old ^ attr) & 0x70) add(Colour(true, (attr >> 4) & 7, s.trueColor));
    out += "\x1b[" + params + "m";
    s.sgr = attr;
  }

  // The attribute the cell is drawn in: the one in use, where it looks the same.
  uint8_t SgrFor(const RenderCell& cell) {
    if (!(Blank(cell) && s.sgr >= 0 && Alike(cell, {' ', uint8_t(s.sgr)}))) SetSgr(cell.attr);
    return uint8_t(s.sgr);
  }

  void MoveTo(int r, int c) {
    out += CursorMove(s, r, c);
    s.cursorRow = r;
    s.cursorCol = c;
  }

  // Writing over half of a wide character blanks its other half.
  void Overwrite(int r, int c, int width) {
    if (Shown(r, c).carried.kind == CellKind::WideTail && c > 0) Shown(r, c - 1) = Unknown;
    int end = c + width - 1;
    if (Shown(r, end).carried.kind == CellKind::WideLead && end + 1 < s.columns) Shown(r, end + 1) = Unknown;
  }

  void Put(int r, int c, const RenderCell& cell) {
    int width = cell.carried.kind == CellKind::WideLead ? 2 : 1;
    MoveTo(r, c);
    uint8_t attr = SgrFor(cell);
    Overwrite(r, c, width);
    out += cell.carried.kind == CellKind::Byte ? s.glyphs[cell.ch] : CarriedText(cell.carried);
    Shown(r, c) = cell;
    Shown(r, c).attr = attr;
    if (width == 2) Shown(r, c + 1) = {0, cell.attr, {CellKind::WideTail, {}}};
    // With line wrap off the cursor sticks at the right edge; where
    // terminals may disagree on a width, the next write places itself.
    bool sure = width == 1 || SettledWide(cell.carried.text[0]);
    s.cursorCol = c + width < s.columns && sure ? c + width : -1;
  }

  void EraseToEnd(int r, int c, uint8_t attr) {
    MoveTo(r, c);
    attr = SgrFor({' ', attr});
    Overwrite(r, c, 1);
    out += "\x1b[K";
    for (int x = c; x < s.columns; ++x) Shown(r, x) = {' ', attr};
  }

  // Bytes that write the cells again where they are, in the attribute in
  // use; -1 when one needs another.
  int ResendCost(const RenderCell* want, int from, int to) {
    int cost = 0;
    for (int c = from; c < to; ++c) {
      const RenderCell& cell = want[c];
      if (cell.carried.kind != CellKind::Byte) return -1;
      if (!(Blank(cell) ? Alike(cell, {' ', uint8_t(s.sgr)}) : cell.attr == s.sgr)) return -1;
      cost += int(s.glyphs[cell.ch].size());
    }
    return cost;
  }
};

std::string CursorTo(int row) { return "\x1b[" + std::to_string(row + 1) + "H"; }

// Puts the character that covers column c (a wide one's lead for its
// tail); returns the column after it.
int PutAt(Painter& p, const RenderCell* want, int r, int c) {
  if (want[c].carried.kind == CellKind::WideTail) --c;
  p.Put(r, c, want[c]);
  return c + (want[c].carried.kind == CellKind::WideLead ? 2 : 1);
}

const RenderCell* RowOf(const Frame& f, int r) { return &f.cells[size_t(r * f.columns)]; }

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
      int resend = p.ResendCost(want, c, next);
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
};

RowTrial SaveRow(const RenderState& s, int r) {
  auto row = s.shown.begin() + r * s.columns;
  return {{row, row + s.columns}, s.sgr, s.cursorRow, s.cursorCol};
}

void RestoreRow(RenderState& s, int r, const RowTrial& t) {
  std::copy(t.cells.begin(), t.cells.end(), s.shown.begin() + r * s.columns);
  s.sgr = t.sgr;
  s.cursorRow = t.cursorRow;
  s.cursorCol = t.cursorCol;
}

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

int PaintCost(const Frame& f, int r) {
  int cost = 8;
  for (int c = 0; c < f.columns; ++c) cost += IsBlank(f.cells[size_t(r * f.columns + c)]) ? 0 : 1;
  return cost;
}

struct Scroll {
  int top = 0, bottom = 0, by = 0;  // region rows; by > 0 moves text up, 0: none
  int gain = 0;
};

bool RowMoved(const Painter& p, const Frame& f, int newRow, int oldRow) {
  const RenderCell* want = RowOf(f, newRow);
  const RenderCell* shown = &p.s.shown[size_t(oldRow * p.s.columns)];
  for (int c = 0; c < f.columns; ++c) {
    if (!p.Alike(want[c], shown[c])) return false;
  }
  return true;
}

// The block of rows that only moved whose scrolling saves the most, by
// estimate; by stays 0 when none saves anything.
Scroll BestScroll(const Painter& p, const Frame& f) {
  Scroll best;
  std::vector<bool> same(size_t(f.rows));
  std::vector<int> paint(size_t(f.rows));
  for (int r = 0; r < f.rows; ++r) {
    same[size_t(r)] = RowMoved(p, f, r, r);
    paint[size_t(r)] = same[size_t(r)] ? 0 : PaintCost(f, r);
  }
  for (int k = 1; k < f.rows; ++k) {
    for (int dir : {1, -1}) {
      int runStart = -1, gain = 0;
      for (int r = 0; r <= f.rows; ++r) {
        int from = r + dir * k;
        bool match = r < f.rows && from >= 0 && from < f.rows && RowMoved(p, f, r, from);
        if (match) {
          if (runStart < 0) {
            runStart = r;
            gain = 0;
          }
          gain += paint[size_t(r)];
          continue;
        }
        if (runStart >= 0) {
          int end = r - 1;
          int top = dir > 0 ? runStart : runStart - k, bottom = dir > 0 ? end + k : end;
          int exposedFrom = dir > 0 ? end + 1 : top;
          int lost = 0;
          for (int e = exposedFrom; e < exposedFrom + k; ++e) {
            if (same[size_t(e)]) lost += PaintCost(f, e);
          }
          int net = gain - lost;
          if (net > best.gain) best = {top, bottom, dir * k, net};
          runStart = -1;
        }
      }
    }
  }
  return best;
}

// The region stays set between frames (only these scrolls use it), so a
// run of one-line scrolls pays for it once.
void SetRegion(Painter& p, int top, int bottom) {
  RenderState& s = p.s;
  if (s.regionTop == top && s.regionBottom == bottom) return;
  p.out += "\x1b[" + std::to_string(top + 1) + ";" + std::to_string(bottom + 1) + "r";
  s.regionTop = top;
  s.regionBottom = bottom;
  s.cursorRow = s.cursorCol = 0;  // setting the region homes the cursor
}

// Line feeds at the region's bottom or reverse index at its top, or
// lines deleted or inserted at its top: whichever is shorter, counting the
// way to the first row that scrolled in.
void ScrollBytes(Painter& p, const Scroll& sc) {
  int k = std::abs(sc.by);
  std::string lines = "\x1b[" + (k == 1 ? std::string() : std::to_string(k)) + (sc.by > 0 ? "M" : "L");
  size_t byLines = CursorMove(p.s, sc.top, 0).size() + lines.size();
  if (sc.by > 0) byLines += CursorMoveFrom(p.s, sc.top, 0, sc.bottom + 1 - k, 0).size();
  size_t byFeeds = CursorMove(p.s, sc.bottom, 0).size() + size_t(k) + CursorMoveFrom(p.s, sc.bottom, 0, sc.bottom + 1 - k, 0).size();
  if (sc.by > 0 && byFeeds <= byLines) {
    p.MoveTo(sc.bottom, 0);
    p.out += std::string(size_t(k), '\n');
  } else if (sc.by < 0 && k == 1) {
    p.MoveTo(sc.top, 0);
    p.out += "\x1bM";
  } else {
    p.MoveTo(sc.top, 0);
    p.out += lines;
  }
}

void ApplyScroll(Painter& p, const Frame& f, const Scroll& sc) {
  RenderState& s = p.s;
  int k = std::abs(sc.by);
  int exposed = sc.by > 0 ? sc.bottom : sc.top;
  // The rows that scroll in are blanked in the colours the new text needs.
  uint8_t attr = p.SgrFor({' ', f.cells[size_t((exposed + 1) * f.columns - 1)].attr});
  SetRegion(p, sc.top, sc.bottom);
  ScrollBytes(p, sc);
  auto row = [&](int r) { return s.shown.begin() + r * s.columns; };
  RenderCell blank{' ', attr};
  if (sc.by > 0) {
    std::copy(row(sc.top + k), row(sc.bottom + 1), row(sc.top));
    std::fill(row(sc.bottom + 1 - k), row(sc.bottom + 1), blank);
  } else {
    std::copy_backward(row(sc.top), row(sc.bottom + 1 - k), row(sc.bottom + 1));
    std::fill(row(sc.top), row(sc.top + k), blank);
  }
}

// Some terminals draw the cursor in the colour of the text under it, so
// a blank there gets its own foreground too.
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
  p.out += "\x1b[r\x1b[2J";
  state.regionTop = 0;
  state.regionBottom = frame.rows - 1;
  state.cursorRow = state.cursorCol = 0;
  state.cursorShown = -1;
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
  f.columns = std::max(1, std::min(terminalColumns, ScreenColumns));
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
