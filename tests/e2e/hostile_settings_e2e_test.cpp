// Settings and logs that come with a directory the user did not make: a
// settings file beside the document in an unpacked archive, a planted link,
// a sparse file that claims gigabytes; and the secure mode that turns off
// whatever reaches beyond the screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

#include "support/process.h"
#include "support/temp_tree.h"
#include "support/tmux.h"

namespace {

const std::string Document = "Line one\r\nLine two\r\n";

// The document program in app/, a directory to work in beside it.
class HostileSettings : public ::testing::Test {
 protected:
  TempTree tree;
  Tmux tmux;
  std::string app = tree.Path() + "/app", target = tree.Path() + "/target", printer = tree.Path() + "/lpt1.out";
  void SetUp() override {
    tree.AddFile("app/doc.txt", Document);
    tree.AddDirectory("work");
    ASSERT_EQ(RunCaptured({VIRD_BIN_DIR "/virdmake", "app/doc.txt", "/DATE=NONE"}).exitCode, 0);
    tree.AddFile("target", "keep\n");
  }
  // The viewer in tmux from a directory below the tree, printing to a file.
  void View(const std::string& cwd, const std::string& options = "", const std::string& environment = "") {
    tmux.Start("cd " + tree.Path() + "/" + cwd + " && VIRD_LPT1=" + printer + " " + environment + " " + app +
               "/doc.exe " + options + "; sleep 60");
    ASSERT_TRUE(WaitFor([&] { return tmux.Shows("Line one"); })) << tmux.Capture();
  }
  bool StatusShows(const std::string& text) const {
    return WaitFor([&] {
      auto rows = Rows(tmux.Capture());
      return !rows.empty() && rows.back().find(text) != std::string::npos;
    });
  }
  std::string PrintingSettings() const { return "/PORT=" + target + "\r\n/INITT=xyz\r\n"; }
};

// Peak memory of a program run by /usr/bin/time -f %M, in kilobytes: the
// last line, after any word on the exit status.
long PeakKilobytes(const std::string& timeOutput) {
  std::string text = ReadFile(timeOutput);
  size_t last = text.find_last_of('\n', text.size() >= 2 ? text.size() - 2 : 0);
  return std::atol(text.c_str() + (last == std::string::npos ? 0 : last + 1));
}

bool TruncateTo(const std::string& path, off_t size) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return false;
  std::fclose(f);
  return truncate(path.c_str(), size) == 0;
}

constexpr off_t ThreeGigabytes = off_t(3) << 30;

}  // namespace

// A settings file the search finds in the current directory came with
// whatever is there: it may not name a file as the printer, and the port
// stays LPT1:. Beside the program, or named with /I, it is the user's own.
TEST_F(HostileSettings, APlantedSettingsFileCannotPrintToAFile) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  struct Case {
    std::string settingsIn, cwd, options;
    bool toTarget;
  } cases[] = {
      {"work", "work", "", false},
      {"app", "app", "", true},    // the current directory is the program's own
      {"app", "work", "", true},   // found beside the program
      {"work", "work", "/Ivird.ini", true},
  };
  for (const auto& c : cases) {
    const std::string what = c.settingsIn + " from " + c.cwd + " " + c.options;
    std::remove((tree.Path() + "/app/vird.ini").c_str());
    std::remove((tree.Path() + "/work/vird.ini").c_str());
    std::remove(printer.c_str());
    tree.AddFile(c.settingsIn + "/vird.ini", PrintingSettings());
    tree.AddFile("target", "keep\n");
    View(c.cwd, c.options);
    if (!c.toTarget) {
      EXPECT_TRUE(StatusShows("VIRD.INI here may not print to a file: refused port " + target.substr(0, 20)))
          << what << "\n" << tmux.Capture();
    }
    tmux.Keys("C-f");
    const std::string& out = c.toTarget ? target : printer;
    const std::string before = c.toTarget ? "keep\n" : "";
    EXPECT_TRUE(WaitFor([&] { return ReadFile(out) == before + "\f\r\n"; })) << what << ": " << ReadFile(out);
    tmux.Keys("M-p f");
    // A device gets the set-up string and the form feed after; a file the lines alone.
    const std::string printed = c.toTarget ? Document : "xyz" + Document + "\f";
    EXPECT_TRUE(WaitFor([&] { return ReadFile(out) == before + "\f\r\n" + printed; })) << what << ": " << ReadFile(out);
    if (!c.toTarget) {
      EXPECT_EQ(ReadFile(target), "keep\n") << what;
    }
    tmux.Keys("Escape");
  }
}

