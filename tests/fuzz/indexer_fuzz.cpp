// Documents as the builder indexes them, read back as the viewer would.

#include "file_io.h"
#include "fuzz_support.h"
#include "indexer.h"
#include "platform/dos_files.h"
#include "text_columns.h"

namespace {

// The text handed over in pieces of `size` bytes.
LineIndex Scan(const std::string& text, size_t size) {
  LineScan scan;
  for (size_t at = 0; at < text.size(); at += size) ScanPiece(scan, std::string_view(text).substr(at, size));
  EndScan(scan);
  return scan.index;
}

// Where the pieces end changes nothing once the line-end sequence is
// settled; a piece that ends inside the stretch it is decided from may
// settle another.
void CheckPieces(const std::string& text, const LineIndex& index, size_t size) {
  LineIndex pieces = Scan(text, size);
  if (pieces.header.EOL != index.header.EOL) return;
  FUZZ_CHECK(pieces.entries == index.entries && pieces.lineCount == index.lineCount);
  FUZZ_CHECK(pieces.header.MaxLen == index.header.MaxLen);
}

void CheckIndex(const std::string& text, const LineIndex& index) {
  const DocumentHeader& h = index.header;
  const std::vector<int32_t>& e = index.entries;
  auto length = int32_t(text.size()), eol = int32_t(h.EOL.size());
  FUZZ_CHECK(e.size() == size_t(h.LineCt) + 1 && h.LineCt <= MaxIndexedLines && h.MaxLen >= 0);
  FUZZ_CHECK(e[0] == 1 - eol);
  for (size_t k = 1; k < e.size(); ++k) {
    FUZZ_CHECK(e[k] > e[k - 1]);
    bool last = k + 1 == e.size();
    // A line end is a byte of the text; a last line without one ends
    // where its line end would have been.
    if (!last || e[k] <= length) FUZZ_CHECK(text[size_t(e[k] - 1)] == h.EOL[0]);
    else FUZZ_CHECK(e[k] == length + eol);
    // MaxLen counts columns; the viewer widens it for a last line without
    // a line end. A line end's first byte alone also ends a line, so two in
    // a row make a line of length -1, which shows as none.
    int32_t bytes = e[k] - e[k - 1] - eol;
    std::string line = bytes > 0 ? text.substr(size_t(e[k - 1] - 1 + eol), size_t(bytes)) : "";
    FUZZ_CHECK(TextColumns(line) <= h.MaxLen || (last && e[k] > length));
  }
}

// The viewer takes what the builder appends, the integrity record last
// (its digest is checked only on demand).
void CheckReadBack(const std::string& text, const LineIndex& index) {
  std::string emptyEmblem("\x04\0\0\0", 4);
  std::string file = TinyImage + emptyEmblem + EncodeDocumentBlocks("", index.header, index.entries) + text +
                     EncodeIntegrityHead("1.0.0") + std::string(32, '\0');
  int handle = OpenScratchFile(file);
  DocumentLayout layout;
  std::string why;
  FUZZ_CHECK(ReadDocumentLayout(handle, layout, why) == DocumentState::Whole);
  DosClose(handle);
  FUZZ_CHECK(layout.textLength == int64_t(text.size()) && layout.header.textLength == layout.textLength);
  FUZZ_CHECK(layout.header.LineCt == index.header.LineCt);
  for (size_t k = 0; k < index.entries.size(); ++k) {
    FUZZ_CHECK(layout.lineEnd[k] - layout.textBase == index.entries[k]);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text = Bytes(data, size);
  LineIndex index = Scan(text, StreamPieceSize);
  CheckIndex(text, index);
  if (size > 0) CheckPieces(text, index, 1 + data[0] % 97);
  CheckReadBack(text, index);
  return 0;
}
