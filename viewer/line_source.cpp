/*
 * Hands out a line's bytes through one window, LineSource.piece. A memory line is one window over
 * all of it; a file line is read into buffer a piece at a time, and the window moves when an
 * asked-for offset leaves it. TraitsOf walks the whole line this way, asking four bytes at a time.
 */
#include "line_source.h"

#include <algorithm>
#include <cstring>

#include "file_io.h"
#include "platform/utf8.h"
#include "startup.h"
#include "viewer_state.h"

namespace {

constexpr size_t ReadPiece = 64 << 10;  // a long line goes through in these
constexpr size_t LongestSequence = 4;

void ReadPieceAt(LineSource& source, int64_t offset, size_t want) {
  // At least 64 KiB is read even for a small want, but never past the line's end: a 100000-byte
  // line read at 70000 for 4 bytes takes the last 30000.
  size_t size = size_t(std::min<int64_t>(int64_t(std::max(want, ReadPiece)), source.length - offset));
  source.buffer.resize(size);
  int32_t got = 0;
  if (int error = ReadAt(State.ProgramFile, source.fileStart + offset, source.buffer.data(), int32_t(size), got)) {
    EndOnReadError(error);
  }
  // A file cut short shows blanks where its bytes are missing.
  std::memset(source.buffer.data() + got, ' ', size - size_t(got));
  source.piece = source.buffer.data();
  source.pieceAt = offset;
  source.pieceSize = size;
}

}  // namespace

void LineFromMemory(LineSource& source, const char* bytes, int64_t length) {
  source.fileStart = -1;
  source.length = length;
  source.piece = bytes;
  source.pieceAt = 0;
  source.pieceSize = size_t(length);
}

void LineFromFile(LineSource& source, int64_t fileStart, int64_t length) {
  source.fileStart = fileStart;
  source.length = length;
  source.piece = nullptr;
  source.pieceAt = 0;
  source.pieceSize = 0;
}

const char* LineBytesAt(LineSource& source, int64_t offset, size_t want, size_t& avail) {
  int64_t left = source.length - offset;
  size_t needed = size_t(std::min<int64_t>(int64_t(want), std::max<int64_t>(left, 0)));
  int64_t inPiece = source.pieceAt + int64_t(source.pieceSize) - offset;
  // The window serves the request when it starts at or before offset and holds the needed bytes;
  // needed is cut to what the line has left, so near the end fewer count as enough.
  bool held = offset >= source.pieceAt && inPiece >= int64_t(needed) && (inPiece > 0 || needed == 0);
  if (!held && source.fileStart >= 0) ReadPieceAt(source, offset, want);
  // A memory line cannot be read again, so an offset past its length gives null with none
  // available.
  if (!held && source.fileStart < 0) {
    avail = 0;
    return nullptr;
  }
  avail = size_t(source.pieceAt + int64_t(source.pieceSize) - offset);
  return source.piece + (offset - source.pieceAt);
}

// One pass over the line; bytes beyond ASCII are looked at as UTF-8 until
// one starts no well-formed character.
LineTraits TraitsOf(LineSource& source) {
  LineTraits traits;
  bool nonAscii = false, wellFormed = true;
  for (int64_t at = 0; at < source.length;) {
    size_t avail = 0;
    auto p = reinterpret_cast<const unsigned char*>(LineBytesAt(source, at, LongestSequence, avail));
    size_t i = 0;
    for (; i < avail; ++i) {
      traits.tab = traits.tab || p[i] == '\t';
      traits.backspace = traits.backspace || p[i] == '\b';
      if (p[i] < 0x80 || !wellFormed) continue;
      size_t length = Utf8SequenceLength(p + i, avail - i);
      // A sequence that may run past the window is not judged here: at stops at its lead byte, and
      // the next pass reads from there with four or more bytes in hand.
      if (length == 0 && avail - i < LongestSequence && at + int64_t(avail) < source.length) break;  // cut by the piece
      nonAscii = true;
      wellFormed = length != 0;
      if (length > 1) i += length - 1;
    }
    at += int64_t(i);
  }
  traits.utf8 = nonAscii && wellFormed && !Settings.Cp437;
  return traits;
}