// Into a pipe the document's bytes go whole, whatever a settings file or
// the VIRD variable says: neither is read there.
TEST_F(HostileSettings, ThePagerRuleWritesTheDocumentWhateverTheSettingsSay) {
  for (const std::string word : {"/DEBUG", "/MOUSE", "/?", "/BOGUS", "/COLOR=999", "/?HEX", "/PROMPT"}) {
    for (bool inVariable : {false, true}) {
      tree.AddFile("work/vird.ini", inVariable ? "" : word + "\r\n");
      std::string errors;
      ProcessResult r = RunCaptured({"/usr/bin/env", "VIRD=" + std::string(inVariable ? word : ""), "/bin/sh", "-c",
                                     "cd " + tree.Path() + "/work && exec " + app + "/doc.exe"},
                                    "", &errors);
      const std::string what = word + (inVariable ? " in VIRD" : " in vird.ini");
      EXPECT_EQ(r.output, Document) << what;
      EXPECT_EQ(r.exitCode, 0) << what;
      EXPECT_EQ(errors, "") << what;
    }
  }
}

TEST_F(HostileSettings, SecureModeTurnsOffTheShellCopiesFilePortsAndSettingsFiles) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  tree.AddFile("app/vird.ini", "/BOGUS\r\n");  // read, it would stop the viewer
  const std::pair<std::string, std::string> ways[] = {
      {"VIRD_SECURE=1", ""}, {"VIRD=/SECURE", ""}, {"", "/secure"}};
  for (const auto& [environment, word] : ways) {
    const std::string what = environment + word;
    std::remove(printer.c_str());
    View("work", word + " /PORT=" + target, environment);
    EXPECT_TRUE(StatusShows("Secure mode prints to no file: refused port " + target.substr(0, 20)))
        << what << "\n" << tmux.Capture();
    tmux.Keys("M-j");
    EXPECT_TRUE(StatusShows("The shell is off in secure mode")) << what << "\n" << tmux.Capture();
    tmux.Keys("Space");
    ASSERT_TRUE(StatusShows("Line     1:")) << what << "\n" << tmux.Capture();
    tmux.Keys("M-c");
    EXPECT_TRUE(StatusShows("Copying to a file is off in secure mode")) << what << "\n" << tmux.Capture();
    tmux.Keys("Space");
    ASSERT_TRUE(StatusShows("Line     1:")) << what << "\n" << tmux.Capture();
    tmux.Keys("C-f");  // a device still prints
    EXPECT_TRUE(WaitFor([&] { return ReadFile(printer) == "\f\r\n"; })) << what << ": " << ReadFile(printer);
    EXPECT_EQ(ReadFile(target), "keep\n") << what;
    tmux.Keys("Escape");
  }
}

// A sparse file claims gigabytes and holds none: it is refused by its size,
// before anything is read, by each program that reads settings.
TEST_F(HostileSettings, ASettingsFileLargerThanAnyRealOneIsPassedOver) {
  ASSERT_TRUE(TruncateTo(tree.Path() + "/work/vird.ini", ThreeGigabytes));
  const std::string memory = tree.Path() + "/memory.txt", cd = "cd " + tree.Path() + "/work && ";
  const std::string timed = "/usr/bin/time -f %M -o " + memory + " ";
  const std::string notice = "Init file vird.ini is larger than 1 MB.  Skipping.";

  std::string errors;
  ProcessResult built = RunCaptured({"/bin/sh", "-c", cd + timed + VIRD_BIN_DIR "/virdmake ../app/doc.txt x.exe"});
  EXPECT_EQ(built.exitCode, 0) << built.output;
  EXPECT_NE(built.output.find("Using vird.ini...\n" + notice + "\n"), std::string::npos) << built.output;
  EXPECT_LT(PeakKilobytes(memory), 500000) << "builder";

  ProcessResult editor = RunCaptured({"/bin/sh", "-c", cd + timed + VIRD_BIN_DIR "/virdinit"}, "", &errors);
  EXPECT_EQ(editor.exitCode, 1);
  EXPECT_EQ(errors.rfind(notice + "\n", 0), 0u) << errors;
  EXPECT_LT(PeakKilobytes(memory), 500000) << "editor";

  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  std::remove(memory.c_str());
  tmux.Start(cd + timed + app + "/doc.exe; sleep 60");
  EXPECT_TRUE(StatusShows(notice)) << tmux.Capture();
  tmux.Keys("Escape");
  ASSERT_TRUE(WaitFor([&] { return !ReadFile(memory).empty(); })) << tmux.Capture();
  EXPECT_LT(PeakKilobytes(memory), 500000) << "viewer";
}

