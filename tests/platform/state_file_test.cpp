// The user's state file: where it lives, read whole within a bound, and
// replaced whole or not at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

#include "platform/state_file.h"
#include "support/file_faults.h"
#include "support/process.h"
#include "support/temp_tree.h"

namespace {

// A variable set (unset for nullptr) while this lives.
class Variable {
 public:
  // The old value is copied into a string because the pointer getenv returns may not outlive the
  // setenv that follows; had_ separates an unset variable from one set to any value, so the
  // destructor can bring back either.
  Variable(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    if (old) old_ = old;
    Set(value);
  }
  // Restores the state seen at construction: the old value if there was one, otherwise the
  // variable is unset again.
  ~Variable() { Set(had_ ? old_.c_str() : nullptr); }
  Variable(const Variable&) = delete;
  Variable& operator=(const Variable&) = delete;

 private:
  // A null value unsets the variable; otherwise setenv's overwrite flag of 1 replaces any value
  // already there.
  void Set(const char* value) const {
    if (value) setenv(name_, value, 1);
    else unsetenv(name_);
  }
  const char* name_;
  bool had_ = false;
  std::string old_;
};

struct StateVariables {
  Variable state, home;
  StateVariables(const char* stateHome, const char* homeDirectory)
      : state("XDG_STATE_HOME", stateHome), home("HOME", homeDirectory) {}
};

}  // namespace

// Traced from the table: "/s" gives "/s/vird"; an unset, empty or relative state home falls back
// to HOME plus "/.local/state/vird"; with HOME unset or relative as well, the directory is empty.
TEST(StateFile, TheDirectoryComesFromXdgStateHomeElseHome) {
  struct Case {
    const char* state;
    const char* home;
    std::string directory;
  } cases[] = {
      {"/s", "/h", "/s/vird"},
      {nullptr, "/h", "/h/.local/state/vird"},
      {"", "/h", "/h/.local/state/vird"},
      {"relative", "/h", "/h/.local/state/vird"},  // not absolute: as if unset
      {nullptr, nullptr, ""},
      {nullptr, "relative", ""},
  };
  for (const Case& c : cases) {
    StateVariables variables(c.state, c.home);
    // The streamed text names the failing case, since the table entries have no names of their
    // own.
    EXPECT_EQ(StateDirectory(), c.directory) << (c.state ? c.state : "(unset)") << " " << (c.home ? c.home : "");
  }
}

// The bound is inclusive and all-or-nothing: a 10-byte file reads whole with a bound of 10, and as
// "" with 9, not cut short.
TEST(StateFile, WritingMakesAPrivateDirectoryAndReadingKeepsToTheBound) {
  TempTree tree;
  // a/b does not exist yet, so the first write must create every missing directory; HOME points
  // nowhere, so only the state home can place the file.
  StateVariables variables((tree.Path() + "/a/b").c_str(), "/nonexistent");
  EXPECT_EQ(ReadStateFile("places", 100), "");
  ASSERT_TRUE(WriteStateFile("places", "first"));
  struct stat st {};
  ASSERT_EQ(stat((tree.Path() + "/a/b/vird").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_TRUE(WriteStateFile("places", "0123456789"));
  EXPECT_EQ(ReadStateFile("places", 10), "0123456789");
  EXPECT_EQ(ReadStateFile("places", 9), "");
  // After two replacements only "places" remains, so no temporary file was left beside it.
  EXPECT_EQ(FilesIn(tree.Path() + "/a/b/vird"), std::set<std::string>{"places"});
  std::filesystem::remove(tree.Path() + "/a/b/vird/places");
  // Turns "places" into a directory holding one file, so both the read and the replacing rename
  // meet a directory.
  tree.AddFile("a/b/vird/places/inside");  // a directory can be neither read nor replaced
  EXPECT_EQ(ReadStateFile("places", 100), "");
  EXPECT_FALSE(WriteStateFile("places", "x"));
  EXPECT_EQ(FilesIn(tree.Path() + "/a/b/vird"), std::set<std::string>{"places"});
  EXPECT_EQ(FilesIn(tree.Path() + "/a/b/vird/places"), std::set<std::string>{"inside"});
}

// A failed write or rename in a real process leaves the old file and no
// temporary beside it.
TEST(StateFile, AFailedWriteOrRenameLeavesTheOldFileAsItWas) {
  if (!StraceInstalled()) GTEST_SKIP() << "strace is not installed";
  TempTree tree;
  const std::string directory = tree.Path() + "/state/vird";
  tree.AddFile("state/vird/places", "old");
  StateVariables variables((tree.Path() + "/state").c_str(), "/nonexistent");
  // The test expects the probe's output to contain "STATE=0" when the write fails.
  const std::vector<std::string> probe{SYSTEM_PROBE, "/STATE=new"};
  // call is which occurrence of the system call to fail, found by tracing the probe beforehand; a
  // result of zero or less means the trace never saw it, and the loop rejects that case.
  struct Case {
    std::string syscall, error;
    int call;
  } cases[] = {
      {"write", "ENOSPC", CallNumber(TraceCalls(probe, "write"), ".places.", 1, 1)},
      {"rename", "EIO", FirstCallHolding(probe, "rename", "places")},
  };
  // The tracing runs replaced "old" with "new", which is why each case writes "old" back before it
  // runs.
  ASSERT_EQ(tree.ReadHost("state/vird/places"), "new");  // the traced runs wrote it
  for (const Case& c : cases) {
    SCOPED_TRACE(c.syscall);
    ASSERT_GT(c.call, 0);
    tree.AddFile("state/vird/places", "old");
    ProcessResult r = RunWithFailingCall(probe, c.syscall, c.call, c.error, nullptr);
    EXPECT_NE(r.output.find("STATE=0\n"), std::string::npos) << r.output;
    EXPECT_EQ(tree.ReadHost("state/vird/places"), "old");
    // Only "places" may be left: the temporary written before the failed call must be gone too.
    EXPECT_EQ(FilesIn(directory), std::set<std::string>{"places"});
  }
}
