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

namespace {

struct Copy {
  const BuilderState& state;
  const DocumentInput& document;
  int output;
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

void Write(const Copy& c, std::string_view bytes) {
  if (int error = WriteAll(c.output, bytes.data(), bytes.size())) {
    FileFailure("cannot write", c.state.outputFile, error);
  }
}

// Reads until no line can join the index, or to the input's end.
void FillIndex(Copy& c, HeldText& held) {
  for (std::string_view piece; !IndexComplete(c.scan) && !(piece = NextPiece(c)).empty();) {
    ScanPiece(c.scan, piece);
    if (int error = HoldPiece(held, piece)) ScratchFailure(c.state.inputFile, error);
  }
}

void WriteHeldText(const Copy& c, HeldText& held) {
  CopyResult r = WriteHeld(held, c.output);
  if (r.reading) ScratchFailure(c.state.inputFile, r.error);
  if (r.error) FileFailure("cannot write", c.state.outputFile, r.error);
}

// The rest goes straight to the output; the lines in it still count.
void StreamRest(Copy& c) {
  for (std::string_view piece; !(piece = NextPiece(c)).empty();) {
    ScanPiece(c.scan, piece);
    Write(c, piece);
  }
}

// The longest line and the length, known only now, go in the header
// written before the text.
void PatchHeader(const Copy& c, int64_t headerAt) {
  if (int error = DosSeek(c.output, headerAt)) FileFailure("cannot write", c.state.outputFile, error);
  Write(c, EncodeHeader(c.scan.index.header));
}

}  // namespace

void AppendDocument(const BuilderState& state, const DocumentInput& document, int output, int64_t at) {
  StreamPrintLine("Processing " + InputShownAs(state.inputFile));
  std::string logo;
  if (!BuildLogo(state, logo)) BuildStopped(254);
  Copy c{state, document, output};
  HeldText held;
  FillIndex(c, held);
  // An index that is not full has met the input's end, and may take its last line.
  const bool readWhole = !IndexComplete(c.scan);
  if (readWhole) EndScan(c.scan);
  const LineIndex& index = c.scan.index;
  Write(c, EncodeDocumentBlocks(logo, index.header, index.entries));
  WriteHeldText(c, held);
  if (!readWhole) {
    StreamRest(c);
    EndScan(c.scan);
    PatchHeader(c, at + int64_t(EncodeBlock(logo).size()));
  }
  ReportIndex(state, index);
}
