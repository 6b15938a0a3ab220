// What a Linux user tries first: --help and --version, `cmake --install`
// into a prefix of their own, and the Debian package.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

#include "support/foreign_targets.h"
#include "support/process.h"
#include "support/temp_tree.h"

namespace {

namespace fs = std::filesystem;

const std::string Bin = VIRD_BIN_DIR;
const std::string Notes = "first line\nsecond line\n";

// What every installation holds, below its prefix.
const char* const InstalledFiles[] = {
    "bin/virdmake",
    "bin/virdinit",
    "bin/vird",
    "share/man/man1/virdmake.1",
    "share/man/man1/virdinit.1",
    "share/man/man1/vird.1",
    "share/doc/vird/guide.txt",
    "share/bash-completion/completions/virdmake",
    "share/bash-completion/completions/virdinit",
    "share/bash-completion/completions/vird",
};

// The program's path on PATH; empty when it is not there.
std::string Which(const std::string& program) {
  std::string path = RunCaptured({"/bin/sh", "-c", "command -v " + program}).output;
  return path.substr(0, path.find('\n'));
}

ProcessResult Quietly(const std::vector<std::string>& argv, std::string* errors = nullptr) {
  std::string ignored;
  return RunCaptured(argv, "", errors ? errors : &ignored);
}

// `virdmake` from `bin` makes notes.txt into a program that gives it back,
// and into one for each other target, from the viewers installed with it.
void ExpectBuildsWorkingPrograms(const std::string& bin) {
  TempTree tree;
  tree.AddFile("notes.txt", Notes);
  std::string errors;
  ProcessResult built = Quietly({bin + "/virdmake", "notes.txt", "/OVERWRITE"}, &errors);
  ASSERT_EQ(built.exitCode, 0) << built.output << errors;
  ProcessResult shown = Quietly({tree.Path() + "/notes.exe"});
  EXPECT_EQ(shown.exitCode, 0);
  EXPECT_EQ(shown.output, Notes);
  for (const Target* target : ForeignTargets()) {
    built = Quietly({bin + "/virdmake", "notes.txt", "/OVERWRITE", "--target", target->name}, &errors);
    EXPECT_EQ(built.exitCode, 0) << built.output << errors;
    EXPECT_TRUE(ElfIsOf(tree.Path() + "/notes.exe", *target)) << target->name;
  }
}

class Installation : public ::testing::Test {
 protected:
  TempTree tree;
  std::string Path(const std::string& relative) const { return tree.Path() + "/" + relative; }
};

}  // namespace

