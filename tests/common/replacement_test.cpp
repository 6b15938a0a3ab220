// Files replaced whole: what takes the old file's place, and what does not.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "file_io.h"
#include "platform/dos_files.h"
#include "support/file_faults.h"
#include "support/temp_tree.h"

namespace {

// Runs one replacement in the order callers use: BeginReplacement, write, then FinishReplacement.
// It calls AbandonReplacement when the write fails and returns the first Dos error or DosOk.
int Replace(const std::string& name, const std::string& bytes, bool executable = false) {
  Replacement r;
  if (int error = BeginReplacement(name, r, executable)) return error;
  if (int error = WriteAll(r.handle, bytes)) {
    AbandonReplacement(r);
    return error;
  }
  return FinishReplacement(r);
}

// Keeps the permission, setuid, setgid and sticky bits and drops the file-type bits.
mode_t ModeOf(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

}  // namespace

TEST(Replacement, TakesTheOldFilesPlaceAndKeepsWhatItShould) {
  TempTree tree;
  const std::string root = tree.Path() + "/";
  tree.AddFile("private.txt", "old");
  chmod((root + "private.txt").c_str(), 0600);
  tree.AddFile("real/target.txt", "old");
  std::filesystem::create_symlink("real/target.txt", root + "link.txt");
  // Under umask 022 a new runnable file comes out 0755; the old mask is put back before the
  // listing check.
  mode_t mask = umask(022);
  EXPECT_EQ(Replace("PRIVATE.TXT", "new"), DosOk);
  EXPECT_EQ(tree.ReadHost("private.txt"), "new");
  EXPECT_EQ(ModeOf(root + "private.txt"), 0600u) << "a private file stays private";
  EXPECT_EQ(Replace("NOTES.EXE", "program", true), DosOk);
  EXPECT_EQ(ModeOf(root + "notes.exe"), 0755u) << "a new name is made in lower case, runnable";
  EXPECT_EQ(Replace("LINK.TXT", "new"), DosOk);
  EXPECT_TRUE(std::filesystem::is_symlink(root + "link.txt")) << "the link still points to the file";
  EXPECT_EQ(tree.ReadHost("real/target.txt"), "new");
  umask(mask);
  // Only these names remain, so no working file is left beside any replacement.
  EXPECT_EQ(FilesIn(tree.Path()), (std::set<std::string>{"link.txt", "notes.exe", "private.txt", "real"}));
}

TEST(Replacement, RefusesWhatCannotBeReplaced) {
  TempTree tree;
  tree.AddDirectory("folder");
  // Each name is refused with the Dos error for its kind. The final listing shows that none of the
  // refusals left a file in the tree.
  struct Case {
    std::string name;
    int error;
  } cases[] = {
      {"FOLDER", DosAccessDenied},
      {"NOWHERE\\X.TXT", DosPathNotFound},
      {"*.TXT", DosFileNotFound},
      {"/dev/full", DosDiskFull},  // a device is written in place, never replaced
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Replace(c.name, "bytes"), c.error) << c.name;
  }
  EXPECT_EQ(FilesIn(tree.Path()), std::set<std::string>{"folder"});
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}
