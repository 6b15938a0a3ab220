/*
 * Shows a pause prompt, waits for a key or a click, wipes the prompt line, then either ends the
 * program on Esc or goes on, clearing the screen when asked.
 */
#include "MorePause.h"

#include "GETCOLOR.h"
#include "dos_helpers.h"
#include "keyboard_mouse.h"
#include "platform/console.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "platform/video.h"
#include "screen.h"

void MorePause(const std::string& message, bool clear, bool mono, std::string& emblemText) {
  while (KeyWaiting()) TakeKey();
  if (OutputRedirected()) return;
  std::string text = !message.empty() && message[0] == '\0' ? message : message + " -- press any key, Esc to abort";
  if (mono) {
    ConsolePrint(text);
  } else {
    int fg = 0, bg = 0;
    GETCOLOR(fg, bg);
    // Bright white (15) over the current background, except that a background of 7 is replaced by
    // 0; the saved colours are put back straight after.
    ConsoleColor(15, bg == 7 ? 0 : bg);
    ConsolePrint(text);
    ConsoleColor(fg, bg);
  }
  int ch = 0, scan = 0, left = 0, right = 0;
  WaitKeyOrClick(false, ch, scan, left, right);
  // The emblem's character codes are given back their standard glyphs once the key has come.
  if (!emblemText.empty()) {
    LoadStandardGlyphs();
    emblemText.clear();
  }
  // Back to column 1 of the prompt's row, and the line is cleared so the prompt disappears.
  ConsoleLocate(CursorRow(), 1);
  ClearToEndOfLine();
  if (ch == KeyEsc) {
    ConsolePrintLine("Escape pressed.  Aborting...");
    SetExitCode(255);
    EndProgram();
  }
  if (clear) ConsoleClear();
}
