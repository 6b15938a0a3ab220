#include "line_index.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "file_io.h"
#include "program_layout.h"
#include "startup.h"
#include "viewer_state.h"

namespace {

constexpr int32_t ScanPiece = 4 << 20;

// Documents stop at 2 GiB, so a position plus one fits 32 bits: the index
// costs four bytes a line. It grows as lines are found: the builder's lines
// tell nothing sure of the rest, and a guess from them can ask for
// gigabytes. Entry 0 may be -1.
std::vector<uint32_t> Ends;
int64_t ScanFrom = 0;  // next document position to read; 0 when all are found
std::string Piece;

void Add(int64_t position) { Ends.push_back(uint32_t(position + 1)); }

// The last line counts as the builder counts it.
void FinishScan() {
  if (EndsInALine(State.TextLength, LineEnd(State.LineCt))) {
    Add(State.TextLength + State.EolLength);
    ++State.LineCt;
  }
  ScanFrom = 0;
  Piece = std::string();
}

}  // namespace

void StartLineIndex(const std::vector<int64_t>& indexed, int64_t textBase) {
  Ends.clear();
  for (int64_t entry : indexed) Add(entry - textBase);
  State.LineCt = int(indexed.size()) - 1;
  // The builder stops its index at its limit: the bytes after the last entry
  // hold the lines it could not list.
  int64_t after = LineEnd(State.LineCt) + State.EolLength;
  ScanFrom = State.LineCt == MaxIndexedLines && after <= State.TextLength ? after : 0;
}

int64_t LineEnd(int k) { return int64_t(Ends[size_t(k)]) - 1; }

bool AllLinesFound() { return ScanFrom == 0; }

bool FindMoreLines() {
  if (ScanFrom == 0) return false;
  int32_t size = int32_t(std::min<int64_t>(ScanPiece, State.TextLength - ScanFrom + 1));
  Piece.resize(size_t(size));
  int32_t got = 0;
  if (int error = ReadAt(State.ProgramFile, State.TextBase + ScanFrom - 1, Piece.data(), size, got)) {
    EndOnReadError(error);
  }
  const char eol = State.EolFirst[0];
  for (const char *p = Piece.data(), *end = p + got; (p = static_cast<const char*>(std::memchr(p, eol, size_t(end - p))));
       ++p) {
    Add(ScanFrom + (p - Piece.data()));
    ++State.LineCt;
  }
  ScanFrom += got;
  if (got < size || ScanFrom > State.TextLength) FinishScan();
  return true;
}

void FindLinesTo(int64_t k) {
  while (State.LineCt < k && FindMoreLines()) {
  }
}

void FindAllLines() {
  while (FindMoreLines()) {
  }
}

int LineOfPosition(int64_t p) {
  while (LineEnd(State.LineCt) < p && FindMoreLines()) {
  }
  auto first = Ends.begin() + 1, last = Ends.begin() + State.LineCt;
  return int(std::lower_bound(first, last, uint32_t(p + 1)) - Ends.begin());
}
