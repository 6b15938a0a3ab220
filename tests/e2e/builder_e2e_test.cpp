// What the builder prints about a document: on a terminal no byte of a
// logo, title or file name may act as a control, nor a character that shows
// nothing hide or reorder what is said; in a pipe the bytes stay.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include "support/file_faults.h"
#include "support/process.h"
#include "support/temp_tree.h"

namespace {

const std::string Virdmake = VIRD_BIN_DIR "/virdmake";
const std::string ClearScreen = "\x1b[H\x1b[2J";

struct Case {
  std::vector<std::string> args;
  std::string onTerminal;  // what a terminal is sent
  std::string inPipe;      // what standard output and error carry
  int code;
  long bells;
};

const Case Cases[] = {
    {{"notes.txt", "/LOGO=pwned.ans", "/OVERWRITE"}, "\aError in ANSI code sequence for ←]2;PWNED•",
     "\aError in ANSI code sequence for \x1b]2;PWNED\a\n", 254, 1},
    {{"notes.txt", "/TITLE", "\x1b]0;T\a\x01", "/DATE=NONE", "/OVERWRITE"}, "\r\n  ←]0;T•☺\r\n", "\n  \x1b]0;T\a\x01\n", 0, 0},
    {{"x\x1b[2J\x01.txt"}, "x←[2J☺.txt not found.", "x\x1b[2J\x01.txt not found.\n", 255, 0},
    {{"notes.txt", "nodir/o\x1b]2;E\a"}, "cannot create nodir/o←]2;E•.exe", "cannot create nodir/o\x1b]2;E\a.exe", 1, 0},
    {{"notes.txt", "/TITLE=ab\u202Ecd", "/DATE=NONE", "/OVERWRITE"}, "\r\n  ab\uFFFDcd\r\n", "\n  ab\u202Ecd\n", 0, 0},
    {{"notes.txt", "r\u202Etxt.exe", "/OVERWRITE"}, "Output file:          r\uFFFDtxt.exe",
     "Output file:          r\u202Etxt.exe", 0, 0},
    {{"x\u2066\u200B.txt"}, "x\uFFFD\uFFFD.txt not found.", "x\u2066\u200B.txt not found.\n", 255, 0},
};

// The characters above that show nothing of their own.
const char* const Invisible[] = {"\u202E", "\u2066", "\u200B"};

class BuilderOutput : public ::testing::Test {
 protected:
  TempTree tree;
  void SetUp() override {
    tree.AddFile("notes.txt", "text\r\n");
    tree.AddFile("pwned.ans", "\x1b]2;PWNED\a\r\n");
  }
  static std::vector<std::string> Argv(const Case& c) {
    std::vector<std::string> argv{Virdmake};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    return argv;
  }
};

}  // namespace

TEST_F(BuilderOutput, ContentShowsAsGlyphsOnATerminal) {
  for (const auto& c : Cases) {
    auto r = RunOnTerminal(Argv(c));
    EXPECT_EQ(r.exitCode, c.code) << c.onTerminal;
    ASSERT_EQ(r.output.rfind(ClearScreen, 0), 0u) << r.output;
    std::string after = r.output.substr(ClearScreen.size());
    EXPECT_EQ(after.find('\x1b'), std::string::npos) << after;
    for (const char* raw : Invisible) EXPECT_EQ(after.find(raw), std::string::npos) << after;
    EXPECT_EQ(std::count(after.begin(), after.end(), '\a'), c.bells) << after;
    EXPECT_NE(after.find(c.onTerminal), std::string::npos) << after;
  }
}

TEST_F(BuilderOutput, ContentKeepsItsBytesInAPipe) {
  for (const auto& c : Cases) {
    std::string errors;
    auto r = RunCaptured(Argv(c), "", &errors);
    EXPECT_EQ(r.exitCode, c.code) << c.inPipe;
    EXPECT_NE((r.output + errors).find(c.inPipe), std::string::npos) << r.output << errors;
  }
}

// A file that is there but cannot be read is no mistake of the command
// line: one line with the host's cause, no usage, nothing written.
TEST_F(BuilderOutput, AnInputOrLogoThatCannotBeReadSaysWhy) {
  tree.AddDirectory("d");
  tree.AddFile("Secret.txt", "text\r\n");
  chmod((tree.Path() + "/Secret.txt").c_str(), 0);
  struct Cause {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"d"}, "VIRDMAKE: cannot read d: is a directory\n"},
      {{"notes.txt", "/LOGO=d"}, "VIRDMAKE: cannot read d: is a directory\n"},
      {{"Secret.txt"}, "VIRDMAKE: cannot read Secret.txt: permission denied\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> argv{Virdmake};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    std::string errors;
    ProcessResult r;
    if (c.args[0] == "Secret.txt" && geteuid() == 0) {  // root reads anything: the host refuses the open instead
      if (!StraceInstalled()) continue;
      int call = FirstCallHolding(argv, "openat", "Secret.txt");
      std::remove("Secret.exe");  // built by the clean run the call was counted in
      r = RunWithFailingCall(argv, "openat", call, "EACCES", &errors);
    } else {
      r = RunCaptured(argv, "", &errors);
    }
    EXPECT_EQ(r.exitCode, 1) << c.error;
    EXPECT_EQ(errors, c.error);
    EXPECT_EQ(r.output.find("Command syntax"), std::string::npos) << r.output;
    EXPECT_EQ(FilesIn(tree.Path()), (std::set<std::string>{"Secret.txt", "d", "notes.txt", "pwned.ans"})) << c.error;
  }
}
