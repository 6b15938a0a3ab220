// A test program for the terminal backend: it draws every glyph in every
// colour and a line of UTF-8 text, then logs each key it receives (and mouse presses) to the file
// named as its first argument until Esc. Alt-J hands the terminal to a
// child that writes the terminal's settings to the file named second. A
// third argument "poll" makes it wait the way a key loop does, polling the
// keyboard and the mouse.
#include <cstdio>
#include <string>
#include <unistd.h>

#include "keyboard_mouse.h"
#include "platform/backend.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "screen.h"

namespace {

void DrawGlyphs() {
  ConsoleColor(7, 0);
  ConsoleClear();
  PutText("All 256 glyphs, foreground by column:", 1, 1, MakeAttr(15, 1), 0, true);
  for (int code = 0; code < 256; ++code) {
    int fg = code % 16;
    PutText(std::string(1, char(code)), 2 + code / 16, 1 + (code % 16) * 3,
            MakeAttr(fg, fg == 0 ? 7 : 0), 0, true);
  }
  for (int bg = 0; bg < 8; ++bg) PutText("  bg  ", 19, 1 + bg * 6, MakeAttr(15, bg), 0, true);
  PutText("blink", 19, 50, MakeAttr(30, 1), 0, true);
  PutUtf8("UTF-8: Z\xc3\xbcrich \xe6\x9d\xb1\xe4\xba\xac \xd0\xbc\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0 e\xcc\x81 \xc2\x9b|", 23, 1,
          MakeAttr(14, 1));
  PutText("#", 23, 40, MakeAttr(14, 1), 0, true);
  PutText("Keys go to the log; Esc ends.", 25, 1, MakeAttr(0, 7), 0, true);
  ConsoleLocate(21, 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  FILE* log = std::fopen(argv[1], "w");
  if (!log) return 2;
  std::fprintf(log, "PID %d\n", int(getpid()));
  std::fflush(log);
  DrawGlyphs();
  int buttons = 0;
  MouseReset(buttons);
  bool polling = argc > 3 && std::string(argv[3]) == "poll";
  for (;;) {
    int ch = 0, scan = 0, left = 0, right = 0;
    if (polling) {
      PollKey(ch, scan);
      MousePresses(left, right);
      if (ch == 0 && scan == 0 && left == 0 && right == 0) continue;
    } else {
      WaitKeyOrClick(buttons > 0, ch, scan, left, right);
    }
    if (left || right) {
      int row = 0, col = 0;
      MousePos(row, col);
      std::fprintf(log, "MOUSE %d %d %d %d\n", left, right, row, col);
    } else if (KeyCode(ch, scan) == KeyAltJ && argc > 2) {
      int code = Backend().runChild({"/bin/sh", "-c", std::string("stty -a > ") + argv[2]});
      std::fprintf(log, "CHILD %d\n", code);
    } else {
      std::fprintf(log, "KEY %d %d\n", ch, scan);
      ConsoleLocate(21, 1);
      ConsolePrint("Last key: " + std::to_string(ch) + " " + std::to_string(scan) + "      ");
    }
    std::fflush(log);
    if (ch == KeyEsc) break;
  }
  std::fclose(log);
  return 0;
}