// The builder's log lies in the current directory, which may hold a link
// planted there: it is written only as a plain file of the user's own.
TEST_F(HostileSettings, TheDebugLogIsNeverWrittenThroughALink) {
  struct Case {
    std::string plant;  // a shell command run in work/
    bool logged;
  } cases[] = {
      {"ln -s ../target vird.dbg", false},
      {"ln -s ../target VIRD.DBG", false},
      {"ln -s ../nowhere vird.dbg", false},
      {"ln ../target vird.dbg", false},
      {"echo old > vird.dbg", true},
      {"true", true},
  };
  const std::string refused = " is a link or not a plain file of yours: no DEBUG results written\n";
  for (const auto& c : cases) {
    std::remove((tree.Path() + "/work/vird.dbg").c_str());
    std::remove((tree.Path() + "/work/VIRD.DBG").c_str());
    tree.AddFile("target", "keep\n");
    const std::string build = VIRD_BIN_DIR "/virdmake ../app/doc.txt x.exe /OVERWRITE /DEBUG";
    ProcessResult r = RunCaptured({"/bin/sh", "-c", "cd " + tree.Path() + "/work && " + c.plant + " && " + build});
    EXPECT_EQ(r.exitCode, 0) << c.plant << "\n" << r.output;
    EXPECT_EQ(ReadFile(tree.Path() + "/target"), "keep\n") << c.plant;
    EXPECT_FALSE(tree.HostExists("nowhere")) << c.plant;
    EXPECT_EQ(r.output.find(refused) != std::string::npos, !c.logged) << c.plant << "\n" << r.output;
    EXPECT_EQ(ReadFile(tree.Path() + "/work/vird.dbg").rfind("DEBUG: ", 0) == 0, c.logged) << c.plant;
  }
}

// In secure mode the builder reads no settings file and writes no log.
TEST_F(HostileSettings, SecureModeKeepsTheBuilderFromSettingsAndLog) {
  tree.AddFile("work/vird.ini", "/COLOR=150\r\n");
  ProcessResult r = RunCaptured({"/bin/sh", "-c", "cd " + tree.Path() + "/work && VIRD_SECURE=1 " VIRD_BIN_DIR
                                                  "/virdmake ../app/doc.txt x.exe /DEBUG"});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.output.find("Using "), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("DEBUG:  No DEBUG results written in secure mode (VIRD_SECURE)\n"), std::string::npos)
      << r.output;
  EXPECT_FALSE(tree.HostExists("work/vird.dbg"));
}

// A logo is one screen: a file far larger is refused in one line, and the
// half-made program goes.
TEST_F(HostileSettings, ALogoLargerThanAScreenCanHoldIsRefused) {
  tree.AddFile("work/doc.txt", Document);
  ASSERT_TRUE(TruncateTo(tree.Path() + "/work/big.ans", off_t(1) << 20));
  std::string errors;
  ProcessResult r = RunCaptured({"/bin/sh", "-c", "cd " + tree.Path() + "/work && " VIRD_BIN_DIR
                                                  "/virdmake doc.txt /LOGO=big.ans"},
                                "", &errors);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(errors, "VIRDMAKE: big.ans is too large for a logo screen (over 64 KB)\n");
  EXPECT_FALSE(tree.HostExists("work/doc.exe"));
}
