// File names as a Linux user gives them: host paths, "./" and "../",
// names longer than DOS's and letters beyond ASCII, in the builder's
// command line and at the viewer's copy prompt; errors in words; the date
// stamp in the common locales.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

#include "support/process.h"
#include "support/temp_tree.h"
#include "support/tmux.h"

namespace {

const std::string Virdmake = VIRD_BIN_DIR "/virdmake";
const std::string Doc = "first line\r\nsecond line\r\n";

// The builder run in a directory below the tree.
ProcessResult MakeIn(const std::string& dir, const std::string& args, std::string* errors = nullptr) {
  return RunCaptured({"/bin/sh", "-c", "cd " + ShellQuote(dir) + " && " + ShellQuote(Virdmake) + " " + args}, "",
                     errors);
}

std::string Marker(const std::string& program, const std::string& prefix, size_t width) {
  size_t at = program.find(prefix);
  return at == std::string::npos ? "(none)" : program.substr(at + prefix.size(), width);
}

// Compiles the locales into `dir`, side by side, for LOCPATH: no root and
// nothing installed. False when localedef or the locale sources are missing.
bool MakeLocales(const std::string& dir, const std::vector<std::string>& names) {
  std::string script;
  for (const auto& name : names) {
    std::string language = name.substr(0, name.find('.'));
    script += "localedef -c -i " + language + " -f UTF-8 " + ShellQuote(dir + "/" + name) + " & ";
  }
  RunCaptured({"/bin/sh", "-c", script + "wait"});
  return std::all_of(names.begin(), names.end(),
                     [&](const std::string& name) { return !ReadFile(dir + "/" + name + "/LC_TIME").empty(); });
}

class Names : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"notes.txt", "x/sample.txt", "bär.txt", "café.txt", "work/keep"}) tree.AddFile(name, Doc);
    tree.AddDirectory("out");
    tree.AddDirectory("bin");
  }
  TempTree tree;
};

}  // namespace

TEST_F(Names, TheBuilderTakesHostPathsAndLettersBeyondAscii) {
  const std::string root = tree.Path();
  struct Case {
    std::string dir, args, written, nameMarker;
  } cases[] = {
      {".", ShellQuote(root + "/notes.txt") + " " + ShellQuote(root + "/out/n.exe"), "out/n.exe", "N       "},
      {".", "./notes.txt", "notes.exe", "NOTES   "},
      {"work", "../x/sample.txt", "x/sample.exe", "SAMPLE  "},
      {"x", "sample.txt ../bin/sample.exe", "bin/sample.exe", "SAMPLE  "},
      {".", "bär.txt", "bär.exe", "B\x8ER     "},          // the viewer's own characters
      {".", "café.txt Été", "Été.exe", "\x90T\x90     "},
      {".", "notes.txt chapter-notes", "chapter-notes.exe", "CHAPTER-"},
  };
  for (const auto& c : cases) {
    std::string errors;
    auto r = MakeIn(root + "/" + c.dir, c.args + " /DATE=NONE /OVERWRITE", &errors);
    EXPECT_EQ(r.exitCode, 0) << c.args << "\n" << r.output << errors;
    ASSERT_TRUE(tree.HostExists(c.written)) << c.args << "\n" << r.output;
    std::string program = tree.ReadHost(c.written);
    EXPECT_EQ(Marker(program, "<0>=<<", 8), c.nameMarker) << c.args;
    EXPECT_EQ(RunCaptured({root + "/" + c.written}).output, Doc) << c.args;
  }
  EXPECT_FALSE(tree.HostExists(".exe"));
  EXPECT_FALSE(tree.HostExists("x/.exe"));
}

