#include "platform/terminal_render.h"

#include <algorithm>

#include "platform/backend.h"
#include "platform/char_width.h"
#include "platform/cp437.h"
#include "platform/utf8.h"
#include "platform/video.h"

namespace {

constexpr int AnsiOfVga[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr uint32_t VgaRgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                 0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
constexpr int RunGap = 4;         // unchanged cells cheaper to resend than to jump over
constexpr int ScrollOverhead = 16;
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

struct Painter {
  RenderState& s;
  std::string& out;

  RenderCell& Shown(int r, int c) { return s.shown[size_t(r * s.columns + c)]; }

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

  void MoveTo(int r, int c) {
    if (s.cursorRow == r && s.cursorCol == c) return;
    if (s.cursorRow == r) out += "\x1b[" + std::to_string(c + 1) + "G";
    else if (r == 0 && c == 0) out += "\x1b[H";
    else if (c == 0) out += "\x1b[" + std::to_string(r + 1) + "H";
    else out += "\x1b[" + std::to_string(r + 1) + ";" + std::to_string(c + 1) + "H";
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
    SetSgr(cell.attr);
    Overwrite(r, c, width);
    out += cell.carried.kind == CellKind::Byte ? s.glyphs[cell.ch] : CarriedText(cell.carried);
    Shown(r, c) = cell;
    if (width == 2) Shown(r, c + 1) = {0, cell.attr, {CellKind::WideTail, {}}};
    // With line wrap off the cursor sticks at the right edge; where
    // terminals may disagree on a width, the next write places itself.
    bool sure = width == 1 || SettledWide(cell.carried.text[0]);
    s.cursorCol = c + width < s.columns && sure ? c + width : -1;
  }

  void EraseToEnd(int r, int c, uint8_t attr) {
    MoveTo(r, c);
    SetSgr(attr);
    Overwrite(r, c, 1);
    out += "\x1b[K";
    for (int x = c; x < s.columns; ++x) Shown(r, x) = {' ', attr};
  }
};

bool IsBlank(const RenderCell& cell) { return cell.ch == ' ' && cell.carried.kind == CellKind::Byte; }

std::string CursorTo(int row) { return "\x1b[" + std::to_string(row + 1) + "H"; }

// Where the row's trailing run of blanks in one attribute begins.
int TrailingBlanks(const RenderCell* row, int columns) {
  int t = columns;
  while (t > 0 && IsBlank(row[t - 1]) && row[t - 1].attr == row[columns - 1].attr) --t;
  return t;
}

// Puts the character that covers column c (a wide one's lead for its
// tail); returns the column after it.
int PutAt(Painter& p, const RenderCell* want, int r, int c) {
  if (want[c].carried.kind == CellKind::WideTail) --c;
  p.Put(r, c, want[c]);
  return c + (want[c].carried.kind == CellKind::WideLead ? 2 : 1);
}

void PaintRowOnce(Painter& p, const Frame& f, int r) {
  const RenderCell* want = &f.cells[size_t(r * f.columns)];
  int n = f.columns;
  int first = 0, last = n - 1;
  while (first < n && want[first] == p.Shown(r, first)) ++first;
  if (first == n) return;
  while (want[last] == p.Shown(r, last)) --last;
  int blanks = TrailingBlanks(want, n);
  bool erase = blanks <= last && n - blanks > 6;
  int end = erase ? blanks - 1 : last;
  for (int c = first; c <= end;) {
    c = PutAt(p, want, r, c);
    int next = c;
    while (next <= end && want[next] == p.Shown(r, next)) ++next;
    if (next <= end && next - c <= RunGap) {
      for (int g = c; g < next;) g = PutAt(p, want, r, g);
    }
    c = next;
  }
  if (erase) p.EraseToEnd(r, blanks, want[n - 1].attr);
}

// A write over half of a wide character can blank a cell outside the
// changed run; another pass paints it.
void PaintRow(Painter& p, const Frame& f, int r) {
  auto row = f.cells.begin() + r * f.columns;
  for (int pass = 0; pass < 3 && !std::equal(row, row + f.columns, p.s.shown.begin() + r * p.s.columns); ++pass) {
    PaintRowOnce(p, f, r);
  }
}

int PaintCost(const Frame& f, int r) {
  int cost = 8;
  for (int c = 0; c < f.columns; ++c) cost += IsBlank(f.cells[size_t(r * f.columns + c)]) ? 0 : 1;
  return cost;
}

struct Scroll {
  int top = 0, bottom = 0, by = 0;  // region rows; by > 0 moves text up
  int gain = 0;
};

bool RowEquals(const RenderState& s, const Frame& f, int newRow, int oldRow) {
  return std::equal(f.cells.begin() + newRow * f.columns, f.cells.begin() + (newRow + 1) * f.columns,
                    s.shown.begin() + oldRow * s.columns);
}

// The terminal's own scrolling pays when a block of rows only moved.
Scroll BestScroll(const RenderState& s, const Frame& f) {
  Scroll best;
  std::vector<bool> same(size_t(f.rows));
  std::vector<int> paint(size_t(f.rows));
  for (int r = 0; r < f.rows; ++r) {
    same[size_t(r)] = RowEquals(s, f, r, r);
    paint[size_t(r)] = same[size_t(r)] ? 0 : PaintCost(f, r);
  }
  for (int k = 1; k < f.rows; ++k) {
    for (int dir : {1, -1}) {
      int runStart = -1, gain = 0;
      for (int r = 0; r <= f.rows; ++r) {
        int from = r + dir * k;
        bool match = r < f.rows && from >= 0 && from < f.rows && RowEquals(s, f, r, from);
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
          int net = gain - lost - ScrollOverhead - k * (dir > 0 ? 1 : 2);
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

void ApplyScroll(Painter& p, const Frame& f, const Scroll& sc) {
  RenderState& s = p.s;
  int k = std::abs(sc.by);
  int exposed = sc.by > 0 ? sc.bottom : sc.top;
  // The rows that scroll in are blanked in the colours the new text needs.
  p.SetSgr(f.cells[size_t((exposed + 1) * f.columns - 1)].attr);
  SetRegion(p, sc.top, sc.bottom);
  p.MoveTo(exposed, 0);
  for (int i = 0; i < k; ++i) p.out += sc.by > 0 ? "\n" : "\x1bM";
  auto row = [&](int r) { return s.shown.begin() + r * s.columns; };
  RenderCell blank{' ', uint8_t(s.sgr)};
  if (sc.by > 0) {
    std::copy(row(sc.top + k), row(sc.bottom + 1), row(sc.top));
    std::fill(row(sc.bottom + 1 - k), row(sc.bottom + 1), blank);
  } else {
    std::copy_backward(row(sc.top), row(sc.bottom + 1 - k), row(sc.bottom + 1));
    std::fill(row(sc.top), row(sc.top + k), blank);
  }
}

void PlaceCursor(Painter& p, const Frame& f) {
  RenderState& s = p.s;
  bool visible = f.cursorVisible && f.cursorRow >= 0;
  if (f.cursorRow >= 0 && (visible || f.last)) p.MoveTo(f.cursorRow, std::min(f.cursorCol, f.columns - 1));
  if (s.cursorShown != int(visible)) p.out += visible ? "\x1b[?25h" : "\x1b[?25l";
  s.cursorShown = visible;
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
  if (state.fresh || state.rows != frame.rows || state.columns != frame.columns) {
    state.rows = frame.rows;
    state.columns = frame.columns;
    state.shown.assign(size_t(frame.rows * frame.columns), RenderCell{});
    state.sgr = -1;
    p.SetSgr(0x07);
    out += "\x1b[r\x1b[2J";
    state.regionTop = 0;
    state.regionBottom = frame.rows - 1;
    state.cursorRow = state.cursorCol = 0;
    state.cursorShown = -1;
    state.fresh = false;
  }
  RefreshGlyphs(state);
  if (frame.cells != state.shown) {
    Scroll sc = BestScroll(state, frame);
    if (sc.gain > 0) ApplyScroll(p, frame, sc);
    for (int r = 0; r < frame.rows; ++r) PaintRow(p, frame, r);
  }
  PlaceCursor(p, frame);
}
