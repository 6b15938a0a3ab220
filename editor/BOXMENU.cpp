/*
 * BOXMENU sizes a framed window from the longest item, moves it onto the rows in view, saves the
 * cells it and its shadow will cover, and draws the frame through WINDMAN. It then loops, reading
 * keys or mouse buttons, until the user chooses or cancels, and puts the saved cells back. A Menu
 * record carries the geometry, the attributes and the Place (the item on the top row and the lit
 * row). Every Move changes only the Place, and Shift redraws the list only when the Place really
 * changed. While the menu is open the cursor's start line carries bit 0x20; the old shape is put
 * back at the end.
 */
#include "BOXMENU.h"

#include <algorithm>

#include "WINDMAN.h"
#include "in_view.h"
#include "keyboard_mouse.h"
#include "platform/keys.h"
#include "platform/video.h"
#include "screen.h"

namespace {

// BoxWidth caps the window here: the item text plus one blank on each side.
constexpr int MaxWidth = 75;
constexpr int EmptyWidth = 14;  // fits "...no items..."
// These marks go in the column just right of the list (right + 1), and MouseCommand reads that
// cell back to tell an arrow from the bar.
constexpr uint8_t ScrollBar = 0xB2, UpArrow = 0x18, DownArrow = 0x19;

// Which items show, and which row of the window is lit.
struct Place {
  // Both are 1-based: first is the item number on the top row and selected is a row of the window,
  // so the lit item is first + selected - 1.
  int first = 1, selected = 1;
  bool operator==(const Place&) const = default;
};

struct Extent {
  // n counts items up to the last non-empty one; visible is the window's inner row count after
  // OnScreen.
  int n, visible;
};

// A button acts only by a press made while this menu is open: one still
// held from the menu before is not armed until let go or pressed anew.
struct Buttons {
  bool armed[2] = {true, true};
};

// top..bottom and left..right are the inner cells after OnScreen, and the frame column right + 1
// holds the scroll bar. items refers to the caller's vector, which must outlive the call.
struct Menu {
  bool mouse;
  const std::vector<std::string>& items;
  int top, left, bottom, right, width;
  uint8_t boxAttr, itemAttr, selectedAttr;
  int page;
  bool fast;
  Extent extent;
  Place place;
  Buttons buttons;
};

struct Area {
  int top, left, bottom, right;
};

using Move = void (*)(Place&, const Extent&);

// The row of item n when the page is not full, else the last row.
int LastRow(const Place& p, const Extent& e) {
  // With n = 10, visible = 4 and first = 9: 9 + 4 - 1 = 12 > 10, so the result is 10 - 9 + 1 = 2,
  // the row of item 10.
  return p.first + e.visible - 1 > e.n ? e.n - p.first + 1 : e.visible;
}

void ToTopRow(Place& p, const Extent&) { p.selected = 1; }
void ToLastRow(Place& p, const Extent& e) { p.selected = LastRow(p, e); }

void ToLastPage(Place& p, const Extent& e) {
  // The last page is kept full. With n = 10 and visible = 4, first becomes 7 and the lit row is 4;
  // with fewer items than rows, first stays 1.
  p.first = std::max(e.n - e.visible + 1, 1);
  ToLastRow(p, e);
}

void ToFirstPage(Place& p, const Extent&) {
  if (p.first > 1 || p.selected > 1) p = {1, 1};
}

void PageDown(Place& p, const Extent& e) {
  // The view moves a whole page only while another full page still lies beyond it; otherwise it
  // stops on the last full page. With n = 10 and visible = 4, first goes 1 → 5 → 7.
  p.first = 2 * e.visible + p.first - 1 < e.n ? p.first + e.visible : std::max(e.n - e.visible + 1, 1);
  p.first = std::min(p.first, e.n);
  // The lit row is pulled back so it never sits below the last item.
  if (p.selected + p.first - 1 >= e.n) p.selected = e.n - p.first + 1;
}

void PageUp(Place& p, const Extent& e) {
  // The lit row stays where it is; only the view moves back.
  if (p.first > e.visible) p.first -= e.visible;
  else if (p.first > 1) p.first = 1;
}

void LineUp(Place& p, const Extent&) {
  // The highlight moves first, and the view scrolls only from the top row.
  if (p.selected > 1) --p.selected;
  else if (p.first > 1) --p.first;
}

void LineDown(Place& p, const Extent& e) {
  // The highlight stops at the window's last row or at the last item, whichever comes first; past
  // that the view scrolls while items remain below.
  if (p.selected < e.visible && p.first + p.selected - 1 < e.n) ++p.selected;
  else if (p.first + e.visible - 1 < e.n) ++p.first;
}

// Nothing lets RunMenu loop again, and Shift carries the Move to apply.
enum class Kind { Nothing, Shift, Choose, Cancel };

struct Command {
  Kind kind = Kind::Nothing;
  Move move = nullptr;
};

struct KeyMove {
  int key;
  Move move;
};

// Home and End stay within the page. The Ctrl letters repeat the cursor-pad keys, but KeyCommand
// catches Ctrl-Q before this table is searched.
constexpr KeyMove KeyMoves[] = {
    {KeyHome, ToTopRow}, {KeyEnd, ToLastRow},  {KeyCtrlPgDn, ToLastPage}, {KeyCtrlPgUp, ToFirstPage},
    {KeyPgDn, PageDown}, {KeyCtrlC, PageDown}, {KeyPgUp, PageUp},         {KeyCtrlR, PageUp},
    {KeyUp, LineUp},     {KeyCtrlE, LineUp},   {KeyDown, LineDown},       {KeyCtrlX, LineDown},
};

Command QuickCommand(bool mouse) {
  int ch = 0, scan = 0, left = 0, right = 0;
  // This reads the key after Ctrl-Q: C goes to the last page and R to the first. Any other key or
  // click does nothing.
  WaitKeyOrClick(mouse, ch, scan, left, right);
  int key = KeyCode(ch, scan);
  if (key == KeyCtrlC) return {Kind::Shift, ToLastPage};
  if (key == KeyCtrlR) return {Kind::Shift, ToFirstPage};
  return {};
}

Command KeyCommand(const Menu& m, int key) {
  if (key == KeyEnter) return {Kind::Choose};
  if (key == KeyEsc) return {Kind::Cancel};
  if (key == KeyCtrlQ) return QuickCommand(m.mouse);
  for (const auto& k : KeyMoves) {
    if (k.key == key) return {Kind::Shift, k.move};
  }
  return {};
}

// The scroll bar's arrows act as the cursor keys; an item picks itself.
Command MouseCommand(Menu& m, bool right) {
  // The right button, or any left press on an empty list, cancels.
  if (right || m.extent.n == 0) return {Kind::Cancel};
  int row = 0, col = 0;
  MousePos(row, col);
  if (row < m.top || row > m.bottom) return {};
  // In the scroll-bar column, the character shown decides: the arrows act as Up and Down, and the
  // bar itself does nothing.
  if (col == m.right + 1) {
    uint8_t shown = CellChar(row, col);
    if (shown == UpArrow) return {Kind::Shift, LineUp};
    if (shown == DownArrow) return {Kind::Shift, LineDown};
    return {};
  }
  // Columns outside the list are ignored, and so are rows below the last item of a part-filled
  // page. With first = 9 and n = 10, the third row gives 9 + 2 = 11 > 10 and is ignored.
  if (col < m.left || col > m.right || m.place.first + row - m.top > m.extent.n) return {};
  // The click lights its row and chooses it at once. RunMenu reads the item after NextCommand, so
  // it sees this row.
  m.place.selected = row - m.top + 1;
  return {Kind::Choose};
}

// Pressed and let go between two looks still counts as a press.
void LookAtButtons(Buttons& b, bool acting[2]) {
  bool held[2] = {false, false};
  int presses[2] = {0, 0};
  MouseHeld(held[0], held[1]);
  MousePresses(presses[0], presses[1]);
  for (int i : {0, 1}) {
    // A counted press, or a release, re-arms the button. A button held and armed keeps acting on
    // every look, which RunMenu paces into a repeat.
    if (presses[i] > 0 || !held[i]) b.armed[i] = true;
    acting[i] = (held[i] && b.armed[i]) || presses[i] > 0;
  }
}

void ArmButtons(Buttons& b) {
  bool held[2] = {false, false};
  MouseSettle(held[0], held[1]);
  // Buttons already down when the menu opens stay unarmed, so that press cannot pick an item here.
  for (int i : {0, 1}) b.armed[i] = !held[i];
}

Command NextCommand(Menu& m, bool& leftDown) {
  // This polls the mouse and then the keyboard with no wait until something happens. A key returns
  // even when it maps to nothing.
  for (;;) {
    if (m.mouse) {
      bool acting[2] = {false, false};
      LookAtButtons(m.buttons, acting);
      leftDown = acting[0];
      if (acting[0] || acting[1]) return MouseCommand(m, acting[1]);
    }
    int ch = 0, scan = 0;
    PollKey(ch, scan);
    // KeyCode gives 0 when no key is waiting.
    if (int key = KeyCode(ch, scan)) return KeyCommand(m, key);
  }
}

void Put(const Menu& m, const std::string& text, int row, int col, uint8_t attr) {
  PutText(text, row, col, attr, m.page, m.fast);
}

void PutMark(const Menu& m, int row, uint8_t mark) { Put(m, std::string(1, char(mark)), row, m.right + 1, m.boxAttr); }

void DrawScrollBar(const Menu& m) {
  const Extent& e = m.extent;
  // The bar shows only when the items outnumber the rows.
  if (e.n <= e.visible) return;
  for (int row = m.top; row <= m.bottom; ++row) PutMark(m, row, ScrollBar);
  if (m.place.first > 1 && e.visible > 1) PutMark(m, m.top, UpArrow);
  if (m.place.first + e.visible - 1 < e.n) PutMark(m, m.bottom, DownArrow);
}

std::string RowText(const Menu& m, int item) {
  // Each row is a leading blank plus the item, cut to width - 2 and padded to width. With width
  // 12, at most 10 characters show. Rows past n are blank, so a part-filled page clears what was
  // there before.
  std::string text = item <= m.extent.n ? " " + m.items[size_t(item - 1)].substr(0, size_t(m.width - 2)) : "";
  text.resize(size_t(m.width), ' ');
  return text;
}

void DrawRows(const Menu& m) {
  for (int k = 1; k <= m.extent.visible; ++k) {
    uint8_t attr = k == m.place.selected ? m.selectedAttr : m.itemAttr;
    Put(m, RowText(m, m.place.first + k - 1), m.top + k - 1, m.left, attr);
  }
}

void DrawList(const Menu& m) {
  if (m.mouse) MouseHide();
  if (m.extent.n == 0) {
    // An empty list shows only this notice, in the selected attribute, with no scroll bar.
    Put(m, "...no items...", m.top, m.left, m.selectedAttr);
  } else {
    DrawScrollBar(m);
    DrawRows(m);
  }
  if (m.mouse) MouseShow();
}

void Shift(Menu& m, Move move) {
  Place before = m.place;
  move(m.place, m.extent);
  // A key at a limit leaves the Place unchanged and costs no redraw.
  if (!(m.place == before)) DrawList(m);
}

// The item number picked, or 0.
int RunMenu(Menu& m) {
  // Disarming before the first look keeps the click that opened this menu from choosing in it.
  if (m.mouse) ArmButtons(m.buttons);
  bool leftDown = false;
  for (;;) {
    if (leftDown) WaitTicks(1);  // a held button repeats once a tick
    Command c = NextCommand(m, leftDown);
    int item = m.place.first + m.place.selected - 1;
    // Choosing on an empty list returns 0, as a cancel does.
    if (c.kind == Kind::Cancel || (c.kind == Kind::Choose && m.extent.n == 0)) return 0;
    if (c.kind == Kind::Choose && item <= m.extent.n) return item;
    if (c.kind == Kind::Shift) Shift(m, c.move);
  }
}

int LastItem(const std::vector<std::string>& items) {
  // Only trailing empty items are dropped; an empty item between others still counts. {"a", "",
  // "b", ""} gives 3.
  for (size_t i = items.size(); i > 0; --i) {
    if (!items[i - 1].empty()) return int(i);
  }
  return 0;
}

int BoxWidth(const std::vector<std::string>& items, int n) {
  if (n == 0) return EmptyWidth;
  size_t longest = 0;
  // The width uses every item, even those past n. A longest item of 20 gives 22, and anything from
  // 73 up gives 75.
  for (const auto& item : items) longest = std::max(longest, item.size());
  return int(std::min(longest + 2, size_t(MaxWidth)));
}

// The window, its frame and whatever its shadow covers.
Area SavedArea(const Area& inner, int shadow) {
  // The frame adds one cell all round. Shadows -1, -2 and positive values add two columns on the
  // left and one row below; -3 or less adds two columns on the right and one row below.
  if (shadow == 0) return {inner.top - 1, inner.left - 1, inner.bottom + 1, inner.right + 1};
  if (shadow <= -3) return {inner.top - 1, inner.left - 1, inner.bottom + 2, inner.right + 3};
  return {inner.top - 1, inner.left - 3, inner.bottom + 2, inner.right + 1};
}

// How far to move a span so it ends on the screen; its start wins when
// it cannot fit.
int ShiftInto(int low, int high, int limit) { return std::max(std::min(0, limit - high), 1 - low); }

// A window that would run off the screen, or below the rows the terminal
// shows, is moved onto them, so no row wraps and no frame is lost; one
// taller than those rows lists fewer items at a time.
Area OnScreen(Area inner, int shadow) {
  Area all = SavedArea(inner, shadow);
  int rows = RowsInView();
  int excess = all.bottom - all.top + 1 - rows;
  // The window is shortened by the rows it lacks, but never below one row. With shadow 0, inner
  // rows 5..30 save rows 4..31, that is 28 rows; on 25 rows the bottom becomes 27.
  if (excess > 0) inner.bottom = std::max(inner.top, inner.bottom - excess);
  all = SavedArea(inner, shadow);
  // The shift is worked out on the saved area, frame and shadow included, and then applied to the
  // inner rectangle.
  int across = ShiftInto(all.left, all.right, ScreenColumns()), down = ShiftInto(all.top, all.bottom, rows);
  return {inner.top + down, inner.left + across, inner.bottom + down, inner.right + across};
}

struct Saved {
  Area area;
  std::vector<uint8_t> cells;
};

struct Frame {
  int style, titleForeground;
  const std::string& title;
  int grow, shadow;
};

Saved OpenWindow(const Menu& m, const Frame& f) {
  if (m.mouse) MouseHide();
  // The area is saved before WINDMAN draws, so CloseWindow can restore the frame and shadow cells
  // too.
  Saved s{SavedArea({m.top, m.left, m.bottom, m.right}, f.shadow), {}};
  int cells = 0;
  RectCells(s.area.top, s.area.left, s.area.bottom, s.area.right, cells);
  s.cells.reserve(size_t(std::max(cells, 0)) * 2);
  SaveRect(s.cells, s.area.top, s.area.left, s.area.bottom, s.area.right, m.page, m.fast);
  int foreground = 0, background = 0;
  // WINDMAN takes the colours apart and builds its own attributes from them.
  SplitAttr(foreground, background, m.boxAttr);
  WINDMAN(m.top, m.left, m.bottom, m.right, f.style, foreground, background, f.grow, f.shadow, f.titleForeground,
          f.title, m.page, m.fast);
  if (m.mouse) MouseShow();
  return s;
}

void CloseWindow(const Menu& m, const Saved& s) {
  if (m.mouse) MouseHide();
  RestoreRect(s.cells, s.area.top, s.area.left, s.area.bottom, s.area.right, m.page, m.fast);
  if (m.mouse) MouseShow();
}

// Only the colour card without EGA or VGA needed retrace waits.
bool FastAdapter(int mode) { return mode == 7 || HasEga() || IsVgaBios(); }

}  // namespace

