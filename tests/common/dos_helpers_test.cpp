/*
 * Runs the DOS-style helpers against a TempTree that is the current directory: lookups that ignore
 * case, deletion with DOS error codes, file stamps, drive and directory queries, the version, the
 * exit code and the rebuilt command tail. Checks that concern a whole process, such as its path,
 * arguments, redirection and exit status, run the SYSTEM_PROBE program through RunCaptured or
 * RunOnTerminal and search its printed lines.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <sys/stat.h>

#include "dos_helpers.h"
#include "support/process.h"
#include "support/temp_tree.h"

TEST(DosHelpers, FindAndDeleteFilesWhateverTheirCase) {
  TempTree tree;
  tree.AddFile("Notes.Txt");
  tree.AddDirectory("Folder");
  EXPECT_TRUE(FileExists("NOTES.TXT"));
  // A full name is "C:" plus the current directory, which begins with a backslash.
  EXPECT_TRUE(FileExists("C:" + CurrentDirectory("") + "\\notes.txt"));
  EXPECT_FALSE(FileExists(""));
  EXPECT_FALSE(FileExists("FOLDER"));  // a directory is not a file
  EXPECT_FALSE(FileExists("MISSING.TXT"));
  EXPECT_FALSE(FileExists("D:\\NOTES.TXT"));
  EXPECT_TRUE(FileExists(std::string("NOTES.TXT\0junk", 14)));  // a name ends at a zero byte

  int error = -1;
  DeleteFile("", error);
  // DOS code 2 is file not found and 3 path not found; 0 means the file was deleted.
  EXPECT_EQ(error, 2);
  DeleteFile("MISSING.TXT", error);
  EXPECT_EQ(error, 2);
  DeleteFile("NOWHERE\\MISSING.TXT", error);
  EXPECT_EQ(error, 3);
  DeleteFile("NOTES.TXT", error);
  EXPECT_EQ(error, 0);
  EXPECT_FALSE(tree.HostExists("Notes.Txt"));
}

TEST(DosHelpers, FileDateAndTimeInDosSteps) {
  TempTree tree;
  tree.AddFile("stamp.txt");
  tree.SetModified("stamp.txt", 2001, 3, 10, 14, 7, 31);

  int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
  FileDate("STAMP.TXT", month, day, year);
  FileTime("STAMP.TXT", hour, minute, second);
  EXPECT_EQ((std::vector<int>{month, day, year}), (std::vector<int>{3, 10, 2001}));
  // DOS stamps keep seconds in two-second steps, so 31 reads back as 30.
  EXPECT_EQ((std::vector<int>{hour, minute, second}), (std::vector<int>{14, 7, 30}));

  day = year = minute = second = 77;
  FileDate("MISSING", month, day, year);
  FileTime("MISSING", hour, minute, second);
  // For a missing file only the first out value becomes -1; the others keep what they held.
  EXPECT_EQ((std::vector<int>{month, day, year}), (std::vector<int>{-1, 77, 77}));
  EXPECT_EQ((std::vector<int>{hour, minute, second}), (std::vector<int>{-1, 77, 77}));
}

TEST(DosHelpers, APipeWithoutAWriterIsFoundAtOnce) {
  TempTree tree;
  // Opening a named pipe for reading blocks until a writer comes, so the one-second bound shows
  // the helpers never wait on it.
  ASSERT_EQ(mkfifo("vird.ini", 0600), 0);
  auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(FileExists("VIRD.INI"));
  int month = 0, day = 0, year = 0;
  FileDate("VIRD.INI", month, day, year);
  EXPECT_GT(month, 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST(DosHelpers, DrivesAndDirectories) {
  TempTree tree;
  tree.AddDirectory("Mixed/Inner");
  tree.AddFile("file.txt");
  EXPECT_EQ(CurrentDrive(), "C");
  SetDrive("D");
  EXPECT_EQ(CurrentDrive(), "C");  // no other drive can be selected

  std::string here = CurrentDirectory("C");
  std::string upper = tree.Path();
  // The expected directory is the host path in upper case with backslashes.
  for (char& c : upper) c = c == '/' ? '\\' : char(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(here, upper);
  EXPECT_EQ(CurrentDirectory("c"), here);
  EXPECT_EQ(CurrentDirectory(""), here);
  EXPECT_EQ(CurrentDirectory("D"), "");
  std::filesystem::current_path("/");
  EXPECT_EQ(CurrentDirectory("C"), "\\");

  std::string abs = "C:" + here;
  struct Case {
    std::string path;
    bool exists;
  } cases[] = {
      {"\\", true},          {"C:", true},                {"c:\\", true},
      {"D:", false},         {"D:\\", false},             {abs, true},
      {abs + "\\MIXED", true}, {abs + "\\mixed\\INNER", true}, {abs + "\\MIXED\\", false},
      {abs + "\\FILE.TXT", false}, {abs + "\\NOPE", false}, {abs + "\\MIX*", false},
      {abs + "\\MIXE?", false},
  };
  // Only an existing directory counts: a trailing backslash after a name, wildcards, a file and
  // drive D all give false, while the root and a bare "C:" give true.
  for (const auto& c : cases) EXPECT_EQ(DirectoryExists(c.path), c.exists) << c.path;
}

TEST(DosHelpers, VersionAndExitCode) {
  int major = 0, minor = -1;
  DosVersion(major, minor);
  EXPECT_GE(major, 3);
  EXPECT_GE(minor, 0);
  EXPECT_EQ(ExitCodeFor(0), 0);
  SetExitCode(7);
  SetExitCode(255);
  // ExitCodeFor(0) gives 0 until a code is set, then the last code set.
  EXPECT_EQ(ExitCodeFor(0), 255);
}

TEST(CommandTail, RebuildsWhatWasTyped) {
  struct Case {
    std::vector<std::string> args;
    std::string tail;
  } cases[] = {
      {{}, ""},
      {{"notes.txt"}, " notes.txt"},
      {{"/TITLE=My notes", "File.Txt"}, " /TITLE=\"My notes\" File.Txt"},
      {{"two words"}, " \"two words\""},
      {{"say \"hi\" now"}, " 'say \"hi\" now'"},
      {{"/A=b=c d"}, " /A=\"b=c d\""},
      {{"x y=z"}, " \"x y=z\""},
      {{""}, " \"\""},
      {{"lower", "MiXeD"}, " lower MiXeD"},
  };
  // An argument holding a blank is quoted: an option after its first "=", otherwise whole, and
  // with single quotes when it holds a double quote.
  for (const auto& c : cases) EXPECT_EQ(RebuildCommandTail(c.args), c.tail);
}

TEST(CommandTail, ComesFromTheRealArgumentVector) {
  auto r = RunCaptured({SYSTEM_PROBE, "/TITLE=My notes", "lower.txt", "/x"});
  EXPECT_NE(r.output.find("TAIL=[ /TITLE=\"My notes\" lower.txt /x]\n"), std::string::npos)
      << r.output;
  EXPECT_NE(RunCaptured({SYSTEM_PROBE}).output.find("TAIL=[]\n"), std::string::npos);
}

TEST(ProgramPath, IsTheRunningFileInDosForm) {
  std::string expected = "C:" + std::filesystem::canonical(SYSTEM_PROBE).string();
  for (char& c : expected) c = c == '/' ? '\\' : c;
  auto r = RunCaptured({SYSTEM_PROBE});
  EXPECT_NE(r.output.find("PATH=[" + expected + "]\n"), std::string::npos) << r.output;
}

TEST(OutputRedirected, TellsAFileFromATerminal) {
  // Captured output counts as redirected, reported as -1; a terminal gives 0.
  EXPECT_NE(RunCaptured({SYSTEM_PROBE}).output.find("REDIRECTED=-1"), std::string::npos);
  auto onTerminal = RunOnTerminal({SYSTEM_PROBE});
  EXPECT_NE(onTerminal.output.find("REDIRECTED=0"), std::string::npos) << onTerminal.output;
}

TEST(SetExitCode, TheLastCodeSetIsTheProcessExitCode) {
  EXPECT_EQ(RunCaptured({SYSTEM_PROBE}).exitCode, 0);
  EXPECT_EQ(RunCaptured({SYSTEM_PROBE, "/EXIT=7", "/EXIT=254"}).exitCode, 254);
  // Only the low byte of a code reaches the process status, so 256 ends as 0.
  EXPECT_EQ(RunCaptured({SYSTEM_PROBE, "/EXIT=256"}).exitCode, 0);
}