// Each name as the user typed it, on the disk and in the messages; a name
// the builder makes takes the input's own spelling.
TEST_F(Names, TheBuilderWritesAndNamesFilesAsTyped) {
  tree.AddFile("Docs/Notes.txt", Doc);
  tree.AddFile("GPL-3.txt", Doc);
  tree.AddFile("Logo.ANS", "hi\r\n");
  tree.AddDirectory("Out");
  struct Case {
    std::string args, typedAtPrompt, written, messages;
  } cases[] = {
      {"GPL-3.txt GPL-3.exe", "", "GPL-3.exe", "Input file:           GPL-3.txt\nOutput file:          GPL-3.exe\n"},
      {"Docs/Notes.txt", "", "Docs/Notes.exe", "Output file:          Docs/Notes.exe\n"},
      {"docs/notes.txt Out/", "", "Out/Notes.exe", "Input file:           Docs/Notes.txt\nOutput file:          Out/Notes.exe\n"},
      {"GPL-3.txt Chapter", "", "Chapter.exe", "Output file:          Chapter.exe\n"},
      {"GPL-3.txt /LOGO=logo.ans", "", "GPL-3.exe", "Logo file:            Logo.ANS\n"},
      {"", "GPL-3.txt\n", "GPL-3.exe", "Input file:           GPL-3.txt\nOutput file:          GPL-3.exe\n"},
  };
  for (const auto& c : cases) {
    auto r = RunCaptured({"/bin/sh", "-c", ShellQuote(Virdmake) + " " + c.args + " /DATE=NONE"}, c.typedAtPrompt);
    EXPECT_EQ(r.exitCode, 0) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.messages), std::string::npos) << c.args << "\n" << r.output;
    EXPECT_EQ(RunCaptured({tree.Path() + "/" + c.written}).output, Doc) << c.args;
    ASSERT_EQ(std::remove(c.written.c_str()), 0) << c.args;
    std::string lower = c.written;
    for (char& ch : lower) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_FALSE(tree.HostExists(lower)) << c.args << ": only the spelling typed";
  }
}

TEST_F(Names, OptionWordsStayOptions) {
  auto r = MakeIn(tree.Path(), "notes.txt /0");
  EXPECT_EQ(r.exitCode, 255);
  EXPECT_NE(r.output.find("Unexpected parameter \"/0\""), std::string::npos) << r.output;
  r = MakeIn(tree.Path(), "notes.txt /TITLE=\"A/B/C\" /DATE=NONE /OVERWRITE");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(Marker(tree.ReadHost("notes.exe"), "<1>=<<", 5), "A/B/C");
}

