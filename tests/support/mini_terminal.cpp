/*
 * Emulates just enough of a terminal to replay the backend's output. Feed walks the bytes: it
 * passes CSI sequences to Csi, handles ESC M, ESC 7 and ESC 8 and the control bytes itself, and
 * decodes UTF-8 into characters that Put writes or, at width 0, joins as marks to the last written
 * cell. Each cell keeps an attribute byte with foreground in bits 0–3, background in 4–6 and blink
 * in bit 7, which ApplySgr rebuilds from SGR parameters. Line feeds, reverse index, scrolling and
 * line insertion act only between the region's top and bottom rows, and anything unhandled is
 * appended to faults.
 */
#include "support/mini_terminal.h"

#include "platform/char_width.h"

#include <algorithm>
#include <sstream>

namespace {

// Indexed by the colour digit of SGR 30–37, 40–47 and 90–97 to give the attribute's colour number.
constexpr int VgaOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
// The only 24-bit colours SGR 38;2 and 48;2 can name; a colour is found only by exact match.
constexpr uint32_t VgaRgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                 0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// Empty fields count as 0, so "5;;7" gives {5,0,7}; a trailing ';' adds no field, and a
// non-numeric field makes stoi throw.
std::vector<int> Params(const std::string& text) {
  std::vector<int> out;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, ';')) out.push_back(part.empty() ? 0 : std::stoi(part));
  return out;
}

int VgaOfRgb(uint32_t rgb) {
  // The matching colour's position in VgaRgb; 16, one past the end, when there is no exact match.
  return int(std::find(std::begin(VgaRgb), std::end(VgaRgb), rgb) - std::begin(VgaRgb));
}

void ApplySgr(MiniTerminal& t, const std::vector<int>& p) {
  // Starts from the current attribute, so colours the parameters leave alone are kept; 0 resets to
  // grey on black.
  int fg = t.attr & 15, bg = (t.attr >> 4) & 7;
  bool blink = t.attr & 0x80;
  for (size_t i = 0; i < p.size(); ++i) {
    int v = p[i];
    if (v == 0) fg = 7, bg = 0, blink = false, t.underline = false;
    else if (v == 4 || v == 24) t.underline = v == 4;
    else if (v == 5) blink = true;
    else if (v == 25) blink = false;
    else if (v >= 30 && v <= 37) fg = VgaOfAnsi[v - 30];
    else if (v >= 90 && v <= 97) fg = 8 + VgaOfAnsi[v - 90];
    else if (v >= 40 && v <= 47) bg = VgaOfAnsi[v - 40];
    else if ((v == 38 || v == 48) && i + 4 < p.size() && p[i + 1] == 2) {
      int c = VgaOfRgb(uint32_t(p[i + 2] << 16 | p[i + 3] << 8 | p[i + 4]));
      (v == 38 ? fg : bg) = c;
      // Skips the 2 and the three colour values, leaving the loop's own increment to pass the last
      // one.
      i += 4;
    } else {
      t.faults.push_back("SGR " + std::to_string(v));
    }
  }
  t.attr = uint8_t((blink ? 0x80 : 0) | bg << 4 | fg);
}

// Rows from..bottom of the region move by one, a blank row in the current
// colours coming in: up from the bottom, down from the top.
void ScrollRows(MiniTerminal& t, int from, bool up) {
  auto row = [&](int r) { return t.cells.begin() + r * t.columns; };
  MiniCell blank{U' ', t.attr, {}};
  if (up) {
    // Rows from+1..bottom move up one and the bottom row blanks; rows outside the region stay put.
    std::copy(row(from + 1), row(t.bottom + 1), row(from));
    std::fill(row(t.bottom), row(t.bottom + 1), blank);
  } else {
    // Rows from..bottom-1 move down one and row `from` blanks; copy_backward keeps the overlap
    // from overwriting rows it still has to read.
    std::copy_backward(row(from), row(t.bottom), row(t.bottom + 1));
    std::fill(row(from), row(from + 1), blank);
  }
}

