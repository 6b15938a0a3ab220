#include "GetKey.h"
#include "LoadEmblem.h"
#include "commands.h"
#include "platform/console.h"
#include "screen.h"
#include "viewer_state.h"

namespace {

constexpr const char* KeyLines[] = {
    "  Up        move up one line              Alt-J or Alt-G start a shell",
    "  Down      move down one line            Alt-M  mark top line for copy/print",
    "  Home/End  move to top/bottom of doc     Alt-B  mark bottom line for copy/print",
    "  PgUp/PgDn move screen's worth in doc    Alt-U  unmark all lines",
    "  +/-/G/#   go to given line number       Alt-C or Alt-D copy marked/all lines",
    "  Right     move right one column         Alt-P  print marked/all lines",
    "  Left      move left one column          \\ / F  forward search text (/ exact)",
    "  Tab       move 8 columns to the right   F3     forward search for same text",
    "  Shift-Tab move 8 columns to the left    F9     backward search for same text",
    "  Ctrl-Right move to far right of doc     Alt-E  shift to 43/50 lines (EGA/VGA)",
    "  Ctrl-Left move to far left of document  Alt-R  show ruler line",
    "  F1        get this help screen          q Space b j k n N  pager keys too",
    "  Esc       leave program                 Ctrl-F page eject on printer",
};

// A number as the viewer's messages print it: one leading blank.
std::string Number(int n) { return (n < 0 ? "" : " ") + std::to_string(n); }

}  // namespace

void ShowHelp() {
  ConsoleClear();
  if (State.PageStep == 20) {
    if (State.EmblemText.empty()) State.EmblemText = LoadEmblem(EmblemBlock, Settings.Mono);
  } else {
    State.EmblemText.clear();
  }
  ConsolePrintLine("VIRD file viewer, written by the VIRD developers " + State.EmblemText +
                   " and made by the VIRD team");
  for (const char* line : KeyLines) ConsolePrintLine(line);
  ConsolePrintLine("");
  ConsolePrintLine(State.MarkTop == 0 ? "No lines are marked at this point."
                                      : "Lines marked: " + Number(State.MarkTop) + " to" + Number(State.MarkBottom));
  if (State.SearchText.empty()) {
    ConsolePrintLine("No search word in the queue.");
  } else {
    std::string where = State.SearchHit ? ", found at line" + Number(State.FoundLine) : ", not found";
    ConsolePrint("Last search text was \"");
    ConsolePrintText(State.SearchText);
    ConsolePrintLine("\"" + where);
    ConsolePrintLine("  Pressing F3 will search for next occurrence of it, F9 for prior.");
  }
  ConsolePrint("Press a key to return to document");
  GetKey(0);
}
