#include <gtest/gtest.h>

#include "ReplaceInFile.h"
#include "platform/dos_files.h"
#include "support/temp_tree.h"

namespace {

const std::string Pattern = "<0>=<<..";
const std::string Marker = "<0>=<<  VIRD  >>";
const std::string Replacement = "<0>=<<NOTES   >>";

constexpr size_t None = size_t(-1);

struct Insert {
  size_t at;
  std::string text;
};

// Letters only, so the filler never holds a "<".
std::string FileWith(size_t size, const std::vector<Insert>& inserts) {
  std::string bytes;
  for (size_t i = 0; i < size; ++i) bytes += char('a' + i % 26);
  for (const auto& insert : inserts) bytes.replace(insert.at, insert.text.size(), insert.text);
  return bytes;
}

// The offset where the two differ, None when they are equal.
size_t FirstDifference(const std::string& a, const std::string& b) {
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return i == a.size() && i == b.size() ? None : i;
}

}  // namespace

TEST(ReplaceInFile, PatchesTheFirstSignatureInPlace) {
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
      {"replacement past the piece", 13000, {{5990, Marker}}, 5990},
      {"signature past the piece", 13000, {{5996, Marker}}, 5996},
      {"lead cut by the piece", 13000, {{5999, Marker}}, 5999},
      {"at the next piece", 13000, {{6000, Marker}}, 6000},
      {"lead cut by the second piece", 14000, {{11998, Marker}}, 11998},
      {"decoy re-read, then found", 13000, {{5996, "<0>=<x"}, {7000, Marker}}, 7000},
      {"absent", 13000, {}, None},
      {"decoy only", 300, {{100, "<0>=<"}}, None},
      {"too near the end", 100, {{89, "<0>=<<  VIR"}}, None},
      {"too near the end of the first piece", 6005, {{5995, "<0>=<<  VI"}}, None},
      {"too near the end of a later piece", 6010, {{6000, "<0>=<<  VI"}}, None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    const std::string before = FileWith(c.size, c.inserts);
    tree.AddFile("out.exe", before);
    int handle = -1;
    ASSERT_EQ(DosOpen("OUT.EXE", DosAccess::ReadWrite, handle), DosOk);
    bool found = false;
    EXPECT_EQ(ReplaceInFile(handle, Pattern, Replacement, found), DosOk);
    DosClose(handle);
    std::string want = before;
    if (c.patchedAt != None) want.replace(c.patchedAt, Replacement.size(), Replacement);
    EXPECT_EQ(found, c.patchedAt != None);
    EXPECT_EQ(FirstDifference(tree.ReadHost("out.exe"), want), None);
  }
}
