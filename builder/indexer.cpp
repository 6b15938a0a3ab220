#include "indexer.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "build_failure.h"
#include "debug_log.h"
#include "document_input.h"
#include "file_io.h"
#include "logo.h"
#include "platform/dos_files.h"
#include "platform/text_stream.h"
#include "string_ops.h"
#include "text_columns.h"

namespace {

std::string LineEndOf(std::string_view piece) {
  size_t lf = piece.find('\n'), cr = piece.find('\r');
  if (lf == std::string::npos) return "\r";
  if (cr == std::string::npos) return "\n";
  return lf == cr + 1 ? "\r\n" : "\r";
}

void DebugIndex(const LineIndex& index) {
  const DocumentHeader& h = index.header;
  DebugLine("DEBUG: AddSize& (MKL) = " + ConsoleNumber(AddSize(h)));
  DebugLine("DEBUG: LineCt%  (MKI) = " + ConsoleNumber(h.LineCt) + " add 1, then multiply by 4");
  DebugLine("DEBUG: MaxLen&  (MKL) = " + ConsoleNumber(h.MaxLen));
  std::string field = (h.EOL + "  ").substr(0, 2);
  DebugLine("DEBUG: EOL chr        = " + ConsoleNumber(uint8_t(field[0])) + ConsoleNumber(uint8_t(field[1])));
  for (size_t i = 0; i < index.entries.size(); ++i) {
    char line[64];
    std::snprintf(line, sizeof line, "DEBUG: Line number %6zu  begins at byte %6d", i, index.entries[i]);
    DebugLine(line);
  }
}

// A line longer in bytes than the longest so far has its columns counted: a
// UTF-8 line's characters may take fewer than its bytes. The piece in hand
// holds the line unless it began in an earlier one; a line of more than a
// megabyte counts its bytes rather than being read whole again.
constexpr int32_t LongestCountedLine = 1 << 20;

int RaiseMaxLen(int input, const std::string& piece, int64_t base, int64_t start, int32_t bytes, int32_t& maxLen) {
  if (bytes <= maxLen) return DosOk;
  if (start >= base) {
    maxLen = std::max(maxLen, int32_t(TextColumns(piece.substr(size_t(start - base), size_t(bytes)))));
    return DosOk;
  }
  if (bytes > LongestCountedLine) {
    maxLen = bytes;
    return DosOk;
  }
  std::string line(size_t(bytes), '\0');
  int32_t got = 0;
  if (int error = ReadAt(input, start, line.data(), bytes, got)) return error;
  line.resize(size_t(got));
  maxLen = std::max(maxLen, int32_t(TextColumns(line)));
  return DosOk;
}

// Where the scan stands, from piece to piece.
struct Scan {
  int input;
  LineIndex& index;
  int64_t lastEnd = 0;  // document position of the last line end counted
};

// Counts the line ends in piece[from, to); the piece starts at document
// offset base.
int CountLineEnds(Scan& s, const std::string& piece, int64_t base, size_t from, size_t to) {
  DocumentHeader& h = s.index.header;
  const int e = int(h.EOL.size());
  const char* const end = piece.data() + to;
  for (auto p = static_cast<const char*>(std::memchr(piece.data() + from, h.EOL[0], to - from)); p;
       p = static_cast<const char*>(std::memchr(p + 1, h.EOL[0], size_t(end - p - 1)))) {
    int64_t position = base + (p - piece.data()) + 1;
    int32_t bytes = int32_t(position - e - s.lastEnd);
    if (int error = RaiseMaxLen(s.input, piece, base, s.lastEnd + e - 1, bytes, h.MaxLen)) return error;
    if (++s.index.lineCount <= MaxIndexedLines) {
      s.index.entries.push_back(int32_t(position));
      ++h.LineCt;
    }
    s.lastEnd = position;
  }
  return DosOk;
}

// Until a line end is counted, the sequence is decided afresh for each
// piece of the design's size, so a document indexes as it always did.
int ScanPiece(Scan& s, const std::string& piece, int64_t base) {
  DocumentHeader& h = s.index.header;
  size_t from = 0;
  while (s.index.lineCount == 0 && from < piece.size()) {
    size_t to = std::min(piece.size(), from + size_t(PieceSize - (base + int64_t(from)) % PieceSize));
    h.EOL = LineEndOf(std::string_view(piece).substr(from, to - from));
    s.lastEnd = 1 - int64_t(h.EOL.size());
    if (int error = CountLineEnds(s, piece, base, from, to)) return error;
    from = to;
  }
  return CountLineEnds(s, piece, base, from, piece.size());
}

}  // namespace

int ScanLines(int input, LineIndex& index) {
  index = LineIndex{};
  index.entries.push_back(0);
  Scan s{input, index};
  int64_t length = 0, base = 0;
  if (int error = FileLength(input, length)) return error;
  std::string piece;
  while (base < length) {
    piece.resize(size_t(std::min<int64_t>(StreamPieceSize, length - base)));
    int32_t got = 0;
    if (int error = ReadAt(input, base, piece.data(), int32_t(piece.size()), got)) return error;
    if (got == 0) break;
    piece.resize(size_t(got));
    if (int error = ScanPiece(s, piece, base)) return error;
    base += got;
  }
  DocumentHeader& h = index.header;
  int e = int(h.EOL.size());
  if (EndsInALine(length, s.lastEnd) && ++index.lineCount <= MaxIndexedLines) {
    ++h.LineCt;
    index.entries.push_back(int32_t(length + e));
  }
  index.entries[0] = 1 - e;
  h.textLength = length;
  return DosOk;
}

bool IndexDocument(const BuilderState& state, int input, int output, int64_t& textLength) {
  const std::string shownAs = InputShownAs(state.inputFile);
  StreamPrintLine("Processing " + shownAs);
  LineIndex index;
  if (int error = ScanLines(input, index)) FileFailure("cannot read", state.inputFile, error);
  const DocumentHeader& h = index.header;
  textLength = h.textLength;
  StreamPrintLine("Number of lines in text file: " + ConsoleNumber(index.lineCount));
  StreamPrintLine("Maximum line length:          " + ConsoleNumber(h.MaxLen));
  DebugLine("DEBUG: Infile   " + shownAs);
  DebugLine("DEBUG: Line ct  " + ConsoleNumber(index.lineCount));
  DebugLine("DEBUG: Max len  " + ConsoleNumber(h.MaxLen));
  std::string logo;
  if (!BuildLogo(state, logo)) return false;
  std::string blocks = EncodeDocumentBlocks(logo, h, index.entries);
  DebugIndex(index);
  if (int error = WriteAll(output, blocks)) FileFailure("cannot write", state.outputFile, error);
  return true;
}