// Relative moves stop at a margin they would cross from inside the region.
void CursorUpDown(MiniTerminal& t, int n) {
  int to = t.row + n;
  // Example: with the region on rows 5..20 and the cursor on 7, moving up by 4 stops at 5; from
  // row 2, above the region, only the screen edge at 0 limits it.
  if (n < 0 && t.row >= t.top) to = std::max(to, t.top);
  if (n > 0 && t.row <= t.bottom) to = std::min(to, t.bottom);
  t.row = std::clamp(to, 0, t.rows - 1);
}

// Lines inserted or deleted at the cursor, inside the region only; the
// cursor goes to the row's start.
void InsertDeleteLines(MiniTerminal& t, int n, bool insert) {
  // Outside the region nothing moves and only a fault is recorded.
  if (t.row < t.top || t.row > t.bottom) return t.faults.push_back("lines inserted or deleted outside the region");
  // Capped at the rows from the cursor to the bottom, since more steps would only scroll blanks.
  for (int i = 0; i < std::min(n, t.bottom - t.row + 1); ++i) ScrollRows(t, t.row, !insert);
  t.col = 0;
}

void Csi(MiniTerminal& t, const std::string& body, char final) {
  bool priv = !body.empty() && body[0] == '?';
  auto p = Params(priv ? body.substr(1) : body);
  // Missing or zero parameters take the default, so "H" and "0;0H" both go to the top-left.
  auto at = [&](size_t i, int def) { return i < p.size() && p[i] > 0 ? p[i] : def; };
  if (priv) {
    if (final == 'h' || final == 'l') {
      for (int mode : p) {
        if (mode == 25) t.cursorVisible = final == 'h';
      }
    }
    return;  // wrap, mouse and Alt modes leave the picture alone
  }
  switch (final) {
    case 'H': t.row = at(0, 1) - 1; t.col = at(1, 1) - 1; break;
    case 'G': t.col = at(0, 1) - 1; break;
    case 'd': t.row = at(0, 1) - 1; break;
    case 'A': CursorUpDown(t, -at(0, 1)); break;
    case 'B': CursorUpDown(t, at(0, 1)); break;
    case 'C': t.col = std::min(t.col + at(0, 1), t.columns - 1); break;
    case 'D': t.col = std::max(t.col - at(0, 1), 0); break;
    case 'L': InsertDeleteLines(t, at(0, 1), true); break;
    case 'M': InsertDeleteLines(t, at(0, 1), false); break;
    case 'S':
      for (int i = 0; i < std::min(at(0, 1), t.bottom - t.top + 1); ++i) ScrollRows(t, t.top, true);
      break;
    // Clears the whole screen in the current colours, whatever the parameter says.
    case 'J': std::fill(t.cells.begin(), t.cells.end(), MiniCell{U' ', t.attr, {}}); break;
    case 'K':
      // If the cursor is on a wide character's second column, its first half is blanked as well.
      if (t.At(t.row, t.col).glyph == 0 && t.col > 0) t.At(t.row, t.col - 1) = {U' ', t.attr, {}};
      for (int c = t.col; c < t.columns; ++c) t.At(t.row, c) = {U' ', t.attr, {}};
      break;
    // A bare "m" is taken as a reset.
    case 'm': ApplySgr(t, p.empty() ? std::vector<int>{0} : p); break;
    case 'r':
      t.top = at(0, 1) - 1;
      t.bottom = at(1, t.rows) - 1;
      // Setting the region also homes the cursor.
      t.row = t.col = 0;
      break;
    default: t.faults.push_back(std::string("CSI ") + body + final);
  }
}

