/*
 * Tests the text-screen layer on the memory backend: attribute packing, direct cell writes,
 * rectangle save and restore, cursor and adapter queries, the console colour query, cells carrying
 * Unicode text, and text modes of any size. Tests that touch the screen begin with
 * UseMemoryBackend, sized as a terminal of rows and columns where needed. They read results back
 * with ScreenText, ScreenAttrs, CellChar and CellAttr, all with 1-based rows and columns.
 */
#include <gtest/gtest.h>

#include <vector>

#include "GETCOLOR.h"
#include "platform/console.h"
#include "platform/memory_backend.h"
#include "platform/video.h"
#include "screen.h"

TEST(Attributes, PackAndUnpack) {
  // Foreground fills the low four bits, background bits 4 to 6, and bit 7 is set by a foreground
  // of 16 or more or a background of 8 or more. {7, 9} packs as 0x80 + 0x10 + 0x07 = 0x97, and
  // splitting gives back 7 + 16 = 23 and 9 & 7 = 1.
  struct Case {
    int fg, bg;
    uint8_t attr;
    int splitFg, splitBg;
  } cases[] = {{15, 0, 0x0F, 15, 0}, {31, 1, 0x9F, 31, 1}, {7, 9, 0x97, 23, 1},
               {0, 7, 0x70, 0, 7},   {16, 0, 0x80, 16, 0}, {14, 3, 0x3E, 14, 3}};
  for (auto c : cases) {
    EXPECT_EQ(MakeAttr(c.fg, c.bg), c.attr) << c.fg << "," << c.bg;
    uint8_t to = 0;
    MakeAttrTo(c.fg, c.bg, to);
    EXPECT_EQ(to, c.attr);
    int fg = -1, bg = -1;
    SplitAttr(fg, bg, c.attr);
    EXPECT_EQ(fg, c.splitFg);
    EXPECT_EQ(bg, c.splitBg);
  }
}

TEST(DirectWrites, FillCellsWithoutTouchingTheRest) {
  UseMemoryBackend();
  PutText(std::string(80, 'x'), 25, 1, 0x1E, 0, true);
  EXPECT_EQ(ScreenText(25), std::string(80, 'x'));
  // ScreenAttrs gives two upper-case hex digits per cell.
  EXPECT_EQ(ScreenAttrs(25), [] { std::string s; for (int i = 0; i < 80; ++i) s += "1E"; return s; }());
  EXPECT_EQ(ScreenText(24), std::string(80, ' '));

  PutChars("ab", 2, 79, 0, false);  // runs on into the next row, attributes kept
  EXPECT_EQ(CellChar(2, 80), 'b');
  EXPECT_EQ(CellAttr(2, 80), 0x07);
  PutText("", 3, 1, 0x70, 0, true);
  EXPECT_EQ(CellAttr(3, 1), 0x07);
  PutText("far", 25, 80, 0x70, 20, true);  // beyond video memory: dropped, no crash

  FillAttr(3, 5, 4, 6, 0x4F, 0, true);
  // String positions 6 to 13 are columns 4 to 7, so only columns 5 and 6 change on both rows, and
  // their characters stay blank.
  EXPECT_EQ(ScreenAttrs(3).substr(6, 8), "074F4F07");
  EXPECT_EQ(ScreenAttrs(4).substr(6, 8), "074F4F07");
  EXPECT_EQ(CellChar(3, 5), ' ');
}

TEST(DirectWrites, FillAttrUsesEightyColumnRowsInTallModes) {
  UseMemoryBackend(50, 80);
  for (int rows : {43, 50}) {
    SetTextRows(rows);
    // Filling the bottom row's 80 columns must not spill onto the row above, in the 43- and 50-row
    // modes alike.
    FillAttr(rows, 1, rows, 80, 0x2A, 0, true);
    EXPECT_EQ(CellAttr(rows, 1), 0x2A);
    EXPECT_EQ(CellAttr(rows, 80), 0x2A);
    EXPECT_EQ(CellAttr(rows - 1, 80), 0x07);
    FillAttr(rows, 1, rows, 80, 0x07, 0, true);
  }
}

