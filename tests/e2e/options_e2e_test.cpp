// The viewer's options, given to a built document run as a process: with
// output to a pipe (usage text and messages go there) and in tmux.
#include <gtest/gtest.h>

#include <cstdio>

#include "support/process.h"
#include "support/temp_tree.h"
#include "support/tmux.h"

namespace {

class OptionsE2E : public ::testing::Test {
 protected:
  TempTree tree;
  void SetUp() override {
    tree.AddFile("doc.txt", "Line one\r\nLine two\r\n");
    ASSERT_EQ(RunCaptured({VIRD_BIN_DIR "/virdmake", "doc.txt", "/DATE=NONE"}).exitCode, 0);
  }
  ProcessResult Run(std::vector<std::string> args, std::string* errors = nullptr) {
    args.insert(args.begin(), tree.Path() + "/doc.exe");
    return RunCaptured(args, "", errors);
  }
};

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

}  // namespace

// Into a pipe the usage text and the code table asked for go to standard
// output; what the options caused (their faults, debug lines) goes to
// standard error, so that the document copied out stays whole.
TEST_F(OptionsE2E, UsageGoesToAPipeAndMessagesToStandardError) {
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string output, errors;  // the first line of each; "*": the document, whole
    std::string contains;        // further on, in the output or else in the errors
  } cases[] = {
      {{"/?"}, 255, "DOC from the VIRD team.  Command syntax:", "", "  /line says to put the given line number"},
      {{"-help"}, 255, "DOC from the VIRD team.  Command syntax:", "", "  /?HEX gives you help"},
      {{"/0"}, 255, "", "Unexpected parameter \"/0\"", "DOC from the VIRD team.  Command syntax:"},
      {{"/-3"}, 255, "", "Unexpected parameter \"/-3\"", "where:"},
      {{"one", "two"}, 255, "", "Unexpected parameter \"two\"", "where:"},
      {{"+abc"}, 255, "", "Unexpected parameter \"+abc\"", "where:"},
      {{"+0"}, 255, "", "Unexpected parameter \"+0\"", "where:"},
      {{"+/"}, 255, "", "Unexpected parameter \"+/\"", "where:"},
      {{"+5", "+/two", "file"}, 0, "*", "", ""},
      {{"/COLOR=321"}, 255, "", "Invalid foreground color 32 ", "press F1 to see a list of key options."},
      {{"/COLOR=158"}, 255, "", "Invalid background color 8 ", "Once you're in the program"},
      {{"/?HEX"}, 255, "The following table shows the hexadecimal and decimal codes for all characters", "",
       "\\065 &H41 A"},
      {{"/25", "/MONO"}, 0, "*", "", ""},
      {{"/DEBUG", "/-I", "x"}, 0, "*", "/DEBUG: /DEBUG /-I x", "DEBUG: Portion$()=x\n"},
  };
  for (const auto& c : cases) {
    std::string errors;
    auto r = Run(c.args, &errors);
    EXPECT_EQ(r.exitCode, c.code) << c.args[0];
    if (c.output == "*") EXPECT_EQ(r.output, "Line one\r\nLine two\r\n") << c.args[0];
    else EXPECT_EQ(FirstLine(r.output), c.output) << c.args[0];
    EXPECT_EQ(FirstLine(errors), c.errors) << c.args[0];
    const std::string& further = c.output.empty() || c.output == "*" ? errors : r.output;
    EXPECT_NE(further.find(c.contains), std::string::npos) << c.args[0] << ":\n" << r.output << errors;
    EXPECT_EQ((r.output + errors).find("-- more --"), std::string::npos) << "no pause into a pipe";
  }
  auto table = Run({"/?HEX"});
  EXPECT_NE(table.output.find("Note:  Special codes:\n"), std::string::npos);
  EXPECT_NE(table.output.find("│ \\013 &H0D ♪ │"), std::string::npos) << "control codes as glyphs";
}

class OptionsOnScreen : public OptionsE2E {
 protected:
  void SetUp() override {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    OptionsE2E::SetUp();
  }
  Tmux tmux;
  std::string status = tree.Path() + "/status.txt";
  void Start(const std::string& options, const std::string& environment = "") {
    tmux.Start("cd " + tree.Path() + " && " + environment + " ./doc.exe " + options + "; echo $? > " + status +
               "; sleep 60");
  }
};

// The first directory that holds one wins: the current one, the program's
// own, then each on PATH. A word of each file that the viewer does not know
// tells which was read.
TEST_F(OptionsOnScreen, SettingsFilesAreFoundHereBesideTheProgramAndOnThePath) {
  tree.AddDirectory("app");
  tree.AddDirectory("work");
  tree.AddDirectory("onpath");
  ASSERT_EQ(std::rename((tree.Path() + "/doc.exe").c_str(), (tree.Path() + "/app/doc.exe").c_str()), 0);
  auto readFrom = [&](const std::string& where) {
    tmux.Start("cd " + tree.Path() + "/work && PATH=" + tree.Path() + "/onpath:/usr/bin:/bin " + tree.Path() +
               "/app/doc.exe; sleep 60");
    return WaitFor([&] { return tmux.Shows("Unexpected parameter \"/FROM=" + where + "\""); });
  };
  tree.AddFile("onpath/vird.ini", "/FROM=PATH\r\n");
  EXPECT_TRUE(readFrom("PATH")) << tmux.Capture();
  tree.AddFile("app/vird.ini", "/FROM=BESIDE\r\n");
  EXPECT_TRUE(readFrom("BESIDE")) << tmux.Capture();
  tree.AddFile("work/vird.ini", "/FROM=HERE\r\n");
  EXPECT_TRUE(readFrom("HERE")) << tmux.Capture();
}

