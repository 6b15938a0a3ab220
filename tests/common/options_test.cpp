/*
 * Checks how option text is gathered: CollectOptions joins the options of a settings file, then
 * the VIRD variable, then the command tail, marks where the last two start, and expands %NAME%
 * references. The Collect fixture gives each test a fresh TempTree, a memory screen and an Env
 * that blanks VIRD and XK and fixes PATH, putting them back afterwards. Other tests cover the
 * settings-file line grammar, SplitWords, and a file written by WriteSettings that
 * ViewerOptionStep must read back to the same values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <regex>

#include "code_strings.h"
#include "options.h"
#include "platform/memory_backend.h"
#include "settings_file.h"
#include "string_ops.h"
#include "support/stdout_terminal.h"
#include "support/temp_tree.h"
#include "viewer_options.h"

namespace {

// Environment variables set for one test and put back after it.
struct Env {
  // Each Set records the earlier value, "\x01" standing for unset; undoing in reverse order leaves
  // a variable set twice at its first saved value.
  std::vector<std::pair<std::string, std::string>> saved;
  void Set(const std::string& name, const std::string& value) {
    const char* old = std::getenv(name.c_str());
    saved.emplace_back(name, old ? old : std::string("\x01"));
    setenv(name.c_str(), value.c_str(), 1);
  }
  ~Env() {
    for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
      if (it->second == "\x01") unsetenv(it->first.c_str());
      else setenv(it->first.c_str(), it->second.c_str(), 1);
    }
  }
};

class Collect : public ::testing::Test {
 protected:
  TempTree tree;
  Env env;
  std::string emblem;
  void SetUp() override {
    UseMemoryBackend();
    env.Set("VIRD", "");
    env.Set("XK", "");
    env.Set("PATH", "/usr/bin:/bin");
  }
  std::string Options(const std::string& tail) { return CollectOptions("VIRD.INI", tail, false, emblem).text; }
};

}  // namespace

TEST_F(Collect, SettingsEnvironmentAndCommandLineInThatOrder) {
  tree.AddFile("vird.ini", "; made by hand\r\n/PORT=LPT2:\r\n[Other]\r\n/MONO\r\n[vird]\r\n/COLOR=070  ; comment\r\n");
  env.Set("VIRD", "/PORT,COM1: /TITLE=\"a,b\"");
  // Each file line ends in a blank and each source gets one more.
  OptionText o = CollectOptions("VIRD.INI", "  /25 ", false, emblem);
  // [Other] hides /MONO until [vird] reopens the section, matched in any case; "/PORT,COM1:" from
  // VIRD comes back with "=" for the comma.
  EXPECT_EQ(o.text, "/PORT=LPT2: /COLOR=070  /PORT=COM1: /TITLE=\"a,b\" /25");
  EXPECT_EQ(o.text.substr(o.variableAt), "/PORT=COM1: /TITLE=\"a,b\" /25");
  EXPECT_EQ(o.text.substr(o.commandAt), "/25");
  // Reading a file also records its upper-cased name in IniFileName.
  EXPECT_EQ(IniFileName, "VIRD.INI");
}

TEST_F(Collect, TheSettingsFileIsChosenByWordsAndXK) {
  tree.AddFile("vird.ini", "/FROM=CWD\r\n");
  tree.AddFile("other.ini", "/FROM=OTHER\r\n");
  tree.AddFile("bin/vird.ini", "/FROM=PATH\r\n");
  tree.AddFile("bin/path.ini", "/FROM=PATHONLY\r\n");
  env.Set("PATH", "/nowhere:" + tree.Path() + "/bin");
  struct Case {
    std::string tail, xk, text;
  } cases[] = {
      {"", "", "/FROM=CWD"},
      {"/-I", "", "/-I"},
      {"/INULL", "", "/INULL"},
      {"/Iother.ini", "", "/FROM=OTHER  /Iother.ini"},
      {"/-I /Iother.ini", "", "/FROM=OTHER  /-I /Iother.ini"},  // a name beats /-I
      {"/Iother.ini /INUL:", "", "/Iother.ini /INUL:"},
      {"/INITT=x", "", "/FROM=CWD  /INITT=x"},                    // no dot before "="
      {"", "path.ini", "/FROM=PATHONLY"},
      {"", "/-i", ""},
      {"/Imissing.ini", "", "/Imissing.ini"},
      {"/I" + tree.Path() + "/other.ini", "", "/FROM=OTHER  /I" + tree.Path() + "/other.ini"},
  };
  // /I with a dot before any "=" names the file, so /INITT=x is an ordinary option; /-I, /INULL
  // and /INUL: read none, and the last such word wins. Without one, XK is taken the same way and a
  // name is also sought along PATH.
  for (const auto& c : cases) {
    env.Set("XK", c.xk);
    EXPECT_EQ(Options(c.tail), c.text) << c.tail << " XK=" << c.xk;
  }
}

// Along the path a settings file is looked for by the spellings a user
// gives it, never by listing each directory.
TEST_F(Collect, TheSettingsFileOnThePathIsFoundByItsUsualSpellings) {
  const struct {
    std::string file;
    bool found;
  } cases[] = {{"VIRD.INI", true}, {"vird.ini", true}, {"Vird.Ini", false}};
  // The mixed-case spelling is missed even though it matches ignoring case.
  for (const auto& c : cases) {
    TempTree dir;
    dir.AddFile(c.file, "/FROM=PATH\r\n");
    env.Set("PATH", "/nowhere:" + dir.Path());
    EXPECT_EQ(Options(""), c.found ? "/FROM=PATH" : "") << c.file;
  }
}

// /? or /HELP on the command line, in any case, keeps only the options before it, normalized so
// /-color becomes /MONO, and reads no file.
TEST_F(Collect, HelpShortCutReadsNothing) {
  tree.AddFile("vird.ini", "/?HEX\r\n");
  EXPECT_EQ(Options("/help"), "/?");
  EXPECT_EQ(Options("/mono /?"), "/MONO /?");
  EXPECT_EQ(Options("/-color /HELP"), "/MONO /?");
  env.Set("VIRD", "/?");
  EXPECT_EQ(Options("/-I"), "/? /-I");  // only the command line has the short-cut
}

TEST_F(Collect, EnvironmentReferences) {
  env.Set("PRN", "LPT2:");
  env.Set("LOOP", "%LOOP%x");
  env.Set("EMPTY", "");
  struct Case {
    std::string tail, text;
  } cases[] = {
      {"/-I /PORT=%PRN%", "/-I /PORT=LPT2:"},
      {"/-I /PORT=%prn%", "/-I /PORT=LPT2:"},
      {"/-I /-ENV /PORT=%PRN%", "/-I /-ENV /PORT=%PRN%"},
      {"/-I %A B%", "/-I %A B%"},
      {"/-I 50%%PRN%", "/-I 50%LPT2:"},
      {"/-I %EMPTY%%PRN%", "/-I %EMPTY%LPT2:"},
      {"/-I %PRN", "/-I %PRN"},
  };
  // A name matches in any case and /-ENV turns expansion off; a blank inside, no closing "%", or
  // an empty value leaves the text as typed, as "%EMPTY%%PRN%" gives "%EMPTY%LPT2:".
  for (const auto& c : cases) EXPECT_EQ(Options(c.tail), c.text) << c.tail;
  std::string looped = Options("/-I %LOOP%");  // ends, however often it grew
  EXPECT_NE(looped.find("%LOOP%"), std::string::npos);
  // A value naming itself twice doubles with every replacement: it stops at
  // the longest string instead of eating all memory.
  env.Set("TWICE", "%TWICE%%TWICE%");
  std::string doubled = Options("/-I %TWICE%");
  EXPECT_LE(doubled.size(), 32767u);
  EXPECT_EQ(doubled.rfind("/-I %TWICE%%TWICE%", 0), 0u);
}

// Words fill slots 1 onward, unused slots are emptied, and what does not fit goes to slot 0.
TEST(SplitWords, BlanksSeparateAndTheRestGoesToSlotZero) {
  std::vector<std::string> words(4);
  SplitWords("  /MONO    /PORT=LPT2:  ", ' ', words);
  EXPECT_EQ(words, (std::vector<std::string>{"", "/MONO", "/PORT=LPT2:", ""}));
  SplitWords("a b c d e", ' ', words);
  EXPECT_EQ(words, (std::vector<std::string>{"d e", "a", "b", "c"}));
}

TEST(SettingsFile, LineGrammar) {
  struct Case {
    std::string file, options;
  } cases[] = {
      {"/PORT=LPT2:\r\n", "/PORT=LPT2: "},
      {"[Other]\r\n/MONO\r\n[vird]\r\n/PORT=COM1:\r\n", "/PORT=COM1: "},
      {"/PORT=LPT2:  ; note\r\n/PORT=LPT3:;x\r\n", "/PORT=LPT2: /PORT=LPT3:;x "},
      {"  /MONO\r\nMONO\r\n; c\r\n' c\r\n: c\r\n", "/MONO "},
      {"/A /* note\r\n/B  ; x /* y\r\n", "/A /B "},
      {"/A\r\n\x1a/B\r\n", "/A "},
  };
  for (const auto& c : cases) EXPECT_EQ(SettingsFileOptions(c.file, "VIRD"), c.options) << c.file;
}

TEST(SettingsFile, WrittenValuesReadBackToTheSameBytes) {
  TempTree tree;
  UseMemoryBackend();
  ViewerSettings written;
  written.Port = "COM2:";
  written.InitT = "\x1b" "E \x1b&l1O";
  written.InitW = "a\rb\nc\x1a" "d";
  written.AfterP = "\x0c";
  written.AfterF = "";
  written.Colors[StatRole] = {15, 1};
  written.Colors[FindRole] = {30, 3};
  // The file ends up as nine CR LF lines: a dated header, [VIRD], /PORT, /PTYPE with trailing
  // blanks trimmed, and /COLOR giving each role's foreground then background, so {30, 3} becomes
  // 303.
  ASSERT_EQ(WriteSettings(tree.Path() + "/", written, "HPLJ  "), 0);
  std::string text = tree.ReadHost("vird.ini");
  auto lines = std::count(text.begin(), text.end(), '\n');
  EXPECT_EQ(lines, 9);
  EXPECT_NE(text.find("\r\n[VIRD]\r\n/PORT=COM2:\r\n/PTYPE=HPLJ\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("/COLOR=150 151 157 303 000\r\n"), std::string::npos) << text;
  EXPECT_TRUE(std::regex_search(text, std::regex("^; VIRD.INI file created on \\d\\d-\\d\\d-\\d{4} at \\d\\d:\\d\\d:\\d\\d by VIRDINIT program\r\n")));

  ViewerSettings read;
  ViewerStartOptions start;
  std::string emblem;
  // The viewer reads vird.ini from the tree and decodes the printer strings to the bytes written,
  // even a \x1a that would end the file if raw.
  ViewerOptionStep("DOC", "", read, start, emblem);
  EXPECT_EQ(read.Port, "COM2:");
  EXPECT_EQ(read.InitT, written.InitT);
  EXPECT_EQ(read.InitW, written.InitW);
  EXPECT_EQ(read.AfterP, written.AfterP);
  EXPECT_EQ(read.AfterF, "");
  EXPECT_EQ(read.Colors[FindRole].Fore, 30);
}

// Messages about the settings file reach row 1 only while stdout is a terminal; /Q in any case
// silences them, and a missing name with a directory part is shown made absolute.
TEST_F(Collect, FileMessagesShowOnTheScreenOnly) {
  tree.AddFile("vird.ini", "/MONO\r\n");
  struct Case {
    std::string tail, row1;
  } cases[] = {
      {"", "Reading vird.ini..."},
      {"/Q ", ""},
      {"/Imissing.ini", "Init file missing.ini could not be found.  Skipping."},
      {"/INoDir/Missing.ini", "Init file " + tree.Path() + "/NoDir/Missing.ini could not be found.  Skipping."},
      {"/Imissing.ini /q", ""},
  };
  for (auto c : cases) {
    UseMemoryBackend();
    {
      StdoutOnTerminal terminal;
      Options(c.tail);
    }
    std::string row = ScreenText(1);
    EXPECT_EQ(row.substr(0, row.find_last_not_of(' ') + 1), c.row1) << c.tail;
  }
}

// A file found along PATH is shown by its host path, while IniFileName upper-cases only its last
// name.
TEST_F(Collect, AFileFoundOnThePathIsNamedWithHostSlashes) {
  tree.AddFile("onpath/vird.ini", "/MONO\r\n");
  env.Set("PATH", "/nowhere:" + tree.Path() + "/onpath");
  UseMemoryBackend();
  {
    StdoutOnTerminal terminal;
    Options("");
  }
  std::string row = ScreenText(1);
  EXPECT_EQ(row.substr(0, row.find_last_not_of(' ') + 1), "Reading " + tree.Path() + "/onpath/vird.ini...");
  EXPECT_EQ(IniFileName, tree.Path() + "/onpath/VIRD.INI");
}

// What the editor holds, written into a real file and read by the viewer's
// option step: printer strings as code strings, which the viewer decodes
// to the same bytes as the editor would; the port as it is.
TEST(SettingsFile, EveryValueReadsBackAsMeant) {
  // Each byte alone, a 256-byte string of all of them, and strings shaped like codes, comments,
  // options and references are written and rotated through the printer fields; each must read back
  // as DecodeCodeString of itself, and the port unchanged.
  std::string all;
  for (int b = 0; b < 256; ++b) all += char(b);
  std::vector<std::string> codes = {
      all, "(NULL)", "(none)", "NULL", "", "a)", "a))", "(a)", "\\027E", "&H41", "&h1b45 x", "\\092027",
      "\\038H41", " lead and trail ", "%PATH%", "50%", "x/?HEX", "/-ENV%HOME%", "/debug", "a  ;b", "a /*b",
      "&H41 /x", "\\300", "\\0271",
  };
  for (int b = 0; b < 256; ++b) codes.push_back(std::string(1, char(b)));
  const std::string ports[] = {"my file.prn", "lpt2:", "C:\\100\\OUT.PRN", "a&Hb)", "%PRN%", "/debug"};
  TempTree tree;
  unsetenv("VIRD");
  for (size_t i = 0; i < codes.size(); ++i) {
    ViewerSettings written;
    written.Port = ports[i % std::size(ports)];
    written.InitT = written.AfterF = codes[i];
    written.InitW = codes[(i + 1) % codes.size()];
    written.AfterP = codes[(i + 7) % codes.size()];
    // An empty directory writes into the current one, the tree.
    ASSERT_EQ(WriteSettings("", written, "OTHER"), 0);
    UseMemoryBackend();
    ViewerSettings read;
    ViewerStartOptions start;
    std::string emblem;
    ViewerOptionStep("DOC", "/Ivird.ini", read, start, emblem);  // named, so a file may be its port
    std::string file = tree.ReadHost("vird.ini");
    EXPECT_EQ(read.Port, written.Port) << file;
    EXPECT_EQ(read.InitT, DecodeCodeString(written.InitT)) << file;
    EXPECT_EQ(read.InitW, DecodeCodeString(written.InitW)) << file;
    EXPECT_EQ(read.AfterP, DecodeCodeString(written.AfterP)) << file;
    EXPECT_EQ(read.AfterF, DecodeCodeString(written.AfterF)) << file;
  }
}