TEST(Rectangles, SaveAndRestoreAreExact) {
  UseMemoryBackend();
  for (int r = 1; r <= 25; ++r) {
    // Each cell gets character r × 7 + c and attribute r + c × 3.
    for (int c = 1; c <= 80; ++c) SetCell(r, c, uint8_t(r * 7 + c), uint8_t(r + c * 3));
  }
  std::vector<uint8_t> before;
  SaveRect(before, 5, 10, 12, 40, 0, true);
  int count = 0;
  // Rows 5 to 12 and columns 10 to 40 give 8 × 31 = 248 cells, saved as character then attribute.
  // The first pair is 5 × 7 + 10 = 45 and 5 + 10 × 3 = 35.
  RectCells(5, 10, 12, 40, count);
  EXPECT_EQ(count, 8 * 31);
  EXPECT_EQ(before.size(), size_t(count * 2));
  EXPECT_EQ(before[0], uint8_t(5 * 7 + 10));
  EXPECT_EQ(before[1], uint8_t(5 + 30));

  std::vector<std::string> screen;
  for (int r = 1; r <= 25; ++r) screen.push_back(ScreenText(r) + ScreenAttrs(r));
  for (int r = 5; r <= 12; ++r) PutText(std::string(31, '#'), r, 10, 0x5D, 0, true);
  RestoreRect(before, 5, 10, 12, 40, 0, true);
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(ScreenText(r) + ScreenAttrs(r), screen[size_t(r - 1)]);
  // The two bytes restore only cell (1,1) as character 1, so cell (1,2) keeps 1 × 7 + 2 = 9.
  RestoreRect({1, 2}, 1, 1, 25, 80, 0, true);  // a short buffer restores what it has
  EXPECT_EQ(CellChar(1, 1), 1);
  EXPECT_EQ(CellChar(1, 2), 1 * 7 + 2);
}

TEST(ClearToEndOfLine, BlanksFromTheCursorInItsAttribute) {
  UseMemoryBackend();
  PutText("abcdefgh", 7, 1, 0x1F, 0, true);
  PutText("zz", 7, 79, 0x2E, 0, true);
  SetCursorPosition(7, 4);
  ClearToEndOfLine();
  // Columns 4 to 80 are blanked in the attribute of the cell under the cursor, 0x1F, replacing the
  // 0x2E at column 80, and the cursor stays put.
  EXPECT_EQ(ScreenText(7), "abc" + std::string(77, ' '));
  EXPECT_EQ(CellAttr(7, 80), 0x1F);
  EXPECT_EQ(CursorCol(), 4);
}

TEST(AdapterQueries, FollowTheModeAndTheTerminal) {
  struct Case {
    int terminalRows;
    bool ega, vga;
  } cases[] = {{24, false, false}, {43, true, false}, {50, true, true}, {60, true, true}};
  for (auto c : cases) {
    UseMemoryBackend(c.terminalRows, 80);
    EXPECT_EQ(HasEga(), c.ega) << c.terminalRows;
    EXPECT_EQ(IsVgaBios(), c.vga) << c.terminalRows;
  }
  // The 25-row page is 4096 bytes rather than 25 × 160 = 4000, and the 50-row page is 50 × 160 =
  // 8000; at 50 rows ScreenRows reports 49.
  struct Mode {
    int rows, pageLength, screenRows, cellLess1;
  } modes[] = {{25, 4096, 25, 15}, {43, 7168, 43, 7}, {50, 8000, 49, 7}};
  for (auto m : modes) {
    SetTextRows(m.rows);
    EXPECT_EQ(PageLength(), m.pageLength);
    EXPECT_EQ(ScreenRows(), m.screenRows);
    int visible = 0, start = 0, end = 0, height = 0;
    GetCursorShape(visible, start, end, height);
    EXPECT_EQ(visible, 1);
    EXPECT_EQ(height, m.cellLess1);
  }
  // Bit 0x20 in the start line hides the cursor, and start 6 and end 7 come back with visible 0.
  SetCursorShape(0x20 | 6, 7);
  int visible = 1, start = 0, end = 0, height = 0;
  GetCursorShape(visible, start, end, height);
  EXPECT_EQ((std::vector<int>{visible, start, end}), (std::vector<int>{0, 6, 7}));
  int mode = 0, columns = 0, page = -1;
  GetVideoMode(mode, columns, page);
  EXPECT_EQ((std::vector<int>{mode, columns, page}), (std::vector<int>{3, 80, 0}));
  EXPECT_TRUE(IsColorAdapter());
}

