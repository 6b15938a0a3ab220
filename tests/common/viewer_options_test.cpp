#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/memory_backend.h"
#include "support/stdout_terminal.h"
#include "support/temp_tree.h"
#include "settings_file.h"
#include "viewer_options.h"

namespace {

struct Read {
  ViewerSettings settings;
  ViewerStartOptions start;
};

Read Options(const std::string& tail, int mouseButtons = 2) {
  UseMemoryBackend();
  Read r;
  r.start.MouseButtons = mouseButtons;
  std::string emblem;
  ViewerOptionStep("DOC", "/-I " + tail, r.settings, r.start, emblem);
  return r;
}

// The five pairs up to Highlight; the match pair has its own test.
std::string Colors(const ViewerSettings& s) {
  std::string out;
  for (int role = TextRole; role < MatchRole; ++role) {
    out += std::to_string(s.Colors[role].Fore) + "/" + std::to_string(s.Colors[role].Back) + " ";
  }
  return out;
}

}  // namespace

TEST(ViewerOptions, WordsSetTheirSettings) {
  TempTree tree;  // no settings file nearby
  unsetenv("VIRD");
  struct Case {
    std::string tail;
    std::string colors;  // "" for the defaults
    bool mono;
    std::string port;
  } cases[] = {
      {"", "15/0 15/1 15/7 14/3 0/0 ", false, "LPT1:"},
      {"/mono", "15/0 0/7 15/7 8/7 0/0 ", true, "LPT1:"},
      {"-MONO", "15/0 0/7 15/7 8/7 0/0 ", true, "LPT1:"},
      {"/MONO /-mono", "15/0 15/1 15/7 14/3 0/0 ", false, "LPT1:"},
      {"/-COLOR /COLOR", "15/0 15/1 15/7 14/3 0/0 ", false, "LPT1:"},
      {"/COLOR=150 151 157 143 127 /MONO", "15/0 15/1 15/7 14/3 12/7 ", true, "LPT1:"},
      {"/COLOR=070 121", "7/0 12/1 15/7 14/3 0/0 ", false, "LPT1:"},
      {"/COLOR=150 151 000", "15/0 15/1 15/7 14/3 0/0 ", false, "LPT1:"},  // 000: a file name
      {"/PORT=com2:", "", false, "com2:"},  // values keep their case
      {"/PORT=my\\032file.prn", "", false, "my file.prn"},
      {"/PLPT2:", "", false, "LPT2:"},
      {"/PROMPTX", "", false, "ROMPTX"},
      {"/ptype=hplj /p=x", "", false, "=x"},
  };
  for (const auto& c : cases) {
    Read r = Options(c.tail);
    if (!c.colors.empty()) {
      EXPECT_EQ(Colors(r.settings), c.colors) << c.tail;
    }
    EXPECT_EQ(r.settings.Mono, c.mono) << c.tail;
    EXPECT_EQ(r.settings.Port, c.port) << c.tail;
  }
}

// /25 asks for the classic 80 x 25 page and /EGA or /VGA for the tall one;
// the later word wins, and /25 is no start line (/025 is).
TEST(ViewerOptions, ClassicPageWords) {
  TempTree tree;
  struct Case {
    std::string tail;
    bool classic, tall;
    int startLine;
  } cases[] = {
      {"", false, false, 1},          {"/25", true, false, 1},     {"/25 /EGA", false, true, 1},
      {"/VGA /25", true, false, 1},   {"/025", false, false, 25},
  };
  for (const auto& c : cases) {
    Read r = Options(c.tail);
    EXPECT_EQ(r.start.ClassicPage, c.classic) << c.tail;
    EXPECT_EQ(r.start.TallScreen, c.tall) << c.tail;
    EXPECT_EQ(r.start.StartLine, c.startLine) << c.tail;
  }
}

