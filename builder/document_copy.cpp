#include "document_copy.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "build_failure.h"
#include "file_io.h"
#include "held_text.h"
#include "indexer.h"
#include "logo.h"
#include "look_ahead.h"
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
  int32_t longestInHeader = 0;  // its MaxLen
  int64_t textAtRewrite = 0;    // the text written when the header was last rewritten on the way
  LineScan scan{};
  std::unique_ptr<char[]> piece{};  // taken at first need: a short document is read straight into memory kept
};

char* PieceBuffer(Copy& c) {
  if (!c.piece) c.piece.reset(new char[size_t(StreamPieceSize)]);
  return c.piece.get();
}

// The input is read up to the length it told when opened, or to where it
// ends if that comes first: either way, what was read is the document.
int32_t NextWanted(const Copy& c) {
  return int32_t(std::clamp<int64_t>(c.document.length - c.scan.index.header.textLength, 0, StreamPieceSize));
}

std::string_view NextPiece(Copy& c, char* into) {
  const int64_t at = c.scan.index.header.textLength;
  int32_t want = NextWanted(c), got = 0;
  if (want > 0) {
    if (int error = ReadAt(c.document.handle, at, into, want, got)) {
      FileFailure("cannot read", c.state.inputFile, error);
    }
  }
  return {into, size_t(got)};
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
  while (!IndexComplete(c.scan) && NextWanted(c) > 0) {
    char* room = HeldRoom(held, size_t(NextWanted(c)));
    const std::string_view piece = NextPiece(c, room ? room : PieceBuffer(c));
    if (int error = HoldPiece(held, piece)) ScratchFailure(c.state.inputFile, error);
    if (piece.empty()) break;
    ScanPiece(c.scan, piece);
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

// The header as it will most often stay: the values found so far, and the
// length the input told.
DocumentHeader ExpectedHeader(const Copy& c) {
  DocumentHeader expected = c.scan.index.header;
  expected.textLength = c.document.length;
  return expected;
}

// Text with few bytes beyond ASCII has its longest line found at little
// more than the cost of reading it.
bool FewBeyondAscii(std::string_view text) {
  const auto beyond = std::count_if(text.begin(), text.end(), [](char b) { return static_cast<unsigned char>(b) >= 0x80; });
  return size_t(beyond) * 64 < text.size();
}

// The header the copy will end with unless the input changes meanwhile, so
// that the digest need not go back to it. Only the copy's own reading
// decides the header.
DocumentHeader PredictedHeader(Copy& c) {
  LineScan ahead = c.scan;
  if (!LookAhead(ahead, c.document.handle, c.document.length, PieceBuffer(c))) return ExpectedHeader(c);
  EndScan(ahead);
  return ahead.index.header;
}

void TakeHeader(Copy& c, const DocumentHeader& header) {
  c.header = EncodeHeader(header);
  c.longestInHeader = header.MaxLen;
}

void WriteBlocks(Copy& c, const std::string& logo, const DocumentHeader& header) {
  TakeHeader(c, header);
  Write(c, EncodeDocumentBlocks(logo, header, c.scan.index.entries));
}

// The header before the text takes new values.
void RewriteHeader(Copy& c, const DocumentHeader& header) {
  TakeHeader(c, header);
  int error = DosSeek(c.output, c.headerAt);
  if (!error) error = WriteAll(c.output, c.header);
  if (!error) error = DosSeek(c.output, c.at);
  if (error) FileFailure("cannot write", c.state.outputFile, error);
  DigestHeaderRewritten(c.digest);
  c.textAtRewrite = TextWritten(c);
}

// The rest goes straight to the output; the lines in it still count. A
// line longer than the header says is put in it at once, so that the
// digest hashes again only the text before it, but no more often than the
// text doubles, so that however many lines grow longer the text is hashed
// few times.
void StreamRest(Copy& c) {
  for (std::string_view piece; !(piece = NextPiece(c, PieceBuffer(c))).empty();) {
    ScanPiece(c.scan, piece);
    Write(c, piece);
    if (c.scan.index.header.MaxLen > c.longestInHeader && TextWritten(c) >= 2 * c.textAtRewrite) {
      RewriteHeader(c, ExpectedHeader(c));
    }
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
  // Until the rest is read, the header says what it will most likely stay.
  if (readWhole) WriteBlocks(c, logo, index.header);
  else WriteBlocks(c, logo, FewBeyondAscii(held.memory) ? PredictedHeader(c) : ExpectedHeader(c));
  WriteHeldText(c, held);
  if (!readWhole) {
    StreamRest(c);
    EndScan(c.scan);
    if (EncodeHeader(index.header) != c.header) RewriteHeader(c, index.header);
  }
  ReportIndex(state, index);
}