// Writing over half of a wide character blanks the other half.
void Put(MiniTerminal& t, char32_t cp, int width) {
  // A wide character that would reach past the last column is refused and not drawn.
  if (width == 2 && t.col + 1 >= t.columns) return t.faults.push_back("wide character cut by the edge");
  if (t.At(t.row, t.col).glyph == 0 && t.col > 0) t.At(t.row, t.col - 1) = {U' ', t.attr, {}};
  int end = t.col + width;
  // Writing over the first half of a wide character blanks its tail at `end`.
  if (end < t.columns && t.At(t.row, end).glyph == 0) t.At(t.row, end) = {U' ', t.attr, {}};
  t.At(t.row, t.col) = {cp, t.attr, {}, t.underline};
  if (width == 2) t.At(t.row, t.col + 1) = {0, t.attr, {}};
  t.markRow = t.row;
  t.markCol = t.col;
  // The column stops at the last one, so a further character overwrites that column.
  t.col = std::min(t.col + width, t.columns - 1);  // line wrap is off
}

}  // namespace

MiniTerminal::MiniTerminal(int r, int c)
    : rows(r), columns(c), cells(size_t(r * c)), bottom(r - 1) {}

void MiniTerminal::Feed(const std::string& bytes) {
  for (size_t i = 0; i < bytes.size();) {
    auto b = static_cast<unsigned char>(bytes[i]);
    // Scans to the first byte in 0x40–0x7E, the final byte; a sequence cut off by the end of the
    // input gets '?' as its final byte and ends the parse.
    if (b == 0x1B && i + 1 < bytes.size() && bytes[i + 1] == '[') {
      size_t end = i + 2;
      while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7E)) ++end;
      Csi(*this, bytes.substr(i + 2, end - i - 2), end < bytes.size() ? bytes[end] : '?');
      i = end + 1;
    } else if (b == 0x1B && i + 1 < bytes.size() && bytes[i + 1] == 'M') {
      // At the region's top, reverse index scrolls the region down instead of moving.
      if (row == top) ScrollRows(*this, top, false);
      else row = std::max(row - 1, 0);
      i += 2;
    } else if (b == 0x1B && i + 1 < bytes.size() && (bytes[i + 1] == '7' || bytes[i + 1] == '8')) {
      if (bytes[i + 1] == '7') {
        savedRow = row, savedCol = col, savedAttr = attr, savedUnderline = underline;
      } else {
        row = savedRow, col = savedCol, attr = savedAttr, underline = savedUnderline;
      }
      i += 2;
    } else if (b == '\n') {
      // A line feed on the bottom margin scrolls the region; below the region it only moves down,
      // stopping at the last row.
      if (row == bottom) ScrollRows(*this, top, true);
      else row = std::min(row + 1, rows - 1);
      ++i;
    } else if (b == '\r') {
      col = 0;
      ++i;
    } else if (b == '\b') {
      col = std::max(col - 1, 0);
      ++i;
    } else if (b == '\a') {
      ++bells;
      ++i;
    } else if (b < 0x20 || b == 0x7F) {
      faults.push_back("control byte " + std::to_string(b));
      ++i;
    } else {
      // The lead byte gives the length; for example 0xC3 starts a 2-byte character.
      int len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
      // The mask keeps the lead's payload bits: for é, C3 A9, 0xC3 & 0x1F = 3, and 3 << 6 | 0x29 =
      // 0xE9.
      char32_t cp = len == 1 ? b : b & (0xFF >> (len + 1));
      // A sequence cut short by the end of the input uses only the bytes present.
      for (int k = 1; k < len && i + size_t(k) < bytes.size(); ++k) cp = cp << 6 | (bytes[i + size_t(k)] & 0x3F);
      i += size_t(len);
      int width = CharWidth(cp);
      if (width < 0) {
        faults.push_back("control character " + std::to_string(uint32_t(cp)));
      } else if (width == 0) {
        // A mark before any character has been written is dropped.
        if (markRow >= 0) At(markRow, markCol).marks += cp;
      } else {
        Put(*this, cp, width);
      }
    }
  }
}