// The other hits' pair comes sixth; without it, it follows Find.
TEST(ViewerOptions, TheMatchPairIsGivenOrFollowsFind) {
  TempTree tree;
  unsetenv("VIRD");
  struct Case {
    std::string tail;
    int fore, back;
  } cases[] = {
      {"", 14, 0},                               // Find's foreground on the text's background
      {"/COLOR=070 121 131 121 157", 12, 0},
      {"/COLOR=070 121 131 141 157 101", 10, 1},
      {"/MONO", 9, 0},                           // underlined beside the current hit's reverse
  };
  for (const auto& c : cases) {
    Read r = Options(c.tail);
    EXPECT_EQ(r.settings.Colors[MatchRole].Fore, c.fore) << c.tail;
    EXPECT_EQ(r.settings.Colors[MatchRole].Back, c.back) << c.tail;
  }
  // Written only when it is not the derived one, so older viewers read the file.
  auto colorLine = [](const ViewerSettings& s) {
    std::string text = SettingsFileText(s, "");
    size_t at = text.find("/COLOR=");
    return text.substr(at, text.find_first_of("\r\n", at) - at);
  };
  ViewerSettings s;
  s.Colors[MatchRole] = MatchColorsOf(s);
  EXPECT_EQ(colorLine(s), "/COLOR=150 151 157 143 000");
  s.Colors[MatchRole] = {10, 1};
  EXPECT_EQ(colorLine(s), "/COLOR=150 151 157 143 000 101");
}

TEST(ViewerOptions, StringsStartLineMouseAndShell) {
  TempTree tree;
  Read r = Options("/INITT=\\027E /initw=&H1B45 /AFTERP=NULL /AFTERF=\\012\\013 /26 --DOS /-MOUSE /EGA");
  EXPECT_EQ(r.settings.InitT, "\x1b" "E");
  EXPECT_EQ(r.settings.InitW, "\x1b" "E");
  EXPECT_EQ(r.settings.AfterP, "");
  EXPECT_EQ(r.settings.AfterF, "\x0c\r");
  EXPECT_EQ(r.start.StartLine, 26);
  EXPECT_FALSE(r.start.DosAllowed);
  EXPECT_EQ(r.start.MouseButtons, 0);
  EXPECT_TRUE(r.start.TallScreen);
  r = Options("/2.6 /DOS /TITLE=x /DATE=NONE /TRUNC /Q /KEEP @list file.txt");
  EXPECT_EQ(r.start.StartLine, 3);
  EXPECT_TRUE(r.start.DosAllowed);
  UseMemoryBackend();
  {
    StdoutOnTerminal terminal;
    Options("/MOUSE", 0);  // no mouse: said, with the bell
  }
  EXPECT_EQ(BeepCount(), 1);
  Options("/MOUSE", 0);    // into a pipe: said only
  EXPECT_EQ(BeepCount(), 0);
}

TEST(ViewerOptions, LaterSourcesWin) {
  TempTree tree;
  tree.AddFile("vird.ini", "/COLOR=150 151 157 143 127\r\n/MONO\r\n");
  setenv("VIRD", "/COLOR=070", 1);
  UseMemoryBackend();
  Read r;
  std::string emblem;
  ViewerOptionStep("DOC", "/COLOR", r.settings, r.start, emblem);
  unsetenv("VIRD");
  EXPECT_EQ(Colors(r.settings), "7/0 15/1 15/7 14/3 12/7 ");
  EXPECT_FALSE(r.settings.Mono);  // the command line's /COLOR comes last
}

TEST(ViewerOptions, WrapWordsFromEverySource) {
  TempTree tree;
  struct Case {
    std::string settingsFile, variable, tail;
    LineWrap wrap;
  } cases[] = {
      {"", "", "", LineWrap::Chopped},
      {"", "", "/wrap", LineWrap::Width},
      {"", "", "-WRAP=words", LineWrap::Words},
      {"/WRAP=WORDS\r\n", "", "", LineWrap::Words},
      {"/WRAP=WORDS\r\n", "/WRAP", "", LineWrap::Width},
      {"", "/WRAP", "/-WRAP", LineWrap::Chopped},
  };
  for (const auto& c : cases) {
    tree.AddFile("vird.ini", c.settingsFile);
    setenv("VIRD", c.variable.c_str(), 1);
    UseMemoryBackend();
    Read r;
    std::string emblem;
    ViewerOptionStep("DOC", c.tail, r.settings, r.start, emblem);
    EXPECT_EQ(r.start.Wrap, c.wrap) << c.settingsFile << " | " << c.variable << " | " << c.tail;
  }
  unsetenv("VIRD");
}