TEST(GETCOLOR, ReportsAndKeepsTheConsoleColours) {
  UseMemoryBackend();
  SetCell(1, 1, 7, 0x4E);  // a control code at the top left stays as it is
  SetCursorPosition(9, 9);
  // Foreground 30 packs as 0x80 + 0x0E and background 3 as 0x30, giving 0xBE.
  ConsoleColor(30, 3);
  int fg = 0, bg = 0;
  GETCOLOR(fg, bg);
  EXPECT_EQ(fg, 30);
  EXPECT_EQ(bg, 3);
  EXPECT_EQ(ConsoleAttr(), 0xBE);
  EXPECT_EQ(CellChar(1, 1), 7);
  EXPECT_EQ(CellAttr(1, 1), 0x4E);
  EXPECT_EQ(CursorRow(), 9);
  EXPECT_EQ(BeepCount(), 0);
}

namespace {

const std::string Tokyo = "\xe6\x9d\xb1\xe4\xba\xac";  // two wide characters

// Collects the single byte each of count cells from col holds, which is what programs read.
std::string Bytes(int row, int col, int count) {
  std::string bytes;
  for (int c = col; c < col + count; ++c) bytes += char(CellChar(row, c));
  return bytes;
}

}  // namespace

TEST(UnicodeCells, CarryWhatCodePage437LacksBehindAStandIn) {
  UseMemoryBackend();
  PutUtf8("caf\xc3\xa9 \xd0\xbc" + Tokyo + "e\xcc\x81!", 2, 1, 0x1E);
  const std::string shown = "caf\xc3\xa9 \xd0\xbc" + Tokyo + "e\xcc\x81!";
  EXPECT_EQ(ScreenText(2).substr(0, shown.size()), shown);
  // ScreenText shows the UTF-8 as written, while each cell holds one byte, so the two views
  // differ.
  EXPECT_EQ(Bytes(2, 1, 12), "caf\x82 ?? ? e!");  // what programs read back
  EXPECT_EQ(CellAttr(2, 9), 0x1E);
  // lastCol cuts: a wide character that would straddle it leaves a blank.
  PutText("xxxxxxx", 3, 1, 0x07, 0, true);
  // With lastCol 5, the first wide character takes columns 3 and 4 and the second would straddle
  // 5. Column 5 goes blank and columns 6 and 7 keep their x.
  PutUtf8("ab" + Tokyo, 3, 1, 0x07, 5);
  EXPECT_EQ(ScreenText(3).substr(0, 8), "ab\xe6\x9d\xb1 xx");
}

TEST(UnicodeCells, AnyByteWriteDropsTheCharacterAndBreaksAPairCleanly) {
  // Tokyo fills columns 1 to 4 as two pairs. A byte write on either half blanks the other half of
  // that pair, while FillAttr changes only attributes and leaves the text.
  struct Case {
    const char* how;
    void (*write)();
    std::string shown;
  } cases[] = {
      {"SetCell on a lead", [] { SetCell(1, 1, 'x', 7); }, "x \xe4\xba\xac"},
      {"SetCell on a tail", [] { SetCell(1, 2, 'x', 7); }, " x\xe4\xba\xac"},
      {"PutText", [] { PutText("yz", 1, 2, 7, 0, true); }, " yz "},
      {"PutChars", [] { PutChars("q", 1, 4, 0, true); }, "\xe6\x9d\xb1 q"},
      {"ClearToEndOfLine", [] { SetCursorPosition(1, 3); ClearToEndOfLine(); }, "\xe6\x9d\xb1  "},
      {"console print", [] { ConsoleLocate(1, 3); ConsolePrint("k"); }, "\xe6\x9d\xb1k "},
      {"attribute only", [] { FillAttr(1, 1, 1, 4, 0x70, 0, true); }, Tokyo},
  };
  for (const Case& c : cases) {
    UseMemoryBackend();
    PutUtf8(Tokyo, 1, 1, 0x07);
    c.write();
    EXPECT_EQ(ScreenText(1).substr(0, c.shown.size()), c.shown) << c.how;
  }
}

