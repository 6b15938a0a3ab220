#include "indexer.h"

#include <algorithm>
#include <cstdio>

#include "debug_log.h"
#include "document_input.h"
#include "line_ends.h"
#include "platform/text_stream.h"
#include "string_ops.h"
#include "text_columns.h"

namespace {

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
// UTF-8 line's characters may take fewer than its bytes. A line of more
// than a megabyte counts its bytes, so that no more of it is kept.
constexpr size_t LongestCountedLine = 1 << 20;

int64_t LineStart(const LineScan& s) { return s.lastEnd + int64_t(s.index.header.EOL.size()) - 1; }

// The line of `bytes` from document offset `start` ends in the piece,
// which begins at `base`.
void RaiseMaxLen(LineScan& s, std::string_view piece, int64_t base, int64_t start, int32_t bytes) {
  int32_t& maxLen = s.index.header.MaxLen;
  if (bytes <= maxLen) return;
  if (start >= base) {
    maxLen = std::max(maxLen, int32_t(TextColumns(piece.substr(size_t(start - base), size_t(bytes)))));
  } else if (size_t(bytes) > LongestCountedLine) {
    maxLen = bytes;
  } else {
    maxLen = std::max(maxLen, int32_t(TextColumns(s.carried.append(piece.substr(0, size_t(start + bytes - base))))));
  }
}

// Counts the line ends in piece[from, to); the piece starts at document
// offset base.
void CountLineEnds(LineScan& s, std::string_view piece, int64_t base, size_t from, size_t to) {
  DocumentHeader& h = s.index.header;
  const int e = int(h.EOL.size());
  ForEachByte(piece.data() + from, to - from, h.EOL[0], [&](size_t offset) {
    int64_t position = base + int64_t(from + offset) + 1;
    RaiseMaxLen(s, piece, base, LineStart(s), int32_t(position - e - s.lastEnd));
    if (++s.index.lineCount <= MaxIndexedLines) {
      s.index.entries.push_back(int32_t(position));
      ++h.LineCt;
    }
    s.lastEnd = position;
  });
}

// The unfinished line's bytes in this piece join those before it.
void CarryLine(LineScan& s, std::string_view piece, int64_t base) {
  int64_t start = LineStart(s);
  if (start >= base) {
    s.carried.assign(piece.substr(std::min(size_t(start - base), piece.size())));
  } else if (s.carried.size() <= LongestCountedLine) {
    s.carried.append(piece);
  }
}

}  // namespace

// Until a line end is counted, the sequence is decided afresh for each
// piece of the design's size, so a document indexes as it always did.
void ScanPiece(LineScan& scan, std::string_view piece) {
  DocumentHeader& h = scan.index.header;
  const int64_t base = h.textLength;
  size_t from = 0;
  while (scan.index.lineCount == 0 && from < piece.size()) {
    size_t to = std::min(piece.size(), from + size_t(PieceSize - (base + int64_t(from)) % PieceSize));
    h.EOL = LineEndOf(piece.substr(from, to - from));
    scan.lastEnd = 1 - int64_t(h.EOL.size());
    scan.index.entries[0] = int32_t(scan.lastEnd);
    CountLineEnds(scan, piece, base, from, to);
    from = to;
  }
  CountLineEnds(scan, piece, base, from, piece.size());
  CarryLine(scan, piece, base);
  h.textLength = base + int64_t(piece.size());
}

bool IndexComplete(const LineScan& scan) { return scan.index.lineCount >= MaxIndexedLines; }

void EndScan(LineScan& scan) {
  LineIndex& index = scan.index;
  DocumentHeader& h = index.header;
  if (EndsInALine(h.textLength, scan.lastEnd) && ++index.lineCount <= MaxIndexedLines) {
    ++h.LineCt;
    index.entries.push_back(int32_t(h.textLength + int64_t(h.EOL.size())));
  }
}

void ReportIndex(const BuilderState& state, const LineIndex& index) {
  const DocumentHeader& h = index.header;
  StreamPrintLine("Number of lines in text file: " + ConsoleNumber(index.lineCount));
  StreamPrintLine("Maximum line length:          " + ConsoleNumber(h.MaxLen));
  DebugLine("DEBUG: Infile   " + InputShownAs(state.inputFile));
  DebugLine("DEBUG: Line ct  " + ConsoleNumber(index.lineCount));
  DebugLine("DEBUG: Max len  " + ConsoleNumber(h.MaxLen));
  // Sixteen thousand lines of it are not formatted for no log.
  if (Debugging()) DebugIndex(index);
}
