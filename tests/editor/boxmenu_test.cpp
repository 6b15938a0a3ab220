/*
 * Checks the framed-window drawer WINDMAN and the scrolling menu BOXMENU cell by cell against an
 * in-memory screen. Each case first calls FreshScreen, which installs the memory backend, wraps
 * its present call so Shown and CursorShown record the screen at every present, and paints a
 * pattern. The case then scripts keys, mouse events and pauses, and only after that does Choose
 * run the menu, which takes the script as its input. The cell helpers take 1-based rows and
 * columns and read the character and attribute bytes of a Shot. Place and Goto turn a list
 * position into the keys that reach it, and read it back from the lit row.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "BOXMENU.h"
#include "WINDMAN.h"
#include "keyboard_mouse.h"
#include "platform/backend.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "platform/memory_backend.h"
#include "platform/video.h"
#include "screen.h"

namespace {

// Character and attribute of every cell of the 25 rows.
using Shot = std::vector<uint8_t>;
// Capture reads these 25 rows whatever size FreshScreen gives the terminal, so a 24- or 12-row
// case still yields a full Shot.
constexpr int Rows = 25;

// Two bytes per cell, character then attribute, row after row, for Rows × ScreenColumns cells.
Shot Capture() { return Shot(VideoMemory(), VideoMemory() + Rows * ScreenColumns() * 2); }
// 1-based row and column to the character byte's offset: row 2, column 3 with 80 columns gives ((1
// × 80) + 2) × 2 = 164, and the attribute is at 165.
size_t At(int row, int col) { return size_t(((row - 1) * ScreenColumns() + col - 1) * 2); }
uint8_t Ch(const Shot& s, int row, int col) { return s[At(row, col)]; }
uint8_t Attr(const Shot& s, int row, int col) { return s[At(row, col) + 1]; }

std::string Text(const Shot& s, int row, int col, int count) {
  std::string text;
  for (int c = col; c < col + count; ++c) text += char(Ch(s, row, c));
  return text;
}

std::string Attrs(const Shot& s, int row, int col, int count) {
  std::string attrs;
  for (int c = col; c < col + count; ++c) attrs += char(Attr(s, row, c));
  return attrs;
}

// A run of count copies of one byte, used for both frame characters and attributes.
std::string Times(int count, uint8_t c) { return std::string(size_t(count), char(c)); }

// The screen as it was at the menu's last wait for input, which is the
// state after every key but the one that ended it; a key scripted with no
// pause before it comes before the menu's first wait, as typed-ahead keys do.
Shot Shown;
bool CursorShown = false;
// A copy of the memory backend whose present is swapped out, so the original must be saved in
// MemoryPresent before the swap.
PlatformBackend Watched;
void (*MemoryPresent)() = nullptr;
int Presents = 0;

// Runs the memory backend's own present first, then records what is on screen, so Shown always
// matches the last frame presented.
void Present() {
  // A menu that loops without letting time pass would never see its script end.
  if (++Presents > 100000) throw std::runtime_error("the menu keeps looking without waiting");
  MemoryPresent();
  Shown = Capture();
  CursorShown = CursorVisible();
}

// A pattern under the window, so a cell left behind or not put back shows.
void FreshScreen(int terminalRows = 25) {
  UseMemoryBackend(terminalRows);
  Watched = Backend();
  // Saved before the next line replaces it; Present would otherwise call itself.
  MemoryPresent = Watched.present;
  Watched.present = Present;
  UseBackend(&Watched);
  int buttons = 0;
  MouseReset(buttons);
  for (int r = 1; r <= Rows; ++r) {
    for (int c = 1; c <= ScreenColumns(); ++c) {
      SetCell(r, c, uint8_t('a' + (r * 3 + c) % 26), uint8_t(0x20 + (r + c) % 0x50));
    }
  }
  // Reset for each case, so a stale frame or count from an earlier case cannot pass a check.
  Shown.clear();
  Presents = 0;
}

// Each key is followed by a 10 ms pause, so the menu waits and presents between keys and Shown
// holds the frame before the last one.
void Keys(const std::vector<int>& keys) {
  for (int k : keys) {
    ScriptKey(KeyPairOf(k));
    ScriptPause(10);
  }
}

// Pressed, held for holdMs, released.
void Click(int row, int col, int button = 0, int holdMs = 20) {
  // A press and a release on the same cell, holdMs apart.
  ScriptMouse({button, true, false, false, row, col});
  ScriptPause(holdMs);
  ScriptMouse({button, false, false, false, row, col});
}

constexpr uint8_t BoxAttr = 0x1F, ItemAttr = 0x17, SelectedAttr = 0x71;
// Bottom − Top + 1 = 5 = Visible: the default menu shows five items at a time.
constexpr int Top = 5, Left = 10, Bottom = 9, Visible = 5;

// Defaults match the constants, so a case sets only the fields it changes.
struct Call {
  std::vector<std::string> items;
  int top = Top, bottom = Bottom, left = Left;
  int grow = 0, shadow = 0;
  bool mouse = true;
};

// The -1 start is overwritten by BOXMENU; the tests expect 0 for a cancel and otherwise the
// 1-based item number.
int Choose(const Call& c) {
  int choice = -1;
  BOXMENU(c.mouse, c.items, c.top, c.left, c.bottom, 1, BoxAttr, ItemAttr, SelectedAttr, 14, "Pick", c.grow,
          c.shadow, choice);
  return choice;
}

std::vector<std::string> Numbered(int n) {
  std::vector<std::string> items;
  for (int i = 1; i <= n; ++i) items.push_back("Item " + std::to_string(i));
  return items;
}

// Column right + 1: the frame's right side, or the scroll bar.
int BarColumn(const std::vector<std::string>& items) { return Left + int(items.back().size()) + 2; }

struct Place {
  int first, selected;
};

// Read back from the items shown and the one lit row.
Place ShownPlace() {
  // " Item " is six columns, so Left + 6 holds the number's digits: "6 " reads as 6 and "10" as
  // 10.
  Place p{std::stoi(Text(Shown, Top, Left + 6, 2)), 0};
  for (int k = 1; k <= Visible; ++k) {
    // A second lit row turns selected into -1, which no case expects.
    if (Attr(Shown, Top + k - 1, Left) == SelectedAttr) p.selected = p.selected == 0 ? k : -1;
  }
  return p;
}

// From the first page: down to the last row, on to `first`, back up.
std::vector<int> Goto(Place p) {
  // Example {6, 3}: 4 Downs reach the bottom row, 5 more scroll until item 6 is on top with item
  // 10 lit, and 2 Ups land on row 3, item 8.
  if (p.first == 1) return std::vector<int>(size_t(p.selected - 1), KeyDown);
  std::vector<int> keys(size_t(Visible - 1 + p.first - 1), KeyDown);
  keys.insert(keys.end(), size_t(Visible - p.selected), KeyUp);
  return keys;
}

}  // namespace

// The window's inside is rows 5–7, columns 10–14, so the frame takes rows 4–8, columns 9–15; style
// 0, style 6 and any negative style draw spaces.
TEST(Windman, FramesPerBorderStyle) {
  struct Case {
    int style;
    std::string parts;  // top-left, top-right, left, right, bottom-left, bottom-right, top, bottom
  } cases[] = {
      {1, "\xDA\xBF\xB3\xB3\xC0\xD9\xC4\xC4"}, {2, "\xC9\xBB\xBA\xBA\xC8\xBC\xCD\xCD"},
      {3, "\xD6\xB7\xBA\xBA\xD3\xBD\xC4\xC4"}, {4, "\xD5\xB8\xB3\xB3\xD4\xBE\xCD\xCD"},
      {5, "\xDC\xDC\xDD\xDE\xDF\xDF\xDC\xDF"}, {0, "        "},
      {6, "        "},                         {-1, "        "},
  };
  for (const auto& c : cases) {
    FreshScreen();
    Shot before = Capture();
    WINDMAN(5, 10, 7, 14, c.style, 14, 1, 0, 0, 15, "", 0, true);
    Shot s = Capture();
    const std::string& p = c.parts;
    EXPECT_EQ(Text(s, 4, 9, 7), p[0] + std::string(5, p[6]) + p[1]) << c.style;
    for (int row = 5; row <= 7; ++row) EXPECT_EQ(Text(s, row, 9, 7), p[2] + std::string(5, ' ') + p[3]) << c.style;
    EXPECT_EQ(Text(s, 8, 9, 7), p[4] + std::string(5, p[7]) + p[5]) << c.style;
    // Background 1 and foreground 14 give the expected attribute: 1 × 16 + 14 = 0x1E.
    for (int row = 4; row <= 8; ++row) EXPECT_EQ(Attrs(s, row, 9, 7), Times(7, 0x1E)) << c.style;
    // With no shadow, the columns on either side and the rows above and below keep the pattern.
    for (int row = 3; row <= 9; ++row) {
      for (int col : {8, 16}) EXPECT_EQ(Ch(s, row, col), Ch(before, row, col));
    }
    EXPECT_EQ(Text(s, 3, 9, 7), Text(before, 3, 9, 7));
    EXPECT_EQ(Attrs(s, 9, 9, 7), Attrs(before, 9, 9, 7));
  }
}

// Right edge 19 leaves 10 inside columns: "Configuration" is cut to eight letters to fit its
// brackets, an inside of 2 holds only the brackets, and an inside of 1 gets a plain top.
TEST(Windman, TitleIsBracketedAndCutToFit) {
  struct Case {
    int right;
    std::string title, top;
    std::string attrs;  // b: box, t: title
  } cases[] = {
      {19, "Files", "\xC9[Files]\xCD\xCD\xCD\xBB", "bbtttttbbbbb"},
      {19, "Configuration", "\xC9[Configur]\xBB", "bbttttttttbb"},
      {11, "Hi", "\xC9[]\xBB", "bbbb"},
      {10, "Hi", "\xC9\xCD\xBB", "bbb"},
      {19, "", "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB", "bbbbbbbbbbbb"},
  };
  for (const auto& c : cases) {
    FreshScreen();
    WINDMAN(5, 10, 6, c.right, 2, 15, 1, 0, 0, 14, c.title, 0, false);
    Shot s = Capture();
    int width = int(c.top.size());
    EXPECT_EQ(Text(s, 4, 9, width), c.top) << c.title;
    std::string attrs;
    for (char k : c.attrs) attrs += char(k == 't' ? 0x1E : 0x1F);
    EXPECT_EQ(Attrs(s, 4, 9, width), attrs) << c.title;
    EXPECT_EQ(Ch(s, 5, 9), 0xBA);
  }
}

// The frame takes rows 4–8 and columns 9–15; shadows -1 and -2 fall two columns to its left and
// one row below it, while -3 and -9 fall to its right.
TEST(Windman, FourKindsOfShadow) {
  struct Patch {
    int row1, col1, row2, col2;
  };
  struct Case {
    int shadow;
    uint8_t attr;
    bool shade;  // light-shade characters rather than an attribute alone
    std::vector<Patch> patches;
  } cases[] = {
      {0, 0, false, {}},
      {-1, 0x00, false, {{5, 7, 8, 8}, {9, 7, 9, 13}}},
      {-2, 0x08, false, {{5, 7, 8, 8}, {9, 7, 9, 13}}},
      {-3, 0x08, false, {{5, 16, 8, 17}, {9, 11, 9, 17}}},
      {-9, 0x08, false, {{5, 16, 8, 17}, {9, 11, 9, 17}}},
      {0x4E, 0x4E, true, {{5, 7, 8, 8}, {9, 7, 9, 13}}},
  };
  auto inPatch = [](const Case& c, int row, int col) {
    for (const auto& p : c.patches) {
      if (row >= p.row1 && row <= p.row2 && col >= p.col1 && col <= p.col2) return true;
    }
    return false;
  };
  for (const auto& c : cases) {
    FreshScreen();
    Shot before = Capture();
    WINDMAN(5, 10, 7, 14, 1, 15, 1, 0, c.shadow, 14, "", 0, true);
    Shot s = Capture();
    for (int row = 1; row <= 14; ++row) {
      for (int col = 1; col <= 25; ++col) {
        // The frame's own cells are checked by the other Windman tests.
        if (row >= 4 && row <= 8 && col >= 9 && col <= 15) continue;  // the frame
        bool shaded = inPatch(c, row, col);
        EXPECT_EQ(Attr(s, row, col), shaded ? c.attr : Attr(before, row, col))
            << c.shadow << " at " << row << "," << col;
        EXPECT_EQ(Ch(s, row, col), shaded && c.shade ? 0xB0 : Ch(before, row, col))
            << c.shadow << " at " << row << "," << col;
      }
    }
  }
}

// Each grow value must end on exactly the screen drawn with grow 0, for every size and shadow,
// including a one-cell window.
TEST(Windman, GrowingEndsAsTheWindowDrawnAtOnce) {
  struct Rect {
    int top, left, bottom, right;
  } rects[] = {{5, 10, 7, 14}, {3, 30, 20, 33}, {10, 40, 10, 40}, {6, 6, 9, 9}, {2, 4, 22, 76}, {8, 20, 9, 70}};
  for (const auto& r : rects) {
    for (int shadow : {0, -1, -2, -3, 0x70}) {
      FreshScreen();
      WINDMAN(r.top, r.left, r.bottom, r.right, 1, 15, 1, 0, shadow, 14, "Grown", 0, true);
      Shot target = Capture();
      for (int grow : {3, -1}) {
        FreshScreen();
        WINDMAN(r.top, r.left, r.bottom, r.right, 1, 15, 1, grow, shadow, 14, "Grown", 0, true);
        EXPECT_TRUE(Capture() == target) << r.top << "," << r.left << " shadow " << shadow << " grow " << grow;
      }
    }
  }
}

// PgDn moves the window by five items and keeps the lit row, giving a top of 6; Down then lights
// row 2, which is item 7.
TEST(BoxMenu, ListRowsTitleAndHighlight) {
  FreshScreen();
  Keys({KeyPgDn, KeyDown});
  ScriptKey(KeyPairOf(KeyEsc));
  EXPECT_EQ(Choose({Numbered(20)}), 0);
  EXPECT_EQ(Text(Shown, Top - 1, Left - 1, 11), "\xDA[Pick]\xC4\xC4\xC4\xBF");
  // The brackets take the box attribute and only the title's letters take the title attribute.
  EXPECT_EQ(Attrs(Shown, Top - 1, Left, 6), "\x1F\x1E\x1E\x1E\x1E\x1F");
  const char* rows[] = {" Item 6  ", " Item 7  ", " Item 8  ", " Item 9  ", " Item 10 "};
  for (int k = 0; k < Visible; ++k) {
    EXPECT_EQ(Text(Shown, Top + k, Left, 9), rows[k]);
    EXPECT_EQ(Attrs(Shown, Top + k, Left, 9), Times(9, k == 1 ? SelectedAttr : ItemAttr)) << k;
  }
  // Nine fill characters: the widest item, "Item 10", plus a space on each side.
  EXPECT_EQ(Text(Shown, Bottom + 1, Left - 1, 11), "\xC0" + Times(9, 0xC4) + "\xD9");
}

// The column at BarColumn, rows top to bottom; its end rows change depending on whether the list
// can scroll that way.
TEST(BoxMenu, ScrollBarAndItsArrows) {
  struct Case {
    int n, top, bottom;
    std::vector<int> keys;
    std::string column;  // rows top..bottom at right + 1
  } cases[] = {
      {20, 5, 9, {}, "\xB2\xB2\xB2\xB2\x19"},
      {20, 5, 9, {KeyPgDn}, "\x18\xB2\xB2\xB2\x19"},
      {20, 5, 9, {KeyCtrlPgDn}, "\x18\xB2\xB2\xB2\xB2"},
      {20, 5, 9, {KeyCtrlPgDn, KeyCtrlPgUp}, "\xB2\xB2\xB2\xB2\x19"},
      {6, 5, 9, {}, "\xB2\xB2\xB2\xB2\x19"},
      {5, 5, 9, {}, "\xB3\xB3\xB3\xB3\xB3"},  // all fit: the frame's side
      {20, 5, 5, {KeyDown}, "\x19"},  // one row: no room for the up arrow
      {20, 5, 5, {KeyCtrlPgDn}, "\xB2"},
  };
  for (const auto& c : cases) {
    FreshScreen();
    // The pause comes before the keys, so even the first key arrives after the menu has drawn and
    // waited.
    ScriptPause(10);
    Keys(c.keys);
    ScriptKey(KeyPairOf(KeyEsc));
    std::vector<std::string> items = Numbered(c.n);
    Choose({items, c.top, c.bottom});
    std::string column;
    for (int row = c.top; row <= c.bottom; ++row) column += char(Ch(Shown, row, BarColumn(items)));
    EXPECT_EQ(column, c.column) << c.n << " items, " << c.keys.size() << " keys";
    for (int row = c.top; row <= c.bottom; ++row) EXPECT_EQ(Attr(Shown, row, BarColumn(items)), BoxAttr);
  }
}

// From and to are given as {top item, lit row}.
TEST(BoxMenu, KeysMoveTheWindowAndTheSelection) {
  struct Case {
    int n;
    Place from;
    std::vector<int> keys;
    Place to;
  } cases[] = {
      {20, {3, 4}, {KeyHome}, {3, 1}},
      {20, {3, 2}, {KeyEnd}, {3, 5}},
      {3, {1, 1}, {KeyEnd}, {1, 3}},  // a page not full: the last item's row
      {20, {1, 2}, {KeyCtrlPgDn}, {16, 5}},
      {3, {1, 1}, {KeyCtrlPgDn}, {1, 3}},
      {20, {6, 3}, {KeyCtrlPgUp}, {1, 1}},
      {20, {1, 3}, {KeyCtrlPgUp}, {1, 1}},
      {20, {1, 2}, {KeyCtrlQ, KeyCtrlC}, {16, 5}},
      {20, {6, 3}, {KeyCtrlQ, KeyCtrlR}, {1, 1}},
      {20, {1, 2}, {KeyCtrlQ, KeyDown}, {1, 2}},  // the key after Ctrl-Q is used up
      {20, {1, 2}, {KeyCtrlQ, 'c'}, {1, 2}},
      {20, {1, 2}, {KeyPgDn}, {6, 2}},
      {20, {11, 2}, {KeyCtrlC}, {16, 2}},
      {20, {16, 3}, {KeyPgDn}, {16, 3}},
      {7, {1, 5}, {KeyPgDn}, {3, 5}},
      {3, {1, 2}, {KeyPgDn}, {1, 2}},
      {20, {3, 2}, {KeyUp}, {3, 1}},
      {20, {3, 1}, {KeyCtrlE}, {2, 1}},
      {20, {1, 1}, {KeyUp}, {1, 1}},
      {20, {1, 1}, {KeyCtrlX}, {1, 2}},
      {20, {1, 5}, {KeyDown}, {2, 5}},
      {20, {16, 5}, {KeyDown}, {16, 5}},
      {3, {1, 3}, {KeyDown}, {1, 3}},
      {20, {13, 2}, {KeyPgUp}, {8, 2}},
      {20, {4, 3}, {KeyCtrlR}, {1, 3}},
      {20, {1, 2}, {KeyPgUp}, {1, 2}},
      {20, {6, 2}, {'a', KeyF1, KeyRight}, {6, 2}},
  };
  // Goto runs from the first page, so every start is reached only with Down and Up.
  for (const auto& c : cases) {
    FreshScreen();
    Keys(Goto(c.from));
    Keys(c.keys);
    ScriptKey(KeyPairOf(KeyEnter));
    int choice = Choose({Numbered(c.n)});
    Place shown = ShownPlace();
    std::string label = std::to_string(c.n) + " items from " + std::to_string(c.from.first) + "," +
                        std::to_string(c.from.selected) + " key " + std::to_string(c.keys[0]);
    EXPECT_EQ(shown.first, c.to.first) << label;
    EXPECT_EQ(shown.selected, c.to.selected) << label;
    // The number of the item on the lit row: {16, 5} gives 16 + 5 − 1 = 20.
    EXPECT_EQ(choice, c.to.first + c.to.selected - 1) << label;
  }
  FreshScreen();
  // Moving first and cancelling with Esc still returns 0.
  Keys({KeyDown, KeyDown});
  ScriptKey(KeyPairOf(KeyEsc));
  EXPECT_EQ(Choose({Numbered(20)}), 0);
}

// The default menu has items in rows 5–9 and columns 10–18, its frame in rows 4 and 10 and columns
// 9 and 20, and the bar in column 19.
TEST(BoxMenu, MousePicksItemsAndUsesTheArrows) {
  struct Case {
    int n;
    std::vector<int> before;
    int row, col, button;
    int choice;  // 1 when the click did nothing: Enter follows it
  } cases[] = {
      {20, {}, 7, 10, 0, 3},  {20, {}, 7, 18, 0, 3},        {20, {}, 9, 12, 0, 5},  {20, {KeyPgDn}, 5, 12, 0, 6},
      {20, {}, 7, 9, 0, 1},   {20, {}, 7, 20, 0, 1},        {20, {}, 4, 12, 0, 1},  {20, {}, 10, 12, 0, 1},
      {20, {}, 7, 19, 0, 1},  {20, {}, 5, 19, 0, 1},        {20, {}, 9, 19, 0, 2},  {20, {KeyPgDn}, 5, 19, 0, 5},
      {20, {}, 7, 12, 2, 0},  {20, {}, 20, 70, 2, 0},
      {3, {}, 9, 18, 0, 1},   {3, {KeyDown}, 5, 18, 0, 2},  // no scroll bar: the frame's side
      {3, {KeyDown}, 8, 12, 0, 2},                          // below the last item
  };
  for (const auto& c : cases) {
    FreshScreen();
    Keys(c.before);
    // Clicking an item row picks that item; the frame, the bar's middle and rows past the items
    // pick nothing, so Enter gives 1. Button 2 anywhere gives 0, and the bar's end rows scroll the
    // list by one.
    ScriptPause(120);  // pressed well inside a clock tick
    Click(c.row, c.col, c.button);
    ScriptKey(KeyPairOf(KeyEnter));
    EXPECT_EQ(Choose({Numbered(c.n)}), c.choice)
        << c.n << " items, " << c.row << "," << c.col << " button " << c.button;
  }
}

// One step comes at the press and one at each tick of about 55 ms while the button is held: 300 ms
// gives 1 + 5 = 6 steps, reaching item 7, and 1020 ms gives 1 + 18 steps, reaching item 20.
TEST(BoxMenu, HeldArrowRepeatsOncePerTick) {
  struct Case {
    int n, holdMs, choice;
  } cases[] = {
      {30, 20, 2},     // one step: the next tick comes after the release
      {30, 300, 7},    // ticks at 55, 110, … 275 ms
      {30, 1020, 20},
      {8, 1020, 8},    // the arrow goes once the last item shows; holding on does nothing
  };
  for (const auto& c : cases) {
    FreshScreen();
    std::vector<std::string> items = Numbered(c.n);
    Click(Bottom, BarColumn(items), 0, c.holdMs);
    ScriptKey(KeyPairOf(KeyEnter));
    EXPECT_EQ(Choose({items}), c.choice) << c.n << " items held " << c.holdMs;
  }
}

// The click is scripted as in the mouse tests, but with mouse off only the Enter counts, giving
// item 1.
TEST(BoxMenu, WithoutTheMouseClicksMeanNothing) {
  FreshScreen();
  Click(7, 12);
  ScriptKey(KeyPairOf(KeyEnter));
  Call call{Numbered(20)};
  call.mouse = false;
  EXPECT_EQ(Choose(call), 1);
}

// No entries and only empty entries are treated alike: a 14-column placeholder row in the selected
// attribute, and a return of 0 whatever the keys do.
TEST(BoxMenu, EmptyList) {
  for (const auto& items : {std::vector<std::string>{}, std::vector<std::string>{"", ""}}) {
    FreshScreen();
    Keys({KeyDown, KeyEnd, KeyPgDn, KeyCtrlPgDn, KeyUp});
    ScriptKey(KeyPairOf(KeyEnter));
    EXPECT_EQ(Choose({items}), 0);
    EXPECT_EQ(Text(Shown, Top, Left, 14), "...no items...");
    EXPECT_EQ(Attrs(Shown, Top, Left, 14), Times(14, SelectedAttr));
    EXPECT_EQ(Text(Shown, Top + 1, Left, 14), Times(14, ' '));
    EXPECT_EQ(Ch(Shown, Top, Left + 14), 0xB3);
  }
  FreshScreen();
  Click(Top, Left + 2, 0, 500);
  ScriptKey(KeyPairOf(KeyEnter));
  EXPECT_EQ(Choose({{}}), 0);
  // A press held 500 ms ends the menu before its release, so the virtual clock never reaches 500.
  EXPECT_LT(VirtualNowMs(), 500);  // the press itself cancelled
}

// Empty entries up to the last non-empty one, Delta, are rows; the two after it add nothing. So
// End lights item 4, Up lights item 3, and a click on row 5 falls past the list.
TEST(BoxMenu, EmptyEntriesBeforeTheLastAreBlankChoosableRows) {
  std::vector<std::string> items{"Alpha", "", "", "Delta", "", ""};
  FreshScreen();
  Keys({KeyEnd, KeyUp});
  ScriptKey(KeyPairOf(KeyEnter));
  EXPECT_EQ(Choose({items}), 3);
  const char* rows[] = {" Alpha ", "       ", "       ", " Delta ", "       "};
  for (int k = 0; k < Visible; ++k) {
    EXPECT_EQ(Text(Shown, Top + k, Left, 7), rows[k]);
    EXPECT_EQ(Attr(Shown, Top + k, Left), k == 2 ? SelectedAttr : ItemAttr) << k;
  }
  struct Case {
    int row, choice;
  } clicks[] = {{Top + 1, 2}, {Top + 3, 4}, {Top + 4, 1}};  // the last: past item 4, nothing
  for (const auto& c : clicks) {
    FreshScreen();
    Click(c.row, Left + 3);
    ScriptKey(KeyPairOf(KeyEnter));
    EXPECT_EQ(Choose({items}), c.choice) << c.row;
  }
}

// Starting at column 3, 90 characters do not fit: 73 are shown with a space on each side, taking
// columns 3–77, the frame's right side lands on 78, and column 79 keeps the pattern.
TEST(BoxMenu, LongItemMakesTheWidestBox) {
  std::string wide;
  for (int i = 0; i < 90; ++i) wide += char('0' + i % 10);
  FreshScreen();
  Shot before = Capture();
  Keys({KeyDown});
  ScriptKey(KeyPairOf(KeyEnter));
  Call call{{"short", wide}};
  call.left = 3;
  EXPECT_EQ(Choose(call), 2);
  EXPECT_EQ(Text(Shown, Top + 1, 3, 75), " " + wide.substr(0, 73) + " ");
  EXPECT_EQ(Text(Shown, Top, 3, 75), " short" + Times(69, ' '));
  EXPECT_EQ(Ch(Shown, Top - 1, 78), 0xBF);
  EXPECT_EQ(Ch(Shown, Top + 1, 78), 0xB3);
  EXPECT_EQ(Ch(Shown, Top + 1, 79), Ch(before, Top + 1, 79));
}

// Shown holds the menu's last frame, with its shadow; once Choose returns, every cell, the cursor
// shape and the mouse's shown count must be back as they were.
TEST(BoxMenu, ScreenComesBackCellForCellWithEveryShadow) {
  struct Case {
    int shadow, row, col;  // the cell of the shadow farthest from the window
    int ch;                // -1: the character stays
    uint8_t attr;
  } cases[] = {
      {0, 10, 19, 0xD9, BoxAttr}, {-1, 11, 7, -1, 0x00}, {-2, 11, 7, -1, 0x08},
      {-3, 11, 21, -1, 0x08},     {-5, 5, 21, -1, 0x08}, {0x70, 11, 7, 0xB0, 0x70},
  };
  for (const auto& c : cases) {
    for (int grow : {0, 2}) {
      FreshScreen();
      SetCursorShape(6, 7);
      int mouseShown = MouseDriver().shown;
      Shot before = Capture();
      Keys({KeyDown, KeyPgDn});
      ScriptKey(KeyPairOf(KeyEsc));
      Call call{Numbered(20)};
      call.shadow = c.shadow;
      call.grow = grow;
      EXPECT_EQ(Choose(call), 0);
      EXPECT_EQ(Attr(Shown, c.row, c.col), c.attr) << c.shadow;
      EXPECT_EQ(Ch(Shown, c.row, c.col), c.ch < 0 ? Ch(before, c.row, c.col) : c.ch) << c.shadow;
      EXPECT_TRUE(Capture() == before) << "shadow " << c.shadow << " grow " << grow;
      EXPECT_EQ(MouseDriver().shown, mouseShown);
    }
  }
}

// The cursor is hidden during the menu, and both start values come back unchanged afterwards,
// along with the end value.
TEST(BoxMenu, CursorHiddenWhileShownAndPutBack) {
  for (uint8_t start : {uint8_t(6), uint8_t(0x26)}) {
    FreshScreen();
    SetCursorShape(start, 7);
    ScriptKey(KeyPairOf(KeyEsc));
    Choose({Numbered(3)});
    EXPECT_FALSE(CursorShown) << int(start);
    EXPECT_EQ(CursorStart(), start);
    EXPECT_EQ(CursorEnd(), 7);
  }
}

// With the 78-character item at column 10, the frame is cut to 80 − 4 − 1 = 75 inside columns,
// which hold 73 x's and two spaces; 50 characters fit once the frame moves left to 27.
TEST(BoxMenu, TheWindowAndItsShadowStayOnTheScreen) {
  struct Case {
    int left, length, shadow;
    int frameLeft, frameRight;  // where the frame lands
  } cases[] = {
      {10, 78, 0, 4, 80},   // cut to 73 and moved left
      {40, 50, 0, 27, 80},  // moved left, not cut
      {1, 5, 0, 1, 9},      // moved right so its left side shows
      {-6, 5, 0, 1, 9},
      {5, 90, -3, 2, 78},   // the shadow's two columns on the right fit too
      {3, 90, 1, 3, 79},    // … and on the left
      {10, 20, 0, 9, 32},   // room enough: where it was asked for
  };
  for (const auto& c : cases) {
    FreshScreen();
    Shot before = Capture();
    ScriptPause(10);
    ScriptKey(KeyPairOf(KeyEnter));
    Call call{{std::string(size_t(c.length), 'x'), "short"}};
    call.left = c.left;
    call.shadow = c.shadow;
    call.bottom = Top + 1;
    EXPECT_EQ(Choose(call), 1) << c.left << " " << c.length;
    int inner = c.frameRight - c.frameLeft - 1;
    EXPECT_EQ(Text(Shown, Top - 1, c.frameLeft, 2), "\xDA[") << c.left << " " << c.length;
    EXPECT_EQ(Ch(Shown, Top - 1, c.frameRight), 0xBF) << c.left << " " << c.length;
    EXPECT_EQ(Text(Shown, Top, c.frameLeft, inner + 2), "\xB3 " + std::string(size_t(std::min(c.length, 73)), 'x') +
                                                            std::string(size_t(inner - std::min(c.length, 73) - 1), ' ') + "\xB3")
        << c.left << " " << c.length;
    EXPECT_EQ(Ch(Shown, Top + 2, c.frameLeft), 0xC0) << c.left << " " << c.length;
    // The rows above the title row and below the frame's bottom row keep the pattern.
    for (int row : {Top - 2, Top + 4}) EXPECT_EQ(Text(Shown, row, 1, 80), Text(before, row, 1, 80)) << row;
  }
}

// A press already down when the menu opens, and its release, are ignored by this menu; a press
// made after the menu is open counts once as a click.
TEST(BoxMenu, APressActsOnceAndOnlyInTheMenuItStartedIn) {
  struct Case {
    int button;
    bool downAtOpen;  // pressed on the menu before this one, still held
    int thenRow;      // 0: Enter, else a quick click there
    int choice;
  } cases[] = {
      {0, true, 0, 1},  // the held press picks nothing here
      {2, true, 0, 1},  // nor does it cancel
      {0, true, 8, 4},  // a new click after the release does
      {0, false, 7, 3}, // pressed and let go between two looks: still a click
  };
  for (const auto& c : cases) {
    FreshScreen();
    if (c.downAtOpen) {
      ScriptMouse({c.button, true, false, false, 7, 12});
      bool left = false, right = false;
      MouseHeld(left, right);
      ScriptPause(200);
      ScriptMouse({c.button, false, false, false, 7, 12});
    }
    ScriptPause(120);
    if (c.thenRow) Click(c.thenRow, 12, 0, 0);
    ScriptPause(120);
    ScriptKey(KeyPairOf(KeyEnter));
    EXPECT_EQ(Choose({Numbered(20)}), c.choice) << c.button << " " << c.downAtOpen << " " << c.thenRow;
  }
}

// When the asked-for rows do not fit the terminal, the frame is lifted or shortened, and the items
// scroll so that n − 1 Downs and Enter still choose item n.
TEST(BoxMenu, AMenuKeepsToTheRowsInViewAndScrollsWhenTallerThanThey) {
  struct Case {
    int terminalRows, top, n;
    int frameTop, frameBottom;
  } cases[] = {
      {25, 18, 6, 17, 24},  // room enough: where it was asked for
      {24, 18, 6, 16, 23},  // lifted off the row the terminal drops
      {12, 9, 14, 1, 11},   // shortened: the items scroll
  };
  for (const auto& c : cases) {
    FreshScreen(c.terminalRows);
    Call call{Numbered(c.n)};
    call.top = c.top;
    call.bottom = c.top + c.n - 1;
    Keys(std::vector<int>(size_t(c.n - 1), KeyDown));
    Keys({KeyEnter});
    EXPECT_EQ(Choose(call), c.n) << c.terminalRows;  // every item within reach
    EXPECT_EQ(Ch(Shown, c.frameTop, Left - 1), 0xDA) << c.terminalRows;
    EXPECT_EQ(Ch(Shown, c.frameBottom, Left - 1), 0xC0) << c.terminalRows;
    std::string last = "Item " + std::to_string(c.n);
    EXPECT_EQ(Text(Shown, c.frameBottom - 1, Left + 1, int(last.size())), last) << c.terminalRows;
  }
}
