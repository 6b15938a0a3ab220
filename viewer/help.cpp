#include <algorithm>
#include <vector>

#include "GetKey.h"
#include "LoadEmblem.h"
#include "commands.h"
#include "platform/console.h"
#include "screen.h"
#include "viewer_state.h"

namespace {

struct KeyEntry {
  const char* key;
  const char* meaning;
};

// Moving about: the left column at 80 columns, with its keys 10 wide.
constexpr KeyEntry MoveKeys[] = {
    {"Up", "move up one line"},
    {"Down", "move down one line"},
    {"Home/End", "move to top/bottom of doc"},
    {"< >", "move to first/last line"},
    {"PgUp/PgDn", "move screen's worth in doc"},
    {"Ctrl-B", "move a screen back"},
    {"d/Ctrl-D", "move down half a screen"},
    {"u/Ctrl-U", "move up half a screen"},
    {"+/-/G/#", "go to given line number"},
    {"Right", "move right one column"},
    {"Left", "move left one column"},
    {"Tab", "move 8 columns to the right"},
    {"Shift-Tab", "move 8 columns to the left"},
    {"Ctrl-Right", "move to far right of doc"},
    {"Ctrl-Left", "move to far left of document"},
    {"=", "show where you are in doc"},
    {"F1/h", "get this help screen"},
    {"Esc", "leave program"},
};
// The other commands: the right column, keys 7 wide.
constexpr KeyEntry CommandKeys[] = {
    {"Alt-J or Alt-G", "start a shell"},
    {"Alt-M", "mark top line for copy/print"},
    {"Alt-B", "mark bottom line for copy/print"},
    {"Alt-U", "unmark all lines"},
    {"Alt-C or Alt-D", "copy marked/all lines"},
    {"Alt-P", "print marked/all lines"},
    {"\\ / F", "forward search text (/ exact)"},
    {"?", "backward search text (exact)"},
    {"F3", "forward search for same text"},
    {"F9", "backward search for same text"},
    {"Ctrl-R", "text/pattern at search prompt"},
    {"Up/Down", "earlier answers at a prompt"},
    {"Alt-E", "whole window/80x25/43-50 lines"},
    {"Alt-W", "wrap at width/at words/off"},
    {"Alt-R", "show ruler line"},
    {"Alt-V", "verify document unchanged"},
    {"q Space b j k n N ", "pager keys too"},  // a wider gap: the keys are letters
    {"Ctrl-F", "page eject on printer"},
};

constexpr size_t LeftColumn = 42, MoveKeyWidth = 10, CommandKeyWidth = 7;

// A row of the help; `text` rows may hold the search text, which shows
// as the page shows it.
struct HelpRow {
  std::string line;
  bool text = false;
};

std::string Entry(const KeyEntry& entry, size_t keyWidth) {
  std::string key = entry.key;
  return key + std::string(key.size() < keyWidth ? keyWidth - key.size() : 1, ' ') + entry.meaning;
}

// A number as the viewer's messages print it: one leading blank.
std::string Number(int n) { return (n < 0 ? "" : " ") + std::to_string(n); }

// A line broken at blanks into rows of at most `width` bytes; a word wider
// than that is cut, never inside a UTF-8 character.
void Fold(std::string line, size_t width, bool text, std::vector<HelpRow>& rows) {
  while (line.size() > width) {
    size_t cut = line.rfind(' ', width);
    size_t next = cut;
    if (cut == std::string::npos || line.find_first_not_of(' ') >= cut) {
      cut = width;
      while (cut > 1 && (uint8_t(line[cut]) & 0xC0) == 0x80) --cut;
      next = cut;
    } else {
      next = line.find_first_not_of(' ', cut);
    }
    rows.push_back({line.substr(0, cut), text});
    line.erase(0, next);
  }
  rows.push_back({line, text});
}

// The key entries in two columns where 80 fit, else one entry a row.
std::vector<std::string> KeyLines(size_t width) {
  std::vector<std::string> lines;
  const size_t moves = std::size(MoveKeys), commands = std::size(CommandKeys);
  if (width >= 80) {
    for (size_t i = 0; i < std::max(moves, commands); ++i) {
      std::string line = i < moves ? "  " + Entry(MoveKeys[i], MoveKeyWidth) : "";
      if (i < commands) line += std::string(LeftColumn - line.size(), ' ') + Entry(CommandKeys[i], CommandKeyWidth);
      lines.push_back(line);
    }
    return lines;
  }
  for (const auto& entry : MoveKeys) lines.push_back("  " + Entry(entry, MoveKeyWidth));
  for (const auto& entry : CommandKeys) lines.push_back("  " + Entry(entry, CommandKeyWidth));
  return lines;
}

std::vector<HelpRow> HelpRows(size_t width) {
  std::vector<HelpRow> rows;
  Fold("VIRD file viewer, written by the VIRD developers " + State.EmblemText + " and made by the VIRD team", width,
       false, rows);
  for (const auto& line : KeyLines(width)) Fold(line, width, false, rows);
  rows.push_back({});
  Fold(State.MarkTop == 0 ? "No lines are marked at this point."
                          : "Lines marked: " + Number(State.MarkTop) + " to" + Number(State.MarkBottom),
       width, false, rows);
  if (State.SearchText.empty()) {
    rows.push_back({"No search word in the queue."});
    return rows;
  }
  std::string where = State.SearchHit ? ", found at line" + Number(State.FoundLine) : ", not found";
  Fold("Last search text was \"" + State.SearchText + "\"" + where, width, true, rows);
  Fold("  Pressing F3 will search for next occurrence of it, F9 for prior.", width, false, rows);
  return rows;
}

// Rows the help can use with the prompt on the last of them: a terminal
// shorter than the page shows the page's last row on its own last row.
size_t HelpPageRows() {
  return size_t(std::max(2, VisibleRows() < ScreenRows() ? VisibleRows() - 1 : VisibleRows()));
}

}  // namespace

void ShowHelp() {
  ConsoleClear();
  if (State.PageStep == 20) {
    if (State.EmblemText.empty()) State.EmblemText = LoadEmblem(EmblemBlock, Settings.Mono);
  } else {
    State.EmblemText.clear();
  }
  const std::vector<HelpRow> rows = HelpRows(size_t(VisibleColumns()));
  const size_t perPage = HelpPageRows() - 1;
  for (size_t at = 0;;) {
    ConsoleClear();
    const size_t end = rows.size() - at <= perPage ? rows.size() : at + perPage;
    for (; at < end; ++at) {
      if (rows[at].text) ConsolePrintText(rows[at].line);
      else ConsolePrint(rows[at].line);
      ConsolePrint("\r\n");
    }
    const bool last = at == rows.size();
    ConsolePrint(last ? "Press a key to return to document" : "Press a key for more, Esc to return");
    const std::string key = GetKey(0);
    if (last || key.empty() || key == "\x1b") return;
  }
}
