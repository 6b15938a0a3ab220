#include "editor_options.h"

#include <vector>

#include "MorePause.h"
#include "code_strings.h"
#include "dos_helpers.h"
#include "editor_state.h"
#include "option_output.h"
#include "options.h"
#include "platform/text_stream.h"
#include "string_ops.h"

namespace {

constexpr int Slots = 20;

const char* const UsageHead[] = {
    "VIRDINIT from the VIRD team.  Command syntax:",
    "  virdinit [ /PORT=port ] [ /PTYPE=name ] [ /INITT=string ]",
    "    [ /INITW=string ] [ /AFTERP=string ] [ /AFTERF=string ] ",
    "    [ /COLOR=nnn nnn nnn nnn nnn ] [ /MONO ] ",
    "    [ /Iinitfile | /-I ] [ /-ENV ] [ /? ] [ /?HEX ]",
    "where:",
    "  /PORT=port sets VIRD's printer location.  Initially defaults to /PORT=LPT1:",
    "  /PTYPE=name sets VIRD's printer type ",
    "  /INITT=string sets VIRD's string to send to printer if all lines less than",
    "    80 characters",
    "  /INITW=string sets VIRD's string to send to printer if any lines greater",
    "    than 132 characters",
    "  /AFTERP=string sets VIRD's string to send after partial page is printed",
    "  /AFTERF=string sets VIRD's string to send after full document is printed",
    "  /COLOR=nnn nnn nnn nnn nnn sets VIRD's colors for regular text, status line,",
    "    marked text, found text, and (unused) highlighted text.  See man vird",
    "  /MONO forces monochrome mode for VIRDINIT; /-MONO or /COLOR asks for color,",
    "    the default unless NO_COLOR is set",
};

const char* const UsageTail[] = {
    "  /Iinitfile says to load an initfile for default values and such; looks in",
    "    the current directory, virdinit's own directory, then each directory on",
    "    PATH; defaults to /IVIRD.INI; this is where the initialization file is",
    "    written to",
    "  /-I says to skip loading the init file",
    "  /-ENV says to not resolve possible environmental variables; def is /ENV",
    "  /? or /HELP or HELP gives you this syntactical help",
    "  /?HEX gives you help with hexadecimal and decimal codes",
};

// The usage text: for /? and after a fault, where option messages go, with
// a pause between its two parts; for --help, whole on standard output.
void UsageText(void (*print)(const std::string&), bool pausing) {
  for (const char* line : UsageHead) print(line);
  if (pausing) MorePause("-- more --", true, Editor.Settings.Mono, Editor.EmblemText);
  for (const char* line : UsageTail) print(line);
}

[[noreturn]] void Usage(bool asked = false) {
  UsageText(asked ? AnswerPrintLine : OptionPrintLine, true);
  SetExitCode(255);
  EndProgram();
}

ColorPair Pair(std::string group) {
  group.resize(3, ' ');
  return {int(ValueOf(group.substr(0, 2))), int(ValueOf(group.substr(2, 1)))};
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The word gives Text; the next three words give Stat, Mark and Find
// whatever they hold; a fourth gives Highlight and a fifth Match only when
// it looks like a group. Returns how many following words it used.
int ColorGroups(const std::vector<std::string>& words, int slot) {
  auto& colors = Editor.Settings.Colors;
  colors[TextRole] = Pair(words[size_t(slot)].substr(7));
  Editor.ColorsGiven = true;
  int used = 0;
  for (int role = StatRole; role <= FindRole && slot + used + 1 <= Slots; ++role) {
    colors[role] = Pair(words[size_t(slot + ++used)]);
  }
  for (int role : {HighlightRole, MatchRole}) {
    if (slot + used + 1 > Slots) break;
    const std::string& w = words[size_t(slot + used + 1)];
    if (w.size() != 3 || !IsDigit(w[0]) || !IsDigit(w[2])) break;
    colors[role] = Pair(w);
    Editor.HighlightGiven = Editor.HighlightGiven || role == HighlightRole;
    ++used;
  }
  return used;
}

bool Starts(const std::string& word, const char* prefix) { return word.rfind(prefix, 0) == 0; }

void MonoOn() {
  Editor.Settings.Mono = true;
  Editor.EmblemText.clear();
}

int Interpret(const std::vector<std::string>& words, int slot) {
  const std::string& typed = words[size_t(slot)];
  std::string word = UpperCase(typed);
  ViewerSettings& s = Editor.Settings;
  auto after = [&](const char* prefix) { return typed.substr(std::string(prefix).size()); };
  if (word == "/?" || word == "/HELP" || word == "HELP") Usage(true);
  if (Starts(word, "/AFTERF=")) s.AfterF = after("/AFTERF=");
  else if (Starts(word, "/AFTERP=")) s.AfterP = after("/AFTERP=");
  else if (word == "/COLOR" || word == "/-MONO") s.Mono = false;
  else if (Starts(word, "/COLOR=")) return ColorGroups(words, slot);
  else if (word == "/ENV" || word == "/-ENV" || word == "/-I" || word == "/INUL:" || word == "/INULL" ||
           word == "/SECURE") {
  } else if (Starts(word, "/INITT=")) s.InitT = after("/INITT=");
  else if (Starts(word, "/INITW=")) s.InitW = after("/INITW=");
  else if (Starts(word, "/I") && word.find('.') != std::string::npos) {
  } else if (word == "/MONO" || word == "/-COLOR") MonoOn();
  else if (Starts(word, "/PORT=")) s.Port = DecodeCodeString(after("/PORT="));
  else if (Starts(word, "/PTYPE=")) Editor.PTypeName = word.substr(7);
  else if (Starts(word, "/P")) s.Port = DecodeCodeString(after("/P"));
  else {
    OptionPrintLine("Unexpected parameter \"" + typed + "\"");
    Usage();
  }
  return 0;
}

// The words of slots first to last; returns the slot after the last word
// used, which colour groups may carry past `last`.
int InterpretSlots(const std::vector<std::string>& words, int first, int last) {
  int slot = first;
  for (; slot <= last; ++slot) {
    if (!words[size_t(slot)].empty()) slot += Interpret(words, slot);
  }
  return slot;
}

void SplitAtBlanks(const std::string& text, std::vector<std::string>& words) { SplitWords(text, ' ', words); }

}  // namespace

// NO_COLOR turns the menus monochrome after the settings file's words, so
// only the VIRD variable or the command line can ask for colour again. The
// file's colours stay whatever the mode: they are what is being edited.
void EditorOptionStep(const std::string& commandTail) {
  bool noColor = NoColorWanted();
  OptionText options = CollectOptions("VIRD.INI", commandTail, noColor, Editor.EmblemText);
  std::vector<std::string> words(Slots + 1);
  SplitAtBlanks(options.text, words);
  int next = InterpretSlots(words, 1, FirstSlotAt(options.text, options.variableAt, SplitAtBlanks, Slots) - 1);
  if (noColor) MonoOn();
  InterpretSlots(words, next, Slots);
}

void PrintEditorHelp() { UsageText(StreamPrintLine, false); }
