#include "indexer.h"

#include <cstdio>

#include "debug_log.h"
#include "logo.h"
#include "platform/dos_files.h"
#include "platform/text_stream.h"
#include "program_file.h"
#include "string_ops.h"

namespace {

constexpr int32_t PieceSize = 6000;
constexpr size_t WriteChunk = 4000;

std::string LineEndOf(const std::string& piece) {
  size_t lf = piece.find('\n'), cr = piece.find('\r');
  if (lf == std::string::npos) return "\r";
  if (cr == std::string::npos) return "\n";
  return lf == cr + 1 ? "\r\n" : "\r";
}

bool WriteAll(int output, const std::string& bytes) {
  int32_t written = 0;
  return DosWrite(output, bytes.data(), int32_t(bytes.size()), written) == DosOk &&
         written == int32_t(bytes.size());
}

void DebugIndex(const LineIndex& index, int32_t addSize) {
  DebugLine("DEBUG: AddSize& (MKL) = " + ConsoleNumber(addSize));
  DebugLine("DEBUG: LineCt%  (MKI) = " + ConsoleNumber(index.lineCt) + " add 1, then multiply by 4");
  DebugLine("DEBUG: MaxLen&  (MKL) = " + ConsoleNumber(index.maxLen));
  std::string field = (index.eol + "  ").substr(0, 2);
  DebugLine("DEBUG: EOL chr        = " + ConsoleNumber(uint8_t(field[0])) + ConsoleNumber(uint8_t(field[1])));
  for (size_t i = 0; i < index.entries.size(); ++i) {
    char line[64];
    std::snprintf(line, sizeof line, "DEBUG: Line number %6zu  begins at byte %6d", i, index.entries[i]);
    DebugLine(line);
  }
}

}  // namespace

LineIndex ScanLines(int input) {
  LineIndex index;
  index.entries.push_back(0);
  int64_t length = FileLength(input), base = 0, lastEnd = 0;
  std::string buffer(PieceSize, '\0');
  while (base < length && !index.limitReached) {
    int32_t got = ReadAt(input, base, buffer.data(), int32_t(std::min<int64_t>(PieceSize, length - base)));
    if (got <= 0) break;
    std::string piece = buffer.substr(0, size_t(got));
    // Until a line end is counted, each piece decides the sequence afresh.
    if (index.lineCt == 0) index.eol = LineEndOf(piece);
    int e = int(index.eol.size());
    if (index.lineCt == 0) lastEnd = 1 - e;
    for (size_t p = piece.find(index.eol[0]); p != std::string::npos; p = piece.find(index.eol[0], p + 1)) {
      int64_t position = base + int64_t(p) + 1;
      index.maxLen = std::max<int32_t>(index.maxLen, int32_t(position - e - lastEnd));
      index.entries.push_back(int32_t(position));
      lastEnd = position;
      if (++index.lineCt == MaxIndexedLines) {
        index.limitReached = true;
        break;
      }
    }
    base += got;
  }
  int e = int(index.eol.size());
  // One or two bytes after the last line end (a Ctrl-Z, say) make no line.
  if (!index.limitReached && length - 2 > lastEnd) {
    ++index.lineCt;
    index.entries.push_back(int32_t(length + e));
  }
  index.entries[0] = 1 - e;
  return index;
}

std::string HeaderAndIndex(const LineIndex& index) {
  std::string out;
  AppendLE32(out, 12 + 4 * (index.lineCt + 1));
  AppendLE16(out, int16_t(index.lineCt));
  AppendLE32(out, index.maxLen);
  out += (index.eol + "  ").substr(0, 2);
  for (int32_t entry : index.entries) AppendLE32(out, entry);
  return out;
}

bool IndexDocument(const BuilderState& state, int output) {
  StreamPrintLine("Processing " + state.inputFile);
  int input = -1;
  LineIndex index;
  if (DosOpen(state.inputFile, DosAccess::Read, input) == DosOk) {
    index = ScanLines(input);
    DosClose(input);
  }
  if (index.limitReached) {
    StreamPrintLine("Routine can't handle any file with more than" + ConsoleNumber(MaxIndexedLines) + " lines.");
  }
  StreamPrintLine("Number of lines in text file: " + ConsoleNumber(index.lineCt));
  StreamPrintLine("Maximum line length:          " + ConsoleNumber(index.maxLen));
  DebugLine("DEBUG: Infile   " + state.inputFile);
  DebugLine("DEBUG: Line ct  " + ConsoleNumber(index.lineCt));
  DebugLine("DEBUG: Max len  " + ConsoleNumber(index.maxLen));
  std::string logo;
  if (!BuildLogoBlock(state, logo)) return false;
  std::string header = HeaderAndIndex(index);
  DebugIndex(index, 12 + 4 * (index.lineCt + 1));
  if (!WriteAll(output, logo)) return false;
  for (size_t at = 0; at < header.size(); at += WriteChunk) {
    if (!WriteAll(output, header.substr(at, WriteChunk))) return false;
  }
  return true;
}
