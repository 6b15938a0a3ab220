#include "document_copy.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "build_failure.h"
#include "file_io.h"
#include "held_text.h"
#include "indexer.h"
#include "logo.h"
#include "platform/dos_files.h"
#include "platform/text_stream.h"
#include "program_layout.h"
#include "trailing_digest.h"

namespace {

struct Copy {
  const BuilderState& state;
  const DocumentInput& document;
  int output;
  TrailingDigest& digest;
  int64_t at;  // the output's end
  int64_t headerAt = 0;
  std::string header{};         // as the output holds it
  int64_t textAtRewrite = 0;    // the text written when the header was last rewritten on the way
  LineScan scan{};
  std::vector<char> piece = std::vector<char>(size_t(StreamPieceSize));
};

// The input is read up to the length it told when opened, or to where it
// ends if that comes first: either way, what was read is the document.
std::string_view NextPiece(Copy& c) {
  const int64_t at = c.scan.index.header.textLength;
  int32_t want = int32_t(std::min<int64_t>(StreamPieceSize, c.document.length - at)), got = 0;
  if (want > 0) {
    if (int error = ReadAt(c.document.handle, at, c.piece.data(), want, got)) {
      FileFailure("cannot read", c.state.inputFile, error);
    }
  }
  return {c.piece.data(), size_t(got)};
}

void Write(Copy& c, std::string_view bytes) {
  if (int error = WriteAll(c.output, bytes.data(), bytes.size())) {
    FileFailure("cannot write", c.state.outputFile, error);
  }
  c.at += int64_t(bytes.size());
  DigestWritten(c.digest, c.at);
}

// Reads until no line can join the index, or to the input's end.
void FillIndex(Copy& c, HeldText& held) {
  for (std::string_view piece; !IndexComplete(c.scan) && !(piece = NextPiece(c)).empty();) {
    ScanPiece(c.scan, piece);
    if (int error = HoldPiece(held, piece)) ScratchFailure(c.state.inputFile, error);
  }
}

// The held bytes are those scanned so far.
void WriteHeldText(Copy& c, HeldText& held) {
  CopyResult r = WriteHeld(held, c.output);
  if (r.reading) ScratchFailure(c.state.inputFile, r.error);
  if (r.error) FileFailure("cannot write", c.state.outputFile, r.error);
  c.at += c.scan.index.header.textLength;
  DigestWritten(c.digest, c.at);
}

int64_t TextWritten(const Copy& c) { return c.at - c.headerAt - int64_t(c.header.size()); }

// The header before the text takes the values found since it was written.
void RewriteHeader(Copy& c) {
  c.header = EncodeHeader(c.scan.index.header);
  int error = DosSeek(c.output, c.headerAt);
  if (!error) error = WriteAll(c.output, c.header);
  if (!error) error = DosSeek(c.output, c.at);
  if (error) FileFailure("cannot write", c.state.outputFile, error);
  DigestHeaderRewritten(c.digest);
  c.textAtRewrite = TextWritten(c);
}

// The rest goes straight to the output; the lines in it still count. A
// longer line is put in the header at once, so that the digest hashes
// again only the text before it, but no more often than the text doubles,
// so that however many lines grow longer the text is hashed few times.
void StreamRest(Copy& c) {
  for (std::string_view piece; !(piece = NextPiece(c)).empty();) {
    const int32_t longest = c.scan.index.header.MaxLen;
    ScanPiece(c.scan, piece);
    Write(c, piece);
    if (c.scan.index.header.MaxLen != longest && TextWritten(c) >= 2 * c.textAtRewrite) RewriteHeader(c);
  }
}

}  // namespace

void AppendDocument(const BuilderState& state, const DocumentInput& document, int output, int64_t at,
                    TrailingDigest& digest) {
  StreamPrintLine("Processing " + InputShownAs(state.inputFile));
  std::string logo;
  if (!BuildLogo(state, logo)) BuildStopped(254);
  Copy c{state, document, output, digest, at};
  c.headerAt = at + int64_t(EncodeBlock(logo).size());
  StartDigest(digest, output, at, c.headerAt);
  HeldText held;
  FillIndex(c, held);
  // An index that is not full has met the input's end, and may take its last line.
  const bool readWhole = !IndexComplete(c.scan);
  if (readWhole) EndScan(c.scan);
  const LineIndex& index = c.scan.index;
  // Until the rest is read, the header says what it will most often stay:
  // the length the input told, and no line longer than those seen.
  DocumentHeader expected = index.header;
  if (!readWhole) expected.textLength = document.length;
  c.header = EncodeHeader(expected);
  Write(c, EncodeDocumentBlocks(logo, expected, index.entries));
  WriteHeldText(c, held);
  if (!readWhole) {
    StreamRest(c);
    EndScan(c.scan);
    if (EncodeHeader(index.header) != c.header) RewriteHeader(c);
  }
  ReportIndex(state, index);
}