TEST(UnicodeCells, SaveRestoreScrollAndModeSwitch) {
  UseMemoryBackend();
  PutUtf8("\xd0\xbc" + Tokyo + "e\xcc\x81", 3, 10, 0x07);
  const std::string row3 = ScreenText(3);
  std::vector<uint8_t> saved;
  SaveRect(saved, 2, 5, 4, 30, 0, true);
  PutText(std::string(26, '#'), 3, 5, 0x70, 0, true);
  // Restoring brings back the carried characters, not only the bytes.
  RestoreRect(saved, 2, 5, 4, 30, 0, true);
  EXPECT_EQ(ScreenText(3), row3);

  // The console's scroll moves carried characters with their rows.
  ConsoleLocate(ScreenRows(), 1);
  // Two line feeds on the bottom row scroll twice, so row 3 becomes row 1 and row 3 no longer
  // holds the first character's lead byte.
  ConsolePrint("\r\n\r\n");
  EXPECT_EQ(ScreenText(1), row3);
  EXPECT_EQ(ScreenText(3).find('\xd0'), std::string::npos);

  // A mode change drops the carried characters, leaving the bytes programs read, from column 10
  // on.
  SetTextRows(43);
  EXPECT_EQ(ScreenText(1).substr(9, 6), "?? ? e");
}

// A text mode of any size: another width keeps each kept row's cells that
// still fit, more rows come blank, and the size is capped.
TEST(TextModes, AnySizeKeepsWhatFits) {
  UseMemoryBackend(100, 300);
  SetTextMode(30, 120);
  EXPECT_EQ(ScreenColumns(), 120);
  EXPECT_EQ(PageLength(), 30 * 120 * 2);
  PutText("far", 2, 100, 0x1E, 0, true);
  PutText("near", 29, 10, 0x1E, 0, true);
  SetCursorPosition(29, 118);
  // Growing to 60 by 200 keeps every cell that fits and blanks the new area.
  SetTextMode(60, 200);
  EXPECT_EQ(CellChar(2, 100), 'f');
  EXPECT_EQ(CellAttr(2, 102), 0x1E);
  EXPECT_EQ(CellChar(29, 10), 'n');
  EXPECT_EQ(CellChar(45, 150), ' ');
  EXPECT_EQ(CellChar(2, 150), ' ');
  // Shrinking to 20 by 80 drops the text at column 100 and pulls the cursor from (29, 118) to (20,
  // 80).
  SetTextMode(20, 80);
  EXPECT_EQ(CellChar(2, 80), ' ');
  EXPECT_EQ(TextRows(), 20);
  EXPECT_EQ(CursorRow(), 20);
  EXPECT_EQ(CursorCol(), 80);
  // Sizes past the maximums are capped, and the capped corner cell can still be written.
  SetTextMode(MaxTextRows + 1, MaxTextColumns + 1);
  EXPECT_EQ(TextRows(), MaxTextRows);
  EXPECT_EQ(ScreenColumns(), MaxTextColumns);
  PutText("z", MaxTextRows, MaxTextColumns, 0x07, 0, true);
  EXPECT_EQ(CellChar(MaxTextRows, MaxTextColumns), 'z');
  // SetTextRows returns to 80 columns and a 4096-byte page, whatever the width was.
  SetTextRows(25);
  EXPECT_EQ(ScreenColumns(), 80);
  EXPECT_EQ(PageLength(), 4096);
}
