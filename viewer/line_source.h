// The bytes of one document line, a piece at a time: from memory when they
// are there (the page's window, a test's text), else read from the program
// file. A line of any length is shown, measured and searched this way
// without ever being held whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct LineSource {
  int64_t fileStart = -1;  // file offset of the line's first byte; -1: all in memory
  int64_t length = 0;
  const char* piece = nullptr;  // the bytes in hand
  int64_t pieceAt = 0;          // the line offset of piece[0]
  size_t pieceSize = 0;
  std::string buffer;  // what was read from the file
};

void LineFromMemory(LineSource& source, const char* bytes, int64_t length);
void LineFromFile(LineSource& source, int64_t fileStart, int64_t length);
// The line's bytes from `offset` on: at least `want` of them, fewer only at
// the line's end; `avail` tells how many are in hand.
const char* LineBytesAt(LineSource& source, int64_t offset, size_t want, size_t& avail);

// What decides how a line is shown: any tab (which also switches on the
// backspace overstrikes), any backspace, and whether it reads as UTF-8.
struct LineTraits {
  bool tab = false, backspace = false, utf8 = false;
};
LineTraits TraitsOf(LineSource& source);