void BOXMENU(bool mousePresent, const std::vector<std::string>& items, int top, int left, int bottom, int style,
             uint8_t boxAttr, uint8_t itemAttr, uint8_t selectedAttr, int titleForeground,
             const std::string& title, int grow, int shadow, int& choice) {
  int cursorOn = 0, start = 0, end = 0, height = 0;
  GetCursorShape(cursorOn, start, end, height);
  // This change is made only when the cursor was on, and the same test guards the restore at the
  // end.
  if (cursorOn) SetCursorShape(uint8_t(start | 0x20), uint8_t(end));

  int n = LastItem(items), width = BoxWidth(items, n);
  int mode = 0, columns = 0, page = 0;
  GetVideoMode(mode, columns, page);
  // The right edge follows from the width. The caller gives only top, left and bottom.
  Area a = OnScreen({top, left, bottom, left + width - 1}, shadow);
  Menu m{mousePresent, items, a.top, a.left, a.bottom, a.right, width, boxAttr, itemAttr, selectedAttr,
         page, FastAdapter(mode), {n, a.bottom - a.top + 1}, {}, {}};
  Saved saved = OpenWindow(m, {style, titleForeground, title, grow, shadow});
  DrawList(m);
  choice = RunMenu(m);
  CloseWindow(m, saved);
  if (cursorOn) SetCursorShape(uint8_t(start), uint8_t(end));
}
