#include "viewer_options.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "MorePause.h"
#include "code_strings.h"
#include "dos_helpers.h"
#include "keyboard_mouse.h"
#include "option_output.h"
#include "options.h"
#include "platform/arriving_input.h"
#include "platform/devices.h"
#include "platform/console.h"
#include "platform/input.h"
#include "platform/text_stream.h"
#include "string_ops.h"
#include "tokenize.h"

namespace {

constexpr int PortionSlots = 20;

struct Step {
  const std::string& programName;
  ViewerSettings& settings;
  ViewerStartOptions& start;
  std::string& emblemText;
  std::vector<std::string> portion = std::vector<std::string>(PortionSlots + 1);
  bool debugOn = false, promptForFile = false, fileWordSeen = false;
  // Where the words of the VIRD variable and of the command line begin.
  int variableSlot = 1, commandSlot = 1;
  // The source (0 the settings file, 1 the variable, 2 the command line) of
  // the last mono word, of the last colours given and of the last port;
  // -1 for none.
  int monoFrom = -1, colorsFrom = -1, portFrom = -1;
};

int SourceOf(const Step& s, int slot) { return slot >= s.commandSlot ? 2 : slot >= s.variableSlot ? 1 : 0; }

// Colours given with a mono word, or after it, from the same source stay;
// a mono word from a later source puts the monochrome colours over them.
void Monochrome(Step& s, int slot) {
  s.settings.Mono = true;
  s.monoFrom = SourceOf(s, slot);
}

double NumberOf(const std::string& text) { return ValueOf(text); }

const char* const UsageFirstPage[] = {
    "  /line says to put the given line number at the top of the screen (/025 for",
    "    line 25); defaults to /1.  +line does the same and +/text starts at the",
    "    first line holding text, on the command line only",
    "  /COLOR=nnn nnn nnn nnn colors for regular text, status line, marked text,",
    "    and found text.  See man vird",
    "  /MONO forces monochrome mode; /-MONO or /COLOR asks for color, also when",
    "    NO_COLOR is set",
    "  /CP437 shows every line in the PC character set, even where it reads as UTF-8",
    "  /25 gives the 80x25 page, /EGA or /VGA 43 or 50 lines (Alt-E cycles them)",
    "  /WRAP wraps long lines at the window's width, /WRAP=WORDS at blanks; /-WRAP",
    "    chops them, the default (Alt-W cycles them)",
    "  /REGEX starts the search prompt as a pattern (Ctrl-R switches); def /-REGEX",
    "  /-REMEMBER keeps no reading place and no search history; def is /REMEMBER",
};

const char* const UsageSecondPage[] = {
    "  /-MOUSE gives you the non-mouse bar even if mouse is present",
    "  /-DOS prohibits the shell (Alt-J or Alt-G); defaults to /DOS",
    "  /SECURE prohibits the shell, copies and prints to files and the initfile",
    "  /PORT=port is the printer location.  Initially defaults to /PORT=LPT1:",
    "  /INITT=string string to send to printer if all lines < 80 characters",
    "  /INITW=string string to send to printer if any lines > 132 characters",
    "  /AFTERP=string string to send after partial page is printed",
    "  /AFTERF=string string to send after full document is printed",
    "  /Iinitfile says to load an initfile for default values and such; looks in",
    "    the current directory, the program's own directory, then each directory",
    "    on PATH; defaults to /IVIRD.INI",
    "  /-I says to skip loading the init file",
    "  /Q suppresses the initfile messages",
    "  /-ENV says to not resolve possible environmental variables; def is /ENV",
    "  /? or /HELP gives you this syntactical help",
    "  /?HEX gives you help with hexadecimal and decimal codes",
    "  vird FILE shows a text file, COMMAND | vird (or vird -) standard input",
};

// The usage text: for /? and after a fault, where option messages go, with
// a pause between its two pages; for --help (no step), whole on standard
// output.
void UsageText(const std::string& programName, bool duringWords, void (*print)(const std::string&),
               const Step* pausing) {
  print(programName + " from the VIRD team.  Command syntax:");
  print("  " + programName);
  for (const char* line : {"    [ /line | +line | +/text ] [ /COLOR=nnn nnn nnn nnn ] [ /MONO ] [ /CP437 ]",
                           "    [ /25 | /EGA | /VGA ] [ /WRAP | /WRAP=WORDS | /-WRAP ] [ /REGEX ]",
                           "    [ /-MOUSE ] [ /DOS | /-DOS ] [ /SECURE ] [ /PORT=port ] [ /INITT=string ]",
                           "    [ /INITW=string ] [ /AFTERP=string ] [ /AFTERF=string ]",
                           "    [ /-REMEMBER ] [ /Iinitfile | /-I ] [ /Q ] [ /-ENV ] [ /? ] [ /?HEX ]", "where:"}) {
    print(line);
  }
  for (const char* line : UsageFirstPage) print(line);
  if (pausing) MorePause("-- more --", true, pausing->settings.Mono, pausing->emblemText);
  for (const char* line : UsageSecondPage) print(line);
  if (!duringWords) {
    print("");
    print("Once you're in the program, press F1 to see a list of key options.");
  }
}

[[noreturn]] void Usage(Step& s, bool duringWords, bool asked = false) {
  UsageText(s.programName, duringWords, asked ? AnswerPrintLine : OptionPrintLine, &s);
  SetExitCode(255);
  EndProgram();
}

[[noreturn]] void Unexpected(Step& s, const std::string& word) {
  OptionPrintLine("Unexpected parameter \"" + word + "\"");
  Usage(s, true);
}

// Said with the bell and left a second (or until a key) to be read; into a
// pipe it is just said, and the terminal is left alone.
void NoMouse() {
  if (OutputRedirected()) {
    OptionPrintLine("/MOUSE ignored--no mouse detected");
    return;
  }
  ConsoleBeep();
  OptionPrintLine("/MOUSE ignored--no mouse detected");
  int ch = 0, scan = 0, left = 0, right = 0;
  WaitKeyOrClickUntil(NowMs() + 1000, false, ch, scan, left, right);
}

// Up to five following words of exactly three characters and a value above
// 0 give the Stat, Mark, Find, Highlight and Match pairs; returns how many
// it took.
int ColorGroups(Step& s, const std::string& word, int slot) {
  auto pair = [](std::string g) {
    g.resize(3, ' ');
    return ColorPair{int(NumberOf(g.substr(0, 2))), int(NumberOf(g.substr(2, 1)))};
  };
  s.settings.Colors[TextRole] = pair(word.substr(7, 3));
  s.colorsFrom = SourceOf(s, slot);
  int taken = 0;
  for (int role = StatRole; role < ColorRoles && slot + 1 + taken <= PortionSlots; ++role) {
    const std::string& next = s.portion[size_t(slot + 1 + taken)];
    if (next.size() != 3 || NumberOf(next) <= 0) break;
    s.settings.Colors[role] = pair(next);
    ++taken;
  }
  return taken;
}

bool Starts(const std::string& word, const char* prefix) { return word.rfind(prefix, 0) == 0; }

void Port(Step& s, const std::string& port, int slot) {
  s.settings.Port = port;
  s.portFrom = SourceOf(s, slot);
}

// Printing to a file is the user's own choice: not in secure mode, and not
// from a settings file that came with the current directory, which may be
// anyone's (an unpacked archive). Devices still print.
void CheckPort(Step& s, const OptionText& options) {
  if (IsDeviceName(s.settings.Port) || !(options.secure || (options.fileHere && s.portFrom == 0))) return;
  const char* why = options.secure ? "Secure mode prints to no file" : "VIRD.INI here may not print to a file";
  s.start.Notice = why + std::string(": refused port ") + s.settings.Port;
  s.settings.Port = ViewerSettings{}.Port;
}

// A later start place replaces an earlier one; only the command line's is
// told apart from a default.
void StartAt(Step& s, double line, const std::string& text, int slot) {
  s.start.StartLine = int(std::min<double>(std::round(line), INT32_MAX));
  s.start.StartText = text;
  s.start.StartGiven = s.start.StartGiven || SourceOf(s, slot) == 2;
}

// The command line's choice beats the one kept with the reading place.
void WrapWord(Step& s, LineWrap wrap, int slot) {
  s.start.Wrap = wrap;
  s.start.WrapGiven = s.start.WrapGiven || SourceOf(s, slot) == 2;
}

// +N and +/text, words of the command line only.
void PlusWord(Step& s, const std::string& typed, int slot) {
  if (typed.size() > 2 && typed[1] == '/') return StartAt(s, 1, typed.substr(2), slot);
  if (NumberOf(typed.substr(1)) <= 0) Unexpected(s, typed);
  StartAt(s, NumberOf(typed.substr(1)), "", slot);
}

bool In(const std::string& word, std::initializer_list<const char*> words) {
  for (const char* w : words) {
    if (word == w) return true;
  }
  return false;
}

void FileWord(Step& s, const std::string& typed) {
  if (s.fileWordSeen) Unexpected(s, typed);
  s.fileWordSeen = true;
}

// One word; returns how many following words it used up.
int Interpret(Step& s, const std::string& typed, int slot) {
  std::string word = UpperCase(typed);
  // A path from the root on the command line names a file to show.
  if (word[0] == '/' && SourceOf(s, slot) == 2 && HostPathExists(typed)) {
    FileWord(s, typed);
    return 0;
  }
  auto rest = [&](size_t from) { return typed.substr(from); };
  ViewerSettings& v = s.settings;
  if (In(word, {"/?", "/HELP"})) Usage(s, true, true);
  if (Starts(word, "/AFTERF=")) v.AfterF = DecodeCodeString(rest(8));
  else if (Starts(word, "/AFTERP=")) v.AfterP = DecodeCodeString(rest(8));
  else if (word == "/CP437") v.Cp437 = true;
  else if (In(word, {"/COLOR", "/-MONO"})) v.Mono = false;
  else if (Starts(word, "/COLOR=")) return ColorGroups(s, typed, slot);
  else if (In(word, {"/DATE=NONE", "/DATE", "/-DATE", "/ENV", "/-ENV", "/H", "/-I", "/INUL:", "/INULL", "/KEEP",
                     "/-KEEP", "/LOAD", "/Q", "/SECURE", "/SPLIT", "/TIME", "/-TIME"})) {
  } else if (word == "/DEBUG") s.debugOn = true;
  else if (word == "/-DOS") s.start.DosAllowed = false;
  else if (word == "/DOS") s.start.DosAllowed = true;
  else if (In(word, {"/EGA", "/VGA", "/25"})) {
    s.start.TallScreen = word != "/25";  // the later word wins
    s.start.ClassicPage = !s.start.TallScreen;
  } else if (word == "/WRAP") WrapWord(s, LineWrap::Width, slot);
  else if (word == "/WRAP=WORDS") WrapWord(s, LineWrap::Words, slot);
  else if (word == "/-WRAP") WrapWord(s, LineWrap::Chopped, slot);
  else if (Starts(word, "/INDENT=")) {
  } else if (Starts(word, "/INITT=")) v.InitT = DecodeCodeString(rest(7));
  else if (Starts(word, "/INITW=")) v.InitW = DecodeCodeString(rest(7));
  else if (Starts(word, "/I") && word.find('.') != std::string::npos) {
  } else if (In(word, {"/MONO", "/-COLOR"})) Monochrome(s, slot);
  else if (word == "/-MOUSE") s.start.MouseButtons = 0;
  else if (word == "/MOUSE") {
    if (s.start.MouseButtons == 0) NoMouse();
  } else if (Starts(word, "/PORT=")) Port(s, DecodeCodeString(rest(6)), slot);
  else if (word == "/PROMPT") s.promptForFile = true;
  else if (In(word, {"/REGEX", "/-REGEX"})) s.start.Patterns = word == "/REGEX";
  else if (word == "/-PROMPT") s.promptForFile = false;
  else if (In(word, {"/REMEMBER", "/-REMEMBER"})) s.start.Remember = word == "/REMEMBER";
  else if (Starts(word, "/PTYPE=")) {
  } else if (Starts(word, "/P")) Port(s, DecodeCodeString(rest(2)), slot);
  else if (Starts(word, "/T")) {  // /TITLE=, /TRUNC and the rest: the markers decide
  } else if (word[0] == '/' && NumberOf(word.substr(1)) > 0) {
    StartAt(s, NumberOf(word.substr(1)), "", slot);
  } else if (word[0] == '+' && SourceOf(s, slot) == 2) {
    PlusWord(s, typed, slot);
  } else if (word[0] == '@') {
  } else if (word[0] == '/') {
    Unexpected(s, typed);
  } else {
    FileWord(s, typed);
  }
  return 0;
}

// The words of slots first to last; returns the slot after the last word
// used, which a colour word's groups may carry past `last`.
int InterpretSlots(Step& s, int first, int last) {
  int slot = first;
  for (; slot <= last; ++slot) {
    std::string word = s.portion[size_t(slot)];
    if (s.debugOn && !word.empty()) OptionPrintLine("DEBUG: Portion$()=" + word);
    if (word.size() > 1 && word[0] == '-') word[0] = '/';  // "-" alone is standard input
    if (!word.empty()) slot += Interpret(s, word, slot);
  }
  return slot;
}

void SplitLikePortion(const std::string& text, std::vector<std::string>& words) {
  std::string quoted;
  Tokenize(text, ' ', words, quoted);
}

void CheckColors(Step& s) {
  for (const auto& pair : s.settings.Colors) {
    std::string problem;
    if (pair.Fore < 0 || pair.Fore > 31) problem = "Invalid foreground color" + ConsoleNumber(pair.Fore);
    else if (pair.Back < 0 || pair.Back > 7) problem = "Invalid background color" + ConsoleNumber(pair.Back);
    if (problem.empty()) continue;
    OptionPrintLine(problem);
    Usage(s, false);
  }
}

}  // namespace

