#include "line_index.h"

#include <algorithm>
#include <string>

#include "file_io.h"
#include "line_ends.h"
#include "pager_input.h"
#include "program_layout.h"
#include "startup.h"
#include "text_columns.h"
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

// The longest line, as the builder measures it, of the lines from `first`
// on (a last line without its line end counts for nothing): a pager has no
// builder's figure.
constexpr int64_t LongestCountedLine = 1 << 20;

void RaiseLongest(int first) {
  for (int k = first; k <= State.LineCt; ++k) {
    const int64_t start = LineEnd(k - 1) + State.EolLength, bytes = LineEnd(k) - start;
    if (bytes <= State.MaxLen) continue;
    if (bytes > LongestCountedLine) {
      State.MaxLen = int32_t(bytes);
      continue;
    }
    std::string line(size_t(bytes), '\0');
    int32_t got = 0;
    if (int error = ReadAt(State.ProgramFile, State.TextBase + start - 1, line.data(), int32_t(bytes), got)) {
      EndOnReadError(error);
    }
    line.resize(size_t(got));
    State.MaxLen = std::max(State.MaxLen, int32_t(TextColumns(line)));
  }
}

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
  // A pager has no index: its lines are all found in its text, which may
  // still be arriving.
  const bool more = after <= State.TextLength || TextArriving();
  ScanFrom = (State.LineCt == MaxIndexedLines || State.Pager) && more ? after : 0;
}

int64_t LineEnd(int k) { return int64_t(Ends[size_t(k)]) - 1; }

bool AllLinesFound() { return ScanFrom == 0; }

namespace {

// Past the text at hand (or before its line end is decided) a pager's
// input may bring more: with `wait`, until it does.
bool FindMore(bool wait) {
  if (ScanFrom == 0) return false;
  if (ScanFrom > State.TextLength || State.EolFirst.empty()) {
    if (TextArriving()) return MoreText(wait);
    FinishScan();
    return true;
  }
  const int first = State.LineCt + 1;
  int32_t size = int32_t(std::min<int64_t>(ScanPiece, State.TextLength - ScanFrom + 1));
  Piece.resize(size_t(size));
  int32_t got = 0;
  if (int error = ReadAt(State.ProgramFile, State.TextBase + ScanFrom - 1, Piece.data(), size, got)) {
    EndOnReadError(error);
  }
  ForEachByte(Piece.data(), size_t(got), State.EolFirst[0], [](size_t at) {
    Add(ScanFrom + int64_t(at));
    ++State.LineCt;
  });
  ScanFrom += got;
  if (State.Pager) RaiseLongest(first);
  if (got < size || (ScanFrom > State.TextLength && !TextArriving())) FinishScan();
  return true;
}

}  // namespace

bool FindMoreLines() { return FindMore(false); }

bool LinesToFindNow() {
  return ScanFrom != 0 && ((ScanFrom <= State.TextLength && !State.EolFirst.empty()) || TextWaiting());
}

void FindLinesTo(int64_t k) {
  while (State.LineCt < k && FindMore(true)) {
  }
}

void FindPresentLinesTo(int64_t k) {
  while (State.LineCt < k && FindMore(false)) {
  }
}

void FindAllLines() {
  while (FindMore(true)) {
  }
}

int LineOfPosition(int64_t p) {
  while (LineEnd(State.LineCt) < p && FindMore(true)) {
  }
  auto first = Ends.begin() + 1, last = Ends.begin() + State.LineCt;
  return int(std::lower_bound(first, last, uint32_t(p + 1)) - Ends.begin());
}
