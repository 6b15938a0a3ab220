#include "platform/terminal_cursor.h"

#include "platform/terminal_render.h"

namespace {

std::string Csi(int n, char final) { return "\x1b[" + (n == 1 ? std::string() : std::to_string(n)) + final; }

std::string Absolute(int row, int col) {
  if (row == 0 && col == 0) return "\x1b[H";
  if (col == 0) return "\x1b[" + std::to_string(row + 1) + "H";
  return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
}

void Keep(std::string& best, std::string candidate) {
  if (candidate.size() < best.size()) best = std::move(candidate);
}

// A line feed scrolls at the region's bottom and stays put on the screen's
// last row.
bool LineFeedsReach(const RenderState& s, int from, int to) {
  for (int r = from; r < to; ++r) {
    if (r == s.regionBottom || r >= s.rows - 1) return false;
  }
  return true;
}

// To the row, the column unchanged. Relative moves stop at a margin they
// would cross from inside the region.
std::string Vertical(const RenderState& s, int from, int to) {
  int n = to - from;
  if (n == 0) return "";
  std::string best = "\x1b[" + std::to_string(to + 1) + "d";
  if (n > 0) {
    if (n < int(best.size()) && LineFeedsReach(s, from, to)) Keep(best, std::string(size_t(n), '\n'));
    if (from > s.regionBottom || to <= s.regionBottom) Keep(best, Csi(n, 'B'));
  } else {
    if (from < s.regionTop || to >= s.regionTop) Keep(best, Csi(-n, 'A'));
    if (n == -1 && from != s.regionTop) Keep(best, "\x1bM");
  }
  return best;
}

// To the column on the same row; `from` is -1 when not known.
std::string Horizontal(int from, int to) {
  if (from == to) return "";
  std::string best = to == 0 ? "\r" : "\x1b[" + std::to_string(to + 1) + "G";
  if (from < 0) return best;
  if (to > from) Keep(best, Csi(to - from, 'C'));
  if (to < from) Keep(best, from - to <= 2 ? std::string(size_t(from - to), '\b') : Csi(from - to, 'D'));
  return best;
}

}  // namespace

std::string CursorMoveFrom(const RenderState& s, int fromRow, int fromCol, int row, int col) {
  if (fromRow == row && fromCol == col) return "";
  std::string best = Absolute(row, col);
  if (fromRow >= 0) Keep(best, Vertical(s, fromRow, row) + Horizontal(fromCol, col));
  return best;
}

std::string CursorMove(const RenderState& s, int row, int col) {
  return CursorMoveFrom(s, s.cursorRow, s.cursorCol, row, col);
}