TEST_F(OptionsOnScreen, ColoursComeFromTheSettingsFileTheEnvironmentAndTheCommandLine) {
  tree.AddFile("vird.ini", "/COLOR=150 151 157 143 127\r\n");
  Start("", "VIRD=/COLOR=070");
  ASSERT_TRUE(WaitFor([&] { return tmux.Shows("Line one"); })) << tmux.Capture();
  std::string screen = tmux.Capture(true);
  EXPECT_NE(screen.find("\x1b[37m\x1b[40mLine one"), std::string::npos) << screen;  // Text 7 on 0
  EXPECT_NE(screen.find("\x1b[97m\x1b[44m=="), std::string::npos) << screen;        // Stat 15 on 1
  tmux.Keys("Escape");
}

TEST_F(OptionsOnScreen, MonochromeWithGivenColours) {
  Start("/COLOR=130 142 /MONO");
  ASSERT_TRUE(WaitFor([&] { return tmux.Shows("Line one"); })) << tmux.Capture();
  std::string screen = tmux.Capture(true);
  EXPECT_NE(screen.find("\x1b[95m\x1b[40mLine one"), std::string::npos) << screen;
  EXPECT_NE(screen.find("\x1b[93m\x1b[42m=="), std::string::npos) << screen;
  tmux.Keys("Escape");
}

// Colours saved in VIRD.INI lose to a later /MONO, in VIRD or on the command
// line, and to NO_COLOR, unless VIRD or the command line asks for colour.
// Colours as the terminal shows them: the first cell of the text and of the
// status line.
TEST_F(OptionsOnScreen, MonochromeBeatsTheSavedColours) {
  tree.AddFile("vird.ini", "; VIRD.INI file created by VIRDINIT program\r\n[VIRD]\r\n/PORT=LPT1:\r\n"
                           "/COLOR=130 142 157 143 127\r\n");
  struct Look {
    int textFore, textBack, statFore, statBack;
  };
  const Look saved{13, 0, 11, 2}, mono{15, 0, 0, 7};  // 13/0 and 14/2; 15/0 and 0/7
  struct Case {
    std::string environment, options;
    Look look;
  } cases[] = {
      {"", "", saved},
      {"", "/MONO", mono},
      {"VIRD=/MONO", "", mono},
      {"NO_COLOR=1", "", mono},
      {"NO_COLOR=1", "/-MONO", saved},
      {"NO_COLOR=1 VIRD=/COLOR", "", saved},
  };
  for (const auto& c : cases) {
    Tmux pane;
    pane.Start("cd " + tree.Path() + " && " + c.environment + " ./doc.exe " + c.options + "; sleep 60");
    std::string what = c.environment + " " + c.options;
    // A capture may catch the page half drawn: wait for both rows looked at.
    std::vector<std::vector<CapturedCell>> cells;
    auto drawn = [&] {
      if (!pane.Shows("Line     1:")) return false;
      cells = CapturedCells(pane.Capture(true));
      return cells.size() == 25u && !cells[1].empty() && !cells[24].empty() && cells[1][0].text == "L";
    };
    ASSERT_TRUE(WaitFor(drawn)) << what << "\n" << pane.Capture();
    const CapturedCell &text = cells[1][0], &stat = cells[24][0];
    EXPECT_EQ(std::vector<int>({text.fg, text.bg, stat.fg, stat.bg}),
              std::vector<int>({c.look.textFore, c.look.textBack, c.look.statFore, c.look.statBack}))
        << what;
  }
}

TEST_F(OptionsOnScreen, UsagePausesAndEscEndsIt) {
  Start("/?");
  ASSERT_TRUE(WaitFor([&] { return tmux.Shows("-- more -- -- press any key, Esc to abort"); })) << tmux.Capture();
  tmux.Keys("Escape");
  ASSERT_TRUE(WaitFor([&] { return ReadFile(status) == "255\n"; }));
  EXPECT_TRUE(tmux.Shows("Escape pressed.  Aborting..."));
}

TEST_F(OptionsOnScreen, TheCodeTableShowsItsThreeParts) {
  Start("/?HEX");
  ASSERT_TRUE(WaitFor([&] { return tmux.Shows("--more--  The three-part table follows"); })) << tmux.Capture();
  tmux.Keys("Space");
  ASSERT_TRUE(WaitFor([&] { return tmux.Shows("│ \\013 &H0D ♪ │"); })) << tmux.Capture();
  tmux.Keys("Space");
  ASSERT_TRUE(WaitFor([&] { return tmux.Shows("\\199 &HC7 ╟"); })) << tmux.Capture();
  tmux.Keys("Space");
  ASSERT_TRUE(WaitFor([&] { return tmux.Shows("\\255 &HFF"); })) << tmux.Capture();
  tmux.Keys("Space");
  ASSERT_TRUE(WaitFor([&] { return ReadFile(status) == "255\n"; }));
  EXPECT_TRUE(tmux.Shows("  Invisible space      \\255  &HFF"));
}
