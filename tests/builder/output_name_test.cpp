/*
 * Table-driven checks of OutputNameFor, which derives an output program name from a user-given
 * name and the input file's name, and of BaseNameOf, which takes the bare name back out of such a
 * path.
 */
#include <gtest/gtest.h>

#include "output_name.h"

// The input only matters when the name ends in a directory, as with "..", "OUT/." or a trailing
// separator; then the input's last name is used and both slash kinds count as separators.
TEST(OutputNameFor, PutsExeAfterTheLastDotOfTheLastName) {
  struct Case {
    std::string name, input, output;
  } cases[] = {
      {"NOTES.TXT", "NOTES.TXT", "NOTES.EXE"},
      {"NOTES.", "NOTES.", "NOTES.EXE"},
      {"NOTES", "NOTES", "NOTES.EXE"},
      {"NOTES.TAR.GZ", "NOTES.TAR.GZ", "NOTES.TAR.EXE"},
      {"C:\\A.B\\NOTES", "X", "C:\\A.B\\NOTES.EXE"},
      {"./NOTES.TXT", "./NOTES.TXT", "./NOTES.EXE"},
      {"../X/SAMPLE.TXT", "../X/SAMPLE.TXT", "../X/SAMPLE.EXE"},
      {"../BIN/SAMPLE.EXE", "SAMPLE.TXT", "../BIN/SAMPLE.EXE"},
      {".PROFILE", ".PROFILE", ".PROFILE.EXE"},  // a leading dot starts a hidden name
      {"/USR/SHARE/COMMON-LICENSES/GPL-3", "X", "/USR/SHARE/COMMON-LICENSES/GPL-3.EXE"},
      {"..", "DOCS/NOTES.TXT", "../NOTES.EXE"},  // a directory takes the input's name
      {"OUT/.", "NOTES.TXT", "OUT/./NOTES.EXE"},
      {"OUT\\", "C:\\DOCS\\NOTES.TXT", "OUT\\NOTES.EXE"},
      {"ÉTÉ", "CAFÉ.TXT", "ÉTÉ.EXE"},
      // a name with lower-case letters gets a lower-case extension
      {"Notes.txt", "Notes.txt", "Notes.exe"},
      {"Été", "café.txt", "Été.exe"},
      {"out/", "Docs/Notes.txt", "out/Notes.exe"},
      {"OUT/", "Docs/Notes.txt", "OUT/Notes.exe"},
  };
  for (const auto& c : cases) EXPECT_EQ(OutputNameFor(c.name, c.input), c.output) << c.name;
}

// The directory part and the extension are dropped.
TEST(BaseNameOf, IsTheLastNameInPcCharacters) {
  EXPECT_EQ(BaseNameOf("NOTES.EXE"), "NOTES");
  EXPECT_EQ(BaseNameOf("DOCS/NOTES.EXE"), "NOTES");
  EXPECT_EQ(BaseNameOf("C:\\DOCS\\NOTES.EXE"), "NOTES");
  EXPECT_EQ(BaseNameOf("../BIN/CHAPTER-NOTES.EXE"), "CHAPTER-NOTES");
  // Each expected result is a single-byte PC character string: a letter with a PC form becomes
  // that byte, and each letter without one becomes one "?".
  EXPECT_EQ(BaseNameOf("BÄR.EXE"), "B\x8ER");
  EXPECT_EQ(BaseNameOf("ОТЧЁТ.EXE"), "?????");
}
