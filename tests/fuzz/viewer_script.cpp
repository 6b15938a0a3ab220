#include "viewer_script.h"

#include <algorithm>
#include <iterator>

#include "platform/keys.h"
#include "platform/memory_backend.h"

namespace {

constexpr int SingleKeys[] = {
    KeyUp,     KeyDown,     KeyPgUp,   KeyPgDn,   KeyHome,   KeyEnd,   KeyLeft,      KeyRight,
    KeyTab,    KeyShiftTab, KeyCtrlLeft, KeyCtrlRight, KeyF3, KeyF9,   'n',          'N',
    ' ',       'b',         'j',       'k',       KeyAltM,   KeyAltB,  KeyAltU,      KeyAltR,
    KeyAltE,   KeyAltJ,     KeyAltF1,  KeyCtrlF,  KeyCtrlPgDn, KeyF1,  KeyF2,  KeyAltW,
    '<',       '>',         'd',       'u',       KeyCtrlB,  '=',      'h',
};
constexpr int SingleKeyCount = int(std::size(SingleKeys));

enum Command { Search, GoTo, Copy, Print, Mouse, Typing, Pause, Commands };

void Key(int key) { ScriptKey(KeyPairOf(key)); }

// Typed as a terminal sends it, without Esc: an escape sequence could
// make any key, and only the copy command may bring up the file prompt.
void Type(FuzzInput text) {
  std::string bytes = Rest(text);
  bytes.erase(std::remove(bytes.begin(), bytes.end(), char(KeyEsc)), bytes.end());
  ScriptTyping(bytes);
}

// Answers to "Goto which line?": the edges of the viewer's numbers.
const std::string& ExtremeNumber(uint8_t pick) {
  static const std::string Numbers[] = {
      "1",          "2",           "0",           "-1",          "16000",       "16001",      "32767",
      "32768",      "65536",       "2147483646",  "2147483647",  "+2147483647", "2147483648", "-2147483647",
      "-2147483648", "-2147483649", "4294967296",  "1e10",        "-1e10",       "1e300",      "9.5",
      "-0.5",       "&H7FFFFFFF",  "",            "x",           "99999999999999999999"};
  return Numbers[pick % std::size(Numbers)];
}

// Text or, after Ctrl-R, a pattern.
void ScriptSearch(FuzzInput& script) {
  static constexpr int Keys[] = {'/', 'F', 'f', '\\', '?', '/', 'f', '?'};
  uint8_t how = TakeByte(script);
  Key(Keys[how & 7]);
  if (how & 8) Key(KeyCtrlR);
  Type(TakeBytes(script, how >> 4));
  Key(KeyEnter);
}

void ScriptGoTo(FuzzInput& script) {
  static constexpr int Keys[] = {'#', '+', '-', 'G', 'g', '#', '+', '-'};
  uint8_t how = TakeByte(script);
  Key(Keys[how & 7]);
  if (how & 0x80) Type(TakeBytes(script, (how >> 3) & 15));
  else ScriptTyping(ExtremeNumber(TakeByte(script)));
  Key(KeyEnter);
}

// The prompts come in one run of keys, so nothing else is ever typed as
// the file's name: after the choice an F, then a backspace, is taken by
// the question if the choice was refused (M with nothing marked), else
// typed and struck out at the name prompt.
void ScriptCopy(FuzzInput& script, const std::string& dir) {
  const std::string names[] = {dir + "/copy.txt", dir + "/COPY.TXT", dir, dir + "/none/copy.txt",
                               "NUL:", "LPT1:", "PRN:", dir + "/c?py.txt"};
  static constexpr int Choices[] = {'F', 'S', 'M', 'm'};  // answers are upper-cased
  static constexpr int Overwrite[] = {'A', 'O', 'x', 'o'};
  uint8_t how = TakeByte(script);
  Key(how & 1 ? KeyAltD : KeyAltC);
  Key(Choices[(how >> 1) & 3]);
  Key('F');
  Key(KeyBackspace);
  ScriptTyping(names[(how >> 3) & 7]);
  Key(KeyEnter);
  Key(Overwrite[how >> 6]);
}

void ScriptPrint(FuzzInput& script) {
  static constexpr int Choices[] = {'F', 'S', 'M', KeyEsc};
  Key(KeyAltP);
  Key(Choices[TakeByte(script) & 3]);
}

void Click(int row, int col) {
  ScriptMouse(MouseReport{0, true, false, false, row, col});
  ScriptMouse(MouseReport{0, false, false, false, row, col});
}

// The bar's buttons but its copy button, which would leave the file
// prompt to whatever comes next; the wheel; a click on the page.
void ScriptMouseInput(FuzzInput& script) {
  uint8_t how = TakeByte(script);
  int col = how % 80 + 1;
  if (how < 160 && (col < 36 || col > 42)) Click(1, col);
  else if (how < 208) ScriptMouse(MouseReport{how & 1, true, false, true, 5, 10});
  else Click(how % 24 + 2, col);
}

void ScriptCommand(FuzzInput& script, const std::string& dir) {
  int pick = TakeByte(script) % (SingleKeyCount + Commands);
  if (pick < SingleKeyCount) return Key(SingleKeys[pick]);
  switch (pick - SingleKeyCount) {
    case Search: return ScriptSearch(script);
    case GoTo: return ScriptGoTo(script);
    case Copy: return ScriptCopy(script, dir);
    case Print: return ScriptPrint(script);
    case Mouse: return ScriptMouseInput(script);
    case Typing: return Type(TakeBytes(script, TakeByte(script) & 31));
    default: ScriptPause(TakeByte(script) * 100);
  }
}

}  // namespace

// A command's keys come a moment after the last's, so a command that
// empties the key buffer before it waits finds the next in good time.
// Every command redraws the page, the most of an input's time: a short
// session keeps one input within milliseconds.
void ScriptViewerInput(FuzzInput script, const std::string& scratchDirectory) {
  constexpr int MaxCommands = 40;
  for (int n = 0; n < MaxCommands && script.left > 0; ++n) {
    ScriptCommand(script, scratchDirectory);
    ScriptPause(1);
  }
  Key(KeyEsc);
}