// On a terminal a name shows as its letters; a control in it, the C1 ones
// and overlong forms included, as PC glyphs that move nothing.
TEST_F(Names, MessagesShowNamesReadablyAndErrorsInWords) {
  auto r = RunOnTerminal({Virdmake, "bär.txt", "/DATE=NONE", "/OVERWRITE"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.output.find("Input file:           bär.txt"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Output file:          bär.exe"), std::string::npos) << r.output;

  for (const auto& [typed, shown] : {std::pair<std::string, std::string>{"grün\xC2\x9B" "2J.txt", "grün┬¢2J.txt"},
                                     {"x\xC0\x9B" "2J.txt", "x└¢2J.txt"}}) {
    r = RunOnTerminal({Virdmake, typed});
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_NE(r.output.find(shown + " not found."), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("\x9B"), std::string::npos);
  }

  std::string errors;
  r = RunCaptured({Virdmake, "notes.txt", "nodir/n.exe"}, "", &errors);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(errors, "VIRDMAKE: cannot create nodir/n.exe: no such directory\n");
  tree.AddDirectory("taken.exe");
  r = RunCaptured({Virdmake, "notes.txt", "taken.exe", "/OVERWRITE"}, "", &errors);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(errors, "VIRDMAKE: cannot create taken.exe: is a directory\n");
}

// A character that shows nothing of its own, in the name a built document
// is called by, reaches a terminal as the mark: in its usage, which names
// it by its PC name ("ΓÇ«" is the bytes of U+202E), and in its line about
// a damaged file.
TEST_F(Names, TheViewerShowsInvisibleCharactersOfItsNameAsMarks) {
  const std::string pcName = "ΓÇ«r.exe", hostName = "r\u202Etxt.exe";
  for (const std::string& name : {pcName, hostName}) {
    ASSERT_EQ(RunCaptured({Virdmake, "notes.txt", name, "/DATE=NONE"}).exitCode, 0) << name;
  }
  const std::string whole = tree.ReadHost(hostName);
  tree.AddFile(hostName, whole.substr(0, whole.size() - 10));
  chmod(hostName.c_str(), 0755);
  struct Case {
    std::vector<std::string> argv;
    std::string says;
    int code;
  } cases[] = {
      {{"./" + pcName, "--help"}, "\uFFFDR from the VIRD team.  Command syntax:\r\n  \uFFFDR\r\n", 0},
      {{"./" + hostName}, "r\uFFFDtxt.exe: this document is damaged: its file ends inside its integrity record", 1},
  };
  for (const Case& c : cases) {
    ProcessResult r = RunOnTerminal(c.argv);
    EXPECT_EQ(r.exitCode, c.code) << c.argv[0];
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("\u202E"), std::string::npos) << r.output;
  }
}

// Two digits for the year, as DOS wrote it, so the stamp fits its 14 places.
TEST_F(Names, TheDateStampFitsWholeInTheCommonLocales) {
  const std::string locales = tree.Path() + "/locales";
  tree.AddDirectory("locales");
  if (!MakeLocales(locales, {"en_US.UTF-8", "de_DE.UTF-8"})) {
    GTEST_SKIP() << "localedef cannot make en_US.UTF-8 and de_DE.UTF-8 (package locales)";
  }
  tree.SetModified("notes.txt", 2001, 3, 10, 14, 7, 0);
  struct Case {
    const char* locale;
    std::string stamp;
  } cases[] = {{"C", "03/10/01 14:07"}, {"en_US.UTF-8", "03/10/01 14:07"}, {"de_DE.UTF-8", "10.03.01 14:07"}};
  for (const auto& c : cases) {
    setenv("LOCPATH", locales.c_str(), 1);
    setenv("LC_ALL", c.locale, 1);
    auto r = RunCaptured({Virdmake, "notes.txt", "/DATE=FILE", "/OVERWRITE"});
    unsetenv("LC_ALL");
    unsetenv("LOCPATH");
    EXPECT_NE(r.output.find("date/time stamp of: " + c.stamp + "\n"), std::string::npos) << c.locale << r.output;
    EXPECT_EQ(Marker(tree.ReadHost("notes.exe"), "<2>=<<", 16), c.stamp + ">>") << c.locale;
  }
}

// Typed at the viewer's prompt: the terminal's UTF-8 arrives as the PC's
// bytes, and the file gets the name the user typed, whole.
TEST_F(Names, TheViewerCopiesToTheNameTyped) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  ASSERT_EQ(RunCaptured({Virdmake, "notes.txt", "/DATE=NONE", "/OVERWRITE"}).exitCode, 0);
  ASSERT_EQ(std::remove("bär.txt"), 0);
  Tmux tmux;
  tmux.Start("cd " + ShellQuote(tree.Path()) + " && ./notes.exe; sleep 60");
  ASSERT_TRUE(WaitFor([&] { return tmux.Shows("Line     1:"); })) << tmux.Capture();
  tmux.Keys("M-c f c h a p t e r - n o t e s . t x t Enter");
  EXPECT_TRUE(WaitFor([&] { return tree.ReadHost("chapter-notes.txt") == Doc; }));
  tmux.Keys("M-c f b ä r . t x t Enter");
  EXPECT_TRUE(WaitFor([&] { return tree.ReadHost("bär.txt") == Doc; }));
  // The same name in capitals is the same file: it exists, and A appends.
  tmux.Keys("M-c f B Ä R . T X T Enter");
  ASSERT_TRUE(WaitFor([&] { return tmux.Shows("File already exists"); })) << tmux.Capture();
  tmux.Keys("a");
  EXPECT_TRUE(WaitFor([&] { return tree.ReadHost("bär.txt") == Doc + Doc; }));
  EXPECT_FALSE(tree.HostExists("BÄR.TXT"));
  EXPECT_FALSE(tree.HostExists("b\x8Er.txt"));
  EXPECT_FALSE(tree.HostExists("chapter-.txt"));
  tmux.Keys("Escape");
}
