/*
 * Checks EXTFSPEC, which completes a name against the current directory into an upper-case
 * absolute DOS path, adding the default extension when the name has none and "*.*" for a
 * directory, plus a status for whether drive and directory exist. Complete seeds both outputs with
 * junk, so every case shows each is written.
 */
#include <gtest/gtest.h>

#include "EXTFSPEC.h"
#include "dos_helpers.h"
#include "support/temp_tree.h"

namespace {

struct Result {
  std::string path;
  int status;
};

Result Complete(const std::string& name, const std::string& ext) {
  Result r{"junk", 99};
  EXTFSPEC(name, ext, r.path, r.status);
  return r;
}

}  // namespace

TEST(EXTFSPEC, CompletesAgainstARealTree) {
  TempTree tree;
  tree.AddDirectory("Sub");
  tree.AddDirectory("MixedDir");
  tree.AddDirectory("longdirectoryname");
  tree.AddFile("plain.txt");
  const std::string here = "C:" + CurrentDirectory("C") + "\\";

  // Status 0 means the directory exists, 1 a drive other than C, 2 a missing directory or a file
  // named as one; for 1 and 2 the path is still built.
  struct Case {
    std::string name, ext, path;
    int status;
  } cases[] = {
      {"notes", "TXT", here + "NOTES.TXT", 0},
      {"notes", ".txt", here + "NOTES.TXT", 0},
      {"notes", "text", here + "NOTES.TEXT", 0},
      {"notes.md", "TXT", here + "NOTES.MD", 0},
      {"c:/x/../y.txt", "", "C:\\Y.TXT", 0},
      {"C:\\verylongname.text", "", "C:\\VERYLONGNAME.TEXT", 0},
      {"chapter-notes.txt", "", here + "CHAPTER-NOTES.TXT", 0},  // names are kept whole
      {"a.b.c", "TXT", here + "A.B.C", 0},
      {"sub", "TXT", here + "SUB\\*.*", 0},
      {"sub\\", "TXT", here + "SUB\\*.*", 0},
      {".", "TXT", here + "*.*", 0},
      {"mixeddir/file.txt", "", here + "MIXEDDIR\\FILE.TXT", 0},
      {"sub\\..\\sub\\.\\x", "DOC", here + "SUB\\X.DOC", 0},
      {"C:\\", "", "C:\\*.*", 0},
      {"x:y", "TXT", "X:\\Y.TXT", 1},
      {"a:/x/../y.txt", "", "A:\\Y.TXT", 1},
      {"nodir\\file.txt", "", here + "NODIR\\FILE.TXT", 2},
      {"nodir\\", "", here + "NODIR\\*.*", 2},
      {"plain.txt\\x.y", "", here + "PLAIN.TXT\\X.Y", 2},  // a file named as a directory
      {"longdirectoryname\\f", "TXT", here + "LONGDIRECTORYNAME\\F.TXT", 0},
      {"dir.x.y\\f", "", here + "DIR.X.Y\\F.", 2},
      // Letters beyond ASCII: UTF-8 from the host, the PC's bytes from a prompt.
      {"bär.txt", "", here + "BÄR.TXT", 0},
      {"b\x84r.txt", "", here + "B\x8ER.TXT", 0},
      {"\x83t\xE0", "", here + "\x83T\xE0.", 0},  // â and α have no capital there
  };
  // With an empty default extension a name without one ends in a bare dot, as "F." shows.
  for (const auto& c : cases) {
    auto r = Complete(c.name, c.ext);
    EXPECT_EQ(r.path, c.path) << c.name;
    EXPECT_EQ(r.status, c.status) << c.name;
  }
}

TEST(EXTFSPEC, RejectsInvalidNames) {
  TempTree tree;
  // Forbidden characters, control bytes, a doubled backslash, a second colon, a device name and
  // ".." above the root all give -1.
  for (const std::string& name : std::vector<std::string>{"", "a+b", "a,b", "a;b", "a<b", "a|b", "a[b]", "say\"hi\"",
                           std::string("a\x01z"), std::string("a\x7Fz"), "ab:c", "c:d:e",
                           "a\\\\b", "C:\\..", "\\..\\x", "PRN:"}) {
    auto r = Complete(name, "TXT");
    EXPECT_EQ(r.status, -1) << name;
  }
  // A rejected name also leaves the path empty.
  EXPECT_EQ(Complete("a+b", "TXT").path, "");
}

TEST(EXTFSPEC, ClimbsToTheRootButNoFurther) {
  TempTree tree;
  std::string depth;
  // One "..\" per backslash in the current directory reaches exactly the root; one more climbs
  // past it and is rejected.
  for (char c : CurrentDirectory("C")) depth += c == '\\' ? "..\\" : "";
  EXPECT_EQ(Complete(depth + "f.txt", "").path, "C:\\F.TXT");
  EXPECT_EQ(Complete(depth + "f.txt", "").status, 0);
  EXPECT_EQ(Complete(depth + "..\\f.txt", "").status, -1);
}
