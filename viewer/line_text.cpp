#include "line_text.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/utf8.h"
#include "text_columns.h"

namespace {

constexpr int TabStop = 8;
// How far back a run of backspaces can strike: further back, the
// characters have gone to the screen and a backspace strikes nothing.
constexpr size_t StrikeReach = 4096;

bool Is(const ShownChar& c, char byte) { return c.size == 1 && c.bytes[0] == byte; }

ShownChar Blank(int64_t rawAt) {
  ShownChar c;
  c.bytes[0] = ' ';
  c.size = 1;
  c.rawAt = rawAt;
  c.width = 1;
  return c;
}

// The next character before overstrikes, a tab's blanks one by one.
bool Decode(LineWalk& walk, ShownChar& c) {
  if (walk.blanksLeft > 0) {
    --walk.blanksLeft;
    c = Blank(walk.tabAt);
  } else {
    if (walk.at >= walk.source->length) return false;
    size_t avail = 0;
    auto p = reinterpret_cast<const unsigned char*>(LineBytesAt(*walk.source, walk.at, 4, avail));
    size_t length = walk.traits.utf8 ? std::max<size_t>(1, Utf8SequenceLength(p, avail)) : 1;
    if (p[0] == '\t') {
      walk.tabAt = walk.at++;
      walk.blanksLeft = TabStop - int((walk.tabColumn - 1) % TabStop) - 1;
      c = Blank(walk.tabAt);
    } else {
      c = ShownChar{};
      std::memcpy(c.bytes, p, length);
      c.size = uint8_t(length);
      c.rawAt = walk.at;
      c.width = walk.traits.utf8 ? CharCells(Utf8CodePoint(p, length)) : 1;
      walk.at += int64_t(length);
    }
  }
  walk.tabColumn += c.width;
  return true;
}

bool DecodeAhead(LineWalk& walk, ShownChar& c) {
  if (walk.peeked) {
    walk.peeked = false;
    c = walk.ahead;
    return true;
  }
  return Decode(walk, c);
}

bool PeekIs(LineWalk& walk, char byte) {
  if (!walk.peeked) walk.peeked = Decode(walk, walk.ahead);
  return walk.peeked && Is(walk.ahead, byte);
}

ShownChar& Held(LineWalk& walk, size_t k) { return walk.held[(walk.heldFirst + k) % walk.held.size()]; }

void Hold(LineWalk& walk, const ShownChar& c) {
  if (walk.held.empty()) walk.held.resize(StrikeReach + 1);
  Held(walk, walk.heldCount++) = c;
}

// One decoded character through the overstrikes: a backspace strikes the
// character before it, or its underline after it; one with nothing before
// it ends the overstrikes, and it and the rest of the line stay as they are.
void Step(LineWalk& walk) {
  ShownChar c;
  if (!DecodeAhead(walk, c)) {
    walk.ended = true;
    return;
  }
  bool backspace = Is(c, '\b');
  if (!walk.started) {
    walk.started = true;
    if (backspace) return;  // a leading one goes
  }
  if (walk.stopped || !backspace) {
    Hold(walk, c);
  } else if (walk.heldCount == 0) {
    // Past the reach, what it would strike has been shown already.
    if (walk.released == 0) {
      walk.stopped = true;
      Hold(walk, c);
    }
  } else if (!Is(Held(walk, walk.heldCount - 1), ' ') && PeekIs(walk, '_')) {
    walk.peeked = false;
  } else {
    --walk.heldCount;
  }
}

bool FrontIsFinal(const LineWalk& walk) {
  return walk.heldCount > 0 && (walk.stopped || walk.ended || walk.heldCount > StrikeReach);
}

void Place(LineWalk& walk, ShownChar& c) {
  if (c.width > 0) walk.base = walk.column;
  c.column = walk.base;
  walk.column += c.width;
}

bool Overstrikes(const LineWalk& walk) { return walk.traits.tab && walk.traits.backspace; }

}  // namespace

void StartWalk(LineWalk& walk, LineSource& source, const LineTraits& traits) {
  walk = LineWalk{};
  walk.source = &source;
  walk.traits = traits;
}

bool NextShown(LineWalk& walk, ShownChar& c) {
  if (!Overstrikes(walk)) {
    if (!Decode(walk, c)) return false;
  } else {
    while (!FrontIsFinal(walk)) {
      if (walk.ended) return false;
      Step(walk);
    }
    c = Held(walk, 0);
    walk.heldFirst = (walk.heldFirst + 1) % walk.held.size();
    --walk.heldCount;
    ++walk.released;
  }
  Place(walk, c);
  return true;
}

void SkipPlain(LineWalk& walk, int64_t column, int64_t offset) {
  if (Overstrikes(walk) || walk.blanksLeft > 0) return;
  while (walk.column < column && walk.at < offset && walk.at < walk.source->length) {
    size_t avail = 0;
    const char* p = LineBytesAt(*walk.source, walk.at, 1, avail);
    size_t limit = size_t(std::min<int64_t>({int64_t(avail), column - walk.column, offset - walk.at}));
    size_t run = 0;
    while (run < limit && p[run] != '\t' && (!walk.traits.utf8 || static_cast<unsigned char>(p[run]) < 0x80)) ++run;
    if (run == 0) return;
    walk.at += int64_t(run);
    walk.column += int64_t(run);
    walk.tabColumn += int64_t(run);
    walk.base = walk.column - 1;
  }
}

namespace {

// Walks on to the first shown character that reaches past raw `offset`,
// left in `c` for a later offset; false at the line's end, or stopped.
bool ShownPast(LineWalk& walk, ShownChar& c, int64_t offset, SearchStop* stop) {
  for (int64_t look = walk.at + int64_t(StopLookBytes);;) {
    if (c.size > 0 && c.rawAt + c.size > offset) return true;
    SkipPlain(walk, std::numeric_limits<int64_t>::max(), std::min(offset, look));
    if (walk.at >= look) {
      if (LookForStop(stop)) return false;
      look = walk.at + int64_t(StopLookBytes);
    }
    if (!NextShown(walk, c)) return false;
  }
}

}  // namespace

ColumnSpan ColumnsOfOffsets(LineSource& source, const LineTraits& traits, int64_t from, int64_t to,
                            SearchStop* stop) {
  LineWalk walk;
  StartWalk(walk, source, traits);
  ShownChar c;
  ColumnSpan span;
  span.from = ShownPast(walk, c, from, stop) ? c.column : walk.column;
  span.to = ShownPast(walk, c, to, stop) ? c.column : walk.column;
  return span;
}

int64_t ColumnOfOffset(LineSource& source, const LineTraits& traits, int64_t offset) {
  return ColumnsOfOffsets(source, traits, offset, offset).from;
}

int64_t LineWidth(LineSource& source, const LineTraits& traits) {
  return ColumnOfOffset(source, traits, source.length) - 1;
}