void ViewerOptionStep(const std::string& programName, const std::string& commandTail, ViewerSettings& settings,
                      ViewerStartOptions& start, std::string& emblemText) {
  Step s{programName, settings, start, emblemText};
  bool noColor = NoColorWanted();
  OptionText options = CollectOptions("VIRD.INI", commandTail, noColor, emblemText, start.CommandLineOnly);
  start.Secure = options.secure;
  start.Notice = options.notice;
  SplitLikePortion(options.text, s.portion);
  s.variableSlot = FirstSlotAt(options.text, options.variableAt, SplitLikePortion, PortionSlots);
  s.commandSlot = FirstSlotAt(options.text, options.commandAt, SplitLikePortion, PortionSlots);
  int next = InterpretSlots(s, 1, s.variableSlot - 1);
  if (noColor) Monochrome(s, next);  // where the VIRD variable's words begin
  InterpretSlots(s, next, PortionSlots);
  if (!s.fileWordSeen && s.promptForFile) {
    OptionPrint("Enter filespec to view? ");
    if (OptionReadLine().empty()) Usage(s, false);
  }
  if (settings.Mono && s.colorsFrom < s.monoFrom) {
    std::copy(std::begin(MonoColors), std::end(MonoColors), settings.Colors);
  }
  if (IsUnset(settings.Colors[MatchRole])) settings.Colors[MatchRole] = MatchColorsOf(settings);
  CheckColors(s);
  CheckPort(s, options);
}

void PrintViewerHelp(const std::string& programName) {
  UsageText(programName, true, StreamPrintLine, nullptr);
}
