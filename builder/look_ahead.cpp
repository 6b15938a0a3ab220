#include "look_ahead.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <thread>

#include "file_io.h"
#include "platform/dos_files.h"

namespace {

// Below this a second thread costs more than it saves.
constexpr int64_t HalvedFrom = int64_t(8) << 20;

bool ScanTo(LineScan& scan, int handle, int64_t to, char* buffer) {
  for (int64_t at; (at = scan.index.header.textLength) < to;) {
    int32_t want = int32_t(std::min<int64_t>(StreamPieceSize, to - at)), got = 0;
    if (DosReadAt(handle, at, buffer, want, got) || got == 0) return false;
    ScanPiece(scan, {buffer, size_t(got)});
  }
  return true;
}

// Just past the first line end in the piece at the middle of [from, length),
// where a second half can start on a line of its own; 0 when there is none.
int64_t SecondHalfAt(const LineScan& scan, int handle, int64_t from, int64_t length, char* buffer) {
  const int64_t middle = from + (length - from) / 2;
  int32_t got = 0;
  if (DosReadAt(handle, middle, buffer, int32_t(std::min<int64_t>(StreamPieceSize, length - middle)), got)) return 0;
  const auto end = static_cast<const char*>(std::memchr(buffer, scan.index.header.EOL[0], size_t(got)));
  return end ? middle + (end - buffer) + 1 : 0;
}

}  // namespace

bool LookAhead(LineScan& scan, int handle, int64_t length, char* buffer) {
  const int64_t from = scan.index.header.textLength;
  const int64_t split = length - from < HalvedFrom ? 0 : SecondHalfAt(scan, handle, from, length, buffer);
  if (split == 0) return ScanTo(scan, handle, length, buffer);
  // The second half starts as if a line had just ended there: its lines are
  // counted as the whole scan would count them.
  const int64_t counted = scan.index.lineCount;
  LineScan second = scan;
  second.index.header.textLength = split;
  second.lastEnd = split;
  second.carried.clear();
  bool secondRead = false;
  std::thread beside([&] {
    const std::unique_ptr<char[]> own(new char[size_t(StreamPieceSize)]);
    secondRead = ScanTo(second, handle, length, own.get());
  });
  const bool firstRead = ScanTo(scan, handle, split, buffer);
  beside.join();
  second.index.header.MaxLen = std::max(second.index.header.MaxLen, scan.index.header.MaxLen);
  second.index.lineCount += scan.index.lineCount - counted;
  scan = std::move(second);
  return firstRead && secondRead;
}