TEST_F(Installation, HelpAndVersionAnswerOnStandardOutput) {
  tree.AddFile("notes.txt", Notes);
  ASSERT_EQ(Quietly({Bin + "/virdmake", "notes.txt"}).exitCode, 0);
  struct Program {
    std::string file, usageStart;
  } programs[] = {
      {Bin + "/virdmake", "VIRDMAKE by the VIRD team.  Command syntax:"},
      {Bin + "/virdinit", "VIRDINIT from the VIRD team.  Command syntax:"},
      {Bin + "/vird", "VIRD from the VIRD team.  Command syntax:"},
      {Path("notes.exe"), "NOTES from the VIRD team.  Command syntax:"},
  };
  for (const auto& p : programs) {
    // Anywhere among the words, and before anything else is done: the
    // builder builds nothing, the viewer shows nothing.
    for (const std::vector<std::string>& words : {std::vector<std::string>{"--help"}, {"-h"}, {"/MONO", "--help"}}) {
      std::vector<std::string> argv{p.file};
      argv.insert(argv.end(), words.begin(), words.end());
      std::string errors;
      ProcessResult r = Quietly(argv, &errors);
      EXPECT_EQ(r.exitCode, 0) << p.file << " " << words.back();
      EXPECT_EQ(r.output.substr(0, r.output.find('\n')), p.usageStart) << p.file;
      EXPECT_GT(std::count(r.output.begin(), r.output.end(), '\n'), 15) << r.output;
      EXPECT_EQ(r.output.find("-- more --"), std::string::npos);
      EXPECT_EQ(errors, "");
    }
    ProcessResult version = Quietly({p.file, "--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output, fs::path(p.file).filename().string() + " (VIRD) " VIRD_VERSION "\n");
  }

  // A write that fails is not reported as done.
  std::string errors;
  EXPECT_EQ(RunCaptured({"/bin/sh", "-c", Bin + "/virdmake --help > /dev/full"}, "", &errors).exitCode, 1);
  EXPECT_EQ(errors, "virdmake: cannot write to standard output\n");
}

// Each usage text lists the words its own program takes and says what is
// true on Linux: no builder words in a document's usage, where the settings
// file is looked for, the manual page to read, what the shell key does.
TEST_F(Installation, UsageTextsSayWhatHoldsHere) {
  tree.AddFile("notes.txt", Notes);
  ASSERT_EQ(Quietly({Bin + "/virdmake", "notes.txt"}).exitCode, 0);
  const std::vector<std::string> viewerSays = {"/CP437", "/-MONO or /COLOR asks for color", "See man vird",
                                               "prohibits the shell (Alt-J", "then each directory\n    on PATH"};
  const std::vector<std::string> viewerNever = {"filespec", "wildcards", "@listfile", "/PROMPT", "/TITLE",
                                                "/DATE", "DOS functions", "See docs"};
  struct Case {
    std::vector<std::string> argv;
    std::vector<std::string> says, never;
  } cases[] = {
      {{Path("notes.exe"), "--help"}, viewerSays, viewerNever},
      {{Path("notes.exe"), "/?"}, viewerSays, viewerNever},
      {{Bin + "/virdmake", "--help"},
       {"  virdmake [ infile ]", "/LOGO=file", "/DEBUG", "last-changed", "/-ENV and /ENV are accepted and change"},
       {"creation", "def is /ENV", "must be enclosed"}},
      {{Bin + "/virdinit", "--help"},
       {"  virdinit [ /PORT=port ]", "/-MONO or /COLOR asks for color", "virdinit's own directory, then each",
        "See man vird"},
       {"NOVIX", "See docs", "searches throughout"}},
  };
  for (const auto& c : cases) {
    std::string usage = Quietly(c.argv).output;
    for (const auto& text : c.says) EXPECT_NE(usage.find(text), std::string::npos) << c.argv[0] << " " << text;
    for (const auto& text : c.never) EXPECT_EQ(usage.find(text), std::string::npos) << c.argv[0] << " " << text;
  }
}

TEST_F(Installation, InstallsIntoAnyPrefix) {
  ProcessResult installed = Quietly({CMAKE_COMMAND, "--install", VIRD_BUILD_DIR, "--prefix", tree.Path()});
  ASSERT_EQ(installed.exitCode, 0) << installed.output;
  for (const char* file : InstalledFiles) EXPECT_TRUE(tree.HostExists(file)) << file;
  for (const char* program : {"virdmake", "virdinit", "vird"}) {
    EXPECT_EQ(access(Path(std::string("bin/") + program).c_str(), X_OK), 0) << program;
  }
  // The viewer travels inside the builder: nothing else is needed.
  ExpectBuildsWorkingPrograms(Path("bin"));
}

TEST_F(Installation, DebianPackageHoldsAndInstallsTheProgramsPagesAndGuide) {
  const std::string dpkg = Which("dpkg"), dpkgDeb = Which("dpkg-deb");
  if (dpkg.empty() || dpkgDeb.empty()) GTEST_SKIP() << "dpkg is not installed";
  ProcessResult made = Quietly({CPACK_COMMAND, "-G", "DEB", "--config", VIRD_BUILD_DIR "/CPackConfig.cmake", "-B",
                            tree.Path()});
  ASSERT_EQ(made.exitCode, 0) << made.output;
  std::string package;
  for (const auto& entry : fs::directory_iterator(tree.Path())) {
    if (entry.path().extension() == ".deb") package = entry.path().string();
  }
  ASSERT_FALSE(package.empty()) << made.output;
  std::string architecture = Quietly({dpkg, "--print-architecture"}).output;
  EXPECT_EQ(fs::path(package).filename().string(),
            "vird_" VIRD_VERSION "_" + architecture.substr(0, architecture.find('\n')) + ".deb");

  ProcessResult fields = Quietly({dpkgDeb, "-f", package, "Package", "Version", "Architecture", "Depends"});
  EXPECT_EQ(fields.output, "Package: vird\nVersion: " VIRD_VERSION "\nArchitecture: " + architecture);
  std::string listing = Quietly({dpkgDeb, "-c", package}).output;
  for (const char* file : InstalledFiles) {
    EXPECT_NE(listing.find(std::string(" ./usr/") + file + "\n"), std::string::npos) << file << "\n" << listing;
  }
  for (const Target* target : ForeignTargets()) {
    const std::string viewer = std::string(" ./usr/lib/vird/") + target->name + "/vird\n";
    EXPECT_NE(listing.find(viewer), std::string::npos) << viewer << listing;
  }

  // Installed by dpkg into a root of its own, with an empty database.
  const std::string root = Path("root");
  for (const char* dir : {"var/lib/dpkg/info", "var/lib/dpkg/updates"}) tree.AddDirectory(std::string("root/") + dir);
  tree.AddFile("root/var/lib/dpkg/status", "");
  ProcessResult unpacked = Quietly({dpkg, "--root=" + root, "--force-not-root", "-i", package});
  ASSERT_EQ(unpacked.exitCode, 0) << unpacked.output;
  ExpectBuildsWorkingPrograms(root + "/usr/bin");
}
