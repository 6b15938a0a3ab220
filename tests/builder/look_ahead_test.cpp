#include <gtest/gtest.h>

#include <memory>

#include "file_io.h"
#include "indexer.h"
#include "look_ahead.h"
#include "platform/dos_files.h"
#include "support/temp_tree.h"

namespace {

std::string Repeat(const std::string& text, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i) out += text;
  return out;
}

LineScan ScanFrom(const std::string& document, size_t from, LineScan scan) {
  for (size_t at = from; at < document.size(); at += StreamPieceSize) {
    ScanPiece(scan, std::string_view(document).substr(at, StreamPieceSize));
  }
  EndScan(scan);
  return scan;
}

}  // namespace

// Looked at in two halves, a long input gives what one scan of it gives,
// whatever line stands across the middle.
TEST(LookAhead, FindsWhatOneScanFinds) {
  const std::string index = Repeat("abc\n", 20000);
  const std::string prose = Repeat("a line of prose\n", 400000);  // 6.4 MB: two of it pass the halving bound
  // 900 KB, 600,000 columns: it stands across the middle when between halves of the same size.
  const std::string wide = Repeat("\xe6\x96\x87", 300000) + "\n";
  struct Case {
    const char* name;
    std::string rest;  // after the index
  } cases[] = {
      {"the longest line across the middle", prose + wide + prose},
      {"the longest line in the second half", prose + prose + wide + "tail"},
      {"a line of more than a megabyte across the middle", prose + Repeat("x", 1500000) + "\n" + prose},
      {"no line end in the piece at the middle", prose + Repeat("x", 3200000) + "\n" + prose},
      {"CR LF lines", Repeat("a line of prose\r\n", 800000) + wide},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    const std::string document = (c.rest.find('\r') == std::string::npos ? index : Repeat("abc\r\n", 20000)) + c.rest;
    tree.AddFile("doc.txt", document);
    LineScan ahead;
    ScanPiece(ahead, std::string_view(document).substr(0, StreamPieceSize));
    ASSERT_TRUE(IndexComplete(ahead));
    const LineScan whole = ScanFrom(document, StreamPieceSize, ahead);
    int handle = -1;
    ASSERT_EQ(DosOpen(tree.Path() + "/doc.txt", DosAccess::Read, handle), DosOk);
    const std::unique_ptr<char[]> buffer(new char[size_t(StreamPieceSize)]);
    EXPECT_TRUE(LookAhead(ahead, handle, int64_t(document.size()), buffer.get()));
    DosClose(handle);
    EndScan(ahead);
    EXPECT_EQ(ahead.index.header.MaxLen, whole.index.header.MaxLen);
    EXPECT_EQ(ahead.index.header.textLength, whole.index.header.textLength);
    EXPECT_EQ(ahead.index.lineCount, whole.index.lineCount);
    EXPECT_EQ(ahead.index.entries, whole.index.entries);
  }
}
