#include "platform/terminal_scroll.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/terminal_cells.h"
#include "platform/terminal_cursor.h"

namespace {

int PaintCost(const Frame& f, int r) {
  int cost = 8;
  for (int c = 0; c < f.columns; ++c) cost += IsBlank(f.cells[size_t(r * f.columns + c)]) ? 0 : 1;
  return cost;
}

bool RowMoved(const Painter& p, const Frame& f, int newRow, int oldRow) {
  const RenderCell* want = RowOf(f, newRow);
  const RenderCell* shown = &p.s.shown[size_t(oldRow * p.s.columns)];
  for (int c = 0; c < f.columns; ++c) {
    if (!p.Alike(want[c], shown[c])) return false;
  }
  return true;
}

// A key for each row that two Alike rows share, so that the search for a
// scroll compares cells only where a row may have moved: it looks at every
// pair of rows.
uint64_t RowKey(const Painter& p, const RenderCell* row, int columns) {
  uint64_t key = 0xcbf29ce484222325;
  auto add = [&](uint64_t v) { key = (key ^ v) * 0x100000001b3; };
  for (int c = 0; c < columns; ++c) {
    const RenderCell& cell = row[c];
    if (p.Blank(cell)) {
      add(0x100 | (cell.attr & 0xF0));
      continue;
    }
    add(uint64_t(cell.ch) | uint64_t(cell.attr) << 8 | uint64_t(cell.carried.kind) << 16 |
        uint64_t(cell.carried.text[0]) << 24);
  }
  return key;
}

struct RowKeys {
  std::vector<uint64_t> want, shown;
};

RowKeys KeysOf(const Painter& p, const Frame& f) {
  RowKeys keys;
  for (int r = 0; r < f.rows; ++r) {
    keys.want.push_back(RowKey(p, RowOf(f, r), f.columns));
    keys.shown.push_back(RowKey(p, &p.s.shown[size_t(r * p.s.columns)], f.columns));
  }
  return keys;
}

bool RowMovedKeyed(const Painter& p, const Frame& f, const RowKeys& keys, int newRow, int oldRow) {
  return keys.want[size_t(newRow)] == keys.shown[size_t(oldRow)] && RowMoved(p, f, newRow, oldRow);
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

// Line feeds at the region's bottom or reverse index at its top, lines
// deleted or inserted at its top, or the region scrolled up wherever the
// cursor is: whichever is shorter, counting the way to the first row that
// scrolled in.
void ScrollBytes(Painter& p, const Scroll& sc) {
  int k = std::abs(sc.by);
  std::string count = k == 1 ? std::string() : std::to_string(k);
  std::string lines = "\x1b[" + count + (sc.by > 0 ? "M" : "L");
  std::string up = "\x1b[" + count + "S";
  int exposed = sc.bottom + 1 - k;
  size_t byLines = CursorMove(p.s, sc.top, 0).size() + lines.size();
  if (sc.by > 0) byLines += CursorMoveFrom(p.s, sc.top, 0, exposed, 0).size();
  size_t byFeeds = CursorMove(p.s, sc.bottom, 0).size() + size_t(k) + CursorMoveFrom(p.s, sc.bottom, 0, exposed, 0).size();
  size_t byUp = up.size() + CursorMove(p.s, exposed, 0).size();
  if (sc.by > 0 && byFeeds <= byLines && byFeeds <= byUp) {
    p.MoveTo(sc.bottom, 0);
    p.out += std::string(size_t(k), '\n');
  } else if (sc.by > 0 && byUp < byLines) {
    p.out += up;
  } else if (sc.by < 0 && k == 1) {
    p.MoveTo(sc.top, 0);
    p.out += "\x1bM";
  } else {
    p.MoveTo(sc.top, 0);
    p.out += lines;
  }
}

}  // namespace

Scroll BestScroll(const Painter& p, const Frame& f) {
  Scroll best;
  std::vector<bool> same(size_t(f.rows));
  std::vector<int> paint(size_t(f.rows));
  const RowKeys keys = KeysOf(p, f);
  // Rows all alike (a screen just cleared) have nothing a scroll could keep.
  if (std::adjacent_find(keys.shown.begin(), keys.shown.end(), std::not_equal_to<>()) == keys.shown.end()) return best;
  for (int r = 0; r < f.rows; ++r) {
    same[size_t(r)] = RowMovedKeyed(p, f, keys, r, r);
    paint[size_t(r)] = same[size_t(r)] ? 0 : PaintCost(f, r);
  }
  for (int k = 1; k < f.rows; ++k) {
    for (int dir : {1, -1}) {
      int runStart = -1, gain = 0;
      for (int r = 0; r <= f.rows; ++r) {
        int from = r + dir * k;
        bool match = r < f.rows && from >= 0 && from < f.rows && RowMovedKeyed(p, f, keys, r, from);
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

void ApplyScroll(Painter& p, const Frame& f, const Scroll& sc) {
  RenderState& s = p.s;
  int k = std::abs(sc.by);
  int exposed = sc.by > 0 ? sc.bottom : sc.top;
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

