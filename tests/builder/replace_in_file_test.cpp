/*
 * Checks that ReplaceInFile finds the first place in an open file matching Pattern that still has
 * room for Patched and overwrites it there. Files are built from a letter filler with markers laid
 * over chosen offsets, and the cases put the match, or the replacement after it, across the end of
 * the first or second StreamPieceSize piece. The file is then read back whole and compared byte
 * for byte with the expected result.
 */
#include <gtest/gtest.h>

#include "ReplaceInFile.h"
#include "file_io.h"
#include "platform/dos_files.h"
#include "support/temp_tree.h"

namespace {

const std::string Pattern = "<0>=<<..";
const std::string Marker = "<0>=<<  VIRD  >>";
const std::string Patched = "<0>=<<NOTES   >>";

constexpr size_t None = size_t(-1);

struct Insert {
  size_t at;
  std::string text;
};

// Letters only, so the filler never holds a "<".
std::string FileWith(size_t size, const std::vector<Insert>& inserts) {
  std::string bytes;
  for (size_t i = 0; i < size; ++i) bytes += char('a' + i % 26);
  // Each insert overwrites as many filler bytes as it holds, so the file keeps its size and an
  // insert must end inside it.
  for (const auto& insert : inserts) bytes.replace(insert.at, insert.text.size(), insert.text);
  return bytes;
}

// The offset where the two differ, None when they are equal.
size_t FirstDifference(const std::string& a, const std::string& b) {
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  // When one string is a prefix of the other, the shorter length is returned, not None.
  return i == a.size() && i == b.size() ? None : i;
}

}  // namespace

TEST(ReplaceInFile, PatchesTheFirstSignatureInPlace) {
  constexpr size_t P = StreamPieceSize;
  struct Case {
    const char* name;
    size_t size;
    std::vector<Insert> inserts;
    size_t patchedAt;  // None: not found
  } cases[] = {
      {"middle", 300, {{100, Marker}}, 100},
      {"first of two", 300, {{50, Marker}, {200, Marker}}, 50},
      {"flush with the end", 116, {{100, Marker}}, 100},
      {"decoy skipped", 300, {{40, "<0nope"}, {100, Marker}}, 100},
      // Around the first piece's end: the replacement does not fit, or the
      // signature itself is cut.
      {"replacement past the piece", 2 * P + 1000, {{P - 10, Marker}}, P - 10},
      {"signature past the piece", 2 * P + 1000, {{P - 4, Marker}}, P - 4},
      {"lead cut by the piece", 2 * P + 1000, {{P - 1, Marker}}, P - 1},
      {"at the next piece", 2 * P + 1000, {{P, Marker}}, P},
      {"lead cut by the second piece", 2 * P + 2000, {{2 * P - 2, Marker}}, 2 * P - 2},
      {"decoy re-read, then found", 2 * P + 1000, {{P - 4, "<0>=<x"}, {P + 1000, Marker}}, P + 1000},
      {"absent", 2 * P + 1000, {}, None},
      {"decoy only", 300, {{100, "<0>=<"}}, None},
      {"too near the end", 100, {{89, "<0>=<<  VIR"}}, None},
      {"too near the end of the first piece", P + 5, {{P - 5, "<0>=<<  VI"}}, None},
      {"too near the end of a later piece", P + 10, {{P, "<0>=<<  VI"}}, None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    const std::string before = FileWith(c.size, c.inserts);
    tree.AddFile("out.exe", before);
    int handle = -1;
    // The relative upper-case name reaches the lower-case host file in the tree, which is the
    // current directory while it exists.
    ASSERT_EQ(DosOpen("OUT.EXE", DosAccess::ReadWrite, handle), DosOk);
    bool found = false;
    EXPECT_EQ(ReplaceInFile(handle, Pattern, Patched, found), DosOk);
    DosClose(handle);
    std::string want = before;
    // Patched and Marker are both 16 bytes, so the expected file keeps the original size.
    if (c.patchedAt != None) want.replace(c.patchedAt, Patched.size(), Patched);
    EXPECT_EQ(found, c.patchedAt != None);
    // A failure shows the first differing offset rather than the two files themselves.
    EXPECT_EQ(FirstDifference(tree.ReadHost("out.exe"), want), None);
  }
}
