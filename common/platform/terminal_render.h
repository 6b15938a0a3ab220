// Turns the text screen into the shortest byte stream that brings a
// terminal from what it shows to what video memory holds (ECMA-48/xterm
// sequences only, no terminfo).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/video.h"

// A cell byte as its glyph, or a carried character (ch 0) sent as UTF-8.
struct RenderCell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  CarriedChar carried{};
  bool operator==(const RenderCell&) const = default;
};

// What should be on the terminal: rows × columns cells, 0-based cursor.
struct Frame {
  int rows = 0, columns = 0;
  std::vector<RenderCell> cells;
  int cursorRow = 0, cursorCol = 0;
  bool cursorVisible = true;
  bool last = false;  // the terminal is handed on: the cursor goes where it is, even hidden
};

// What the terminal is believed to show.
struct RenderState {
  bool fresh = true;  // nothing known: clear and draw everything
  int rows = 0, columns = 0;
  std::vector<RenderCell> shown;
  int sgr = -1;                      // attribute the terminal draws in; -1 unknown
  int cursorRow = -1, cursorCol = -1;  // -1 unknown
  int cursorShown = -1;
  int regionTop = -1, regionBottom = -1;  // the scroll region, 0-based rows
  // What the terminal saved (ESC 7): a far place written often, such as a
  // changing number, is then reached with ESC 8, its colours with it.
  int savedRow = -1, savedCol = -1, savedSgr = -1;
  bool savedThisFrame = false;
  bool trueColor = false;
  bool drawUserGlyphs = true;  // approximate loaded glyphs, else the built-in ones
  int glyphGeneration = -1;
  std::array<std::string, 256> glyphs;
};

// The frame video memory makes on a terminal of the given size.
Frame CaptureFrame(int terminalRows, int terminalColumns);
// Appends to `out` what turns the terminal into `frame`.
void RenderFrame(RenderState& state, const Frame& frame, std::string& out);
// What leaves the shown screen to the shell for good: colours and scroll
// region reset, the cursor at the start of an empty line below the last
// text (the terminal scrolls once when that text is on its last row).
// Empty when nothing was shown, so nothing is known of the screen.
std::string LeavingSequence(const RenderState& state, int terminalRows);
// The SGR parameters that select an attribute's colours and blink.
std::string SgrParameters(uint8_t attr, bool trueColor);