TEST(ViewerOptions, Cp437FromAnySource) {
  TempTree tree;
  Read r = Options("");
  EXPECT_FALSE(r.settings.Cp437);
  EXPECT_TRUE(Options("/cp437").settings.Cp437);
  setenv("VIRD", "-CP437", 1);
  EXPECT_TRUE(Options("").settings.Cp437);
  unsetenv("VIRD");
  tree.AddFile("vird.ini", "/CP437\r\n");
  UseMemoryBackend();
  std::string emblem;
  ViewerOptionStep("DOC", "", r.settings, r.start, emblem);
  EXPECT_TRUE(r.settings.Cp437);
}

// A mono word beats the colours of an earlier source, not those given with
// it; NO_COLOR is a mono word between the settings file and the VIRD
// variable, so the variable or the command line may still ask for colour
// (/COLOR, /-MONO, or colours of their own); an empty NO_COLOR means nothing.
TEST(ViewerOptions, MonoBeatsTheColoursOfEarlierSources) {
  const std::string mono = "15/0 0/7 15/7 8/7 0/0 ", colour = "15/0 15/1 15/7 14/3 0/0 ",
                    saved = "7/0 12/1 15/7 14/3 0/0 ";
  const std::string ini = "/COLOR=070 121\r\n";
  struct Case {
    const char* noColor;
    std::string ini, env, tail, colors;
    bool mono;
  } cases[] = {
      {"", ini, "", "", saved, false},
      {"", ini, "", "/MONO", mono, true},
      {"", ini, "-mono", "", mono, true},
      {"", ini, "/COLOR=131", "/MONO", mono, true},
      {"", ini, "/MONO", "/-MONO", saved, false},
      {"", ini + "/MONO\r\n", "", "", saved, true},  // given with the mono word
      {"", "", "/MONO", "/COLOR=131", "13/1 15/1 15/7 14/3 0/0 ", true},
      {"1", "", "", "", mono, true},
      {"", "", "", "", colour, false},
      {"1", ini, "", "", mono, true},
      {"1", "/-MONO\r\n", "", "", mono, true},
      {"1", ini, "", "/COLOR", saved, false},
      {"1", ini, "/-mono", "", saved, false},
      {"1", "", "", "/COLOR=131", "13/1 15/1 15/7 14/3 0/0 ", true},
  };
  for (const auto& c : cases) {
    TempTree tree;
    if (!c.ini.empty()) tree.AddFile("vird.ini", c.ini);
    setenv("NO_COLOR", c.noColor, 1);
    setenv("VIRD", c.env.c_str(), 1);
    UseMemoryBackend();
    Read r;
    std::string emblem;
    ViewerOptionStep("DOC", c.tail, r.settings, r.start, emblem);
    std::string name = std::string(c.noColor) + "|" + c.ini + "|" + c.env + "|" + c.tail;
    EXPECT_EQ(Colors(r.settings), c.colors) << name;
    EXPECT_EQ(r.settings.Mono, c.mono) << name;
  }
  unsetenv("NO_COLOR");
  unsetenv("VIRD");
}

// +N and +/text come only from the command line, where a later start place
// replaces an earlier one; one given there is told apart from a default.
TEST(ViewerOptions, TheCommandLineNamesAStartPlace) {
  TempTree tree;
  tree.AddFile("vird.ini", "/30\r\n");
  struct Case {
    std::string variable, tail;
    int line;
    std::string text;
    bool given;
  } cases[] = {
      {"", "", 30, "", false},
      {"", "+25", 25, "", true},
      {"", "+2.6", 3, "", true},
      {"", "/7", 7, "", true},
      {"", "+/abc", 1, "abc", true},
      {"", "\"+/Two Words\"", 1, "Two Words", true},
      {"", "+/abc /7", 7, "", true},
      {"", "+9 +/a+b", 1, "a+b", true},
      {"/40", "", 40, "", false},
      {"+/abc", "", 30, "", false},  // a file's name there, as before
  };
  for (const auto& c : cases) {
    setenv("VIRD", c.variable.c_str(), 1);
    UseMemoryBackend();
    Read r;
    std::string emblem;
    ViewerOptionStep("DOC", c.tail, r.settings, r.start, emblem);
    EXPECT_EQ(r.start.StartLine, c.line) << c.variable << " | " << c.tail;
    EXPECT_EQ(r.start.StartText, c.text) << c.variable << " | " << c.tail;
    EXPECT_EQ(r.start.StartGiven, c.given) << c.variable << " | " << c.tail;
  }
  unsetenv("VIRD");
}
