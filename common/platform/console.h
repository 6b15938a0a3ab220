// The console as programs print to it: teletype output at the cursor in the
// current colours, with wrap and scroll, and line input with echo.
#pragma once

#include <string>
#include <vector>

// Colours for what is printed: foreground 0-31 (16-31 blink), background 0-7.
void ConsoleColor(int foreground, int background);
int ConsoleAttr();
void ConsoleLocate(int row, int col);
// Bytes print as their glyphs, except BEL (beep), BS, LF and CR.
void ConsolePrint(const std::string& text);
void ConsolePrintLine(const std::string& text);  // with CR LF after it
// Every byte as its glyph, control codes included; wraps and scrolls.
void ConsolePrintGlyphs(const std::string& text);
void ConsoleClear();                             // blanks in the current colours, cursor home
void ConsoleBeep();
// Reads a line at the cursor with echo: typing, Backspace, Enter. Esc ends
// it with the answer "\x1b". The answer is the typed ASCII bytes; once a
// typed character is beyond ASCII, the whole answer is UTF-8, so no typed
// character is lost. Backspace takes a whole character
// (with the marks typed after it) and maxLength counts characters. The
// answer's spelling is kept for the file names it may hold.
std::string ConsoleInputLine(size_t maxLength = 255);

// A line input with more to it: a label printed before the typed text,
// earlier answers (oldest first) that Up and Down bring back, and keys the
// caller takes itself: extraKey gets each key the line does not use and
// says whether it took it; it may change the label, which is then shown
// again before the text typed so far.
struct LineInput {
  std::string label;
  const std::vector<std::string>* history = nullptr;
  bool (*extraKey)(int key, std::string& label) = nullptr;
};
std::string ConsoleInputLine(LineInput& input, size_t maxLength = 255);
// An answer that is none: Enter alone, or Esc.
bool NoAnswer(const std::string& answer);
