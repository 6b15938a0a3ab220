// A small terminal that understands exactly the sequences the terminal
// backend may send, so tests can replay its output and see the result.
// Anything else it receives is recorded as a fault.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A wide character's second column holds glyph 0; combining marks sent
// after a character join its cell.
struct MiniCell {
  char32_t glyph = U' ';
  uint8_t attr = 0x07;
  std::u32string marks;
  bool underline = false;
  bool operator==(const MiniCell&) const = default;
};

struct MiniTerminal {
  int rows, columns;
  std::vector<MiniCell> cells;
  int row = 0, col = 0, top = 0, bottom;
  uint8_t attr = 0x07;
  bool underline = false;
  bool cursorVisible = true;
  int bells = 0;
  int savedRow = 0, savedCol = 0;  // ESC 7 keeps the place and colours, ESC 8 restores them
  uint8_t savedAttr = 0x07;
  bool savedUnderline = false;
  int markRow = -1, markCol = -1;  // the cell a combining mark joins: the last written
  std::vector<std::string> faults;

  MiniTerminal(int r, int c);
  void Feed(const std::string& bytes);
  MiniCell& At(int r, int c) { return cells[size_t(r * columns + c)]; }
};
