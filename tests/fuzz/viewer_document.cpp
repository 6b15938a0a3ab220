/*
 * Builds the viewer target's program file from a 12-byte shape and a text. TakeDocumentShape reads
 * the shape. MakeProgramFile repeats the text and indexes it, either with the builder's own scan
 * or with made-up entries, then puts the header, index and text after a tiny image and an empty
 * block. For made-up entries the text is first cut or padded to a length the reader accepts, and
 * MaxLen is measured from that final text unless the shape gives one.
 */
#include "viewer_document.h"

#include <algorithm>
#include <vector>

#include "indexer.h"
#include "file_io.h"

namespace {

// Small enough that one input runs in milliseconds, large enough that a
// wild index asks for gigabytes.
constexpr int32_t MaxTextBytes = 1 << 17;

std::string Repeated(const std::string& text, int times) {
  std::string out;
  // Stops before the total would pass MaxTextBytes, so a long text is repeated fewer times, or not
  // at all.
  for (int i = 0; i < times && out.size() + text.size() <= size_t(MaxTextBytes); ++i) out += text;
  return out;
}

LineIndex BuildersIndex(const std::string& text) {
  LineScan scan;
  for (size_t at = 0; at < text.size(); at += StreamPieceSize) {
    ScanPiece(scan, std::string_view(text).substr(at, StreamPieceSize));
  }
  EndScan(scan);
  return scan.index;
}

// Entries that need not fit the text, but never go back: the reader
// refuses that.
std::vector<int32_t> MadeEntries(const DocumentShape& s, int64_t textLength) {
  std::vector<int32_t> entries{1 - int32_t(s.eol.size())};
  // Every AllEqual entry is the first one plus made modulo textLength+4; with made 10, a 3-byte
  // text and no line end, that is 1+10%7 = 4.
  const int32_t equal = entries[0] + int32_t(s.made % uint32_t(textLength + 4));
  for (int k = 1; k <= s.lineCt; ++k) {
    // Line k's step is byte k%4 of made; a step of zero repeats the previous entry, and the cap
    // keeps entries near MaxTextBytes.
    int32_t step = int32_t((s.made >> (8 * (k % 4))) & 0xFF);
    entries.push_back(s.kind == IndexKind::AllEqual ? equal : std::min(entries.back() + step, MaxTextBytes + 2));
  }
  return entries;
}

// The lengths a document of this index may have, as the reader holds them.
void FitText(std::string& text, const DocumentHeader& h, int32_t lastEnd) {
  const auto n = int32_t(h.EOL.size());
  // With a two-byte line end and a last entry of 10, the text may be 8 to 12 bytes; a full index
  // only caps it at MaxTextBytes.
  int32_t least = h.LineCt == 0 ? 0 : std::max(0, lastEnd - n);
  int32_t most = h.LineCt == MaxIndexedLines ? MaxTextBytes : lastEnd + 2;
  if (int32_t(text.size()) > most) text.resize(size_t(most));
  const std::string filler = text.empty() ? "x" : text;
  while (int32_t(text.size()) < least) text += filler.substr(0, size_t(least) - text.size());
}

}  // namespace

DocumentShape TakeDocumentShape(FuzzInput& in) {
  static const char* const Eols[] = {"", "\r", "\n", "\r\n"};
  DocumentShape s;
  uint8_t form = TakeByte(in);
  s.kind = IndexKind(form & 3);
  s.eol = Eols[(form >> 2) & 3];
  s.lengthRecorded = (form & 0x10) == 0;
  s.maxLenGiven = (form & 0x20) != 0;
  s.repeat = 1 + TakeByte(in) % 8;
  s.lineCt = TakeLE16(in) % (MaxIndexedLines + 1);
  if (s.kind == IndexKind::StepsPastIndex) s.lineCt = MaxIndexedLines;
  s.maxLen = int32_t(TakeLE32(in) & 0x7FFFFFFF);
  s.made = TakeLE32(in);
  return s;
}

std::string MakeProgramFile(const DocumentShape& shape, std::string text) {
  text = Repeated(text, shape.repeat);
  LineIndex index;
  if (shape.kind == IndexKind::Builders) {
    index = BuildersIndex(text);
  } else {
    index.entries = MadeEntries(shape, int64_t(text.size()));
    index.header.LineCt = shape.lineCt;
    index.header.EOL = shape.eol;
    FitText(text, index.header, index.entries.back());
    index.header.MaxLen = BuildersIndex(text).header.MaxLen;
  }
  DocumentHeader& h = index.header;
  h.textLength = shape.lengthRecorded ? int64_t(text.size()) : -1;
  if (shape.maxLenGiven) h.MaxLen = shape.maxLen;
  return TinyImage + EncodeBlock("") + EncodeDocumentBlocks("", h, index.entries) + text;
}
