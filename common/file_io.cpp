/*
 * Thin wrappers over the DOS file layer that pass its error numbers straight back. They cover
 * reads at a position, whole writes, a bounded read of a whole file, a range copy, and replacement
 * by way of a temporary file. CopyPieces first lets DosCopyRange do the work, then falls back to a
 * loop of reads and writes for whatever is left. A Replacement is begun by BeginReplacement and
 * ended by FinishReplacement or AbandonReplacement, each of which clears the delete-on-signal
 * registration that was set at the start.
 */
#include "file_io.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/dos_files.h"

int ReadAt(int handle, int64_t offset, void* buffer, int32_t count, int32_t& got) {
  got = 0;
  // A negative offset is refused before any seek, so the caller gets an error instead of a read
  // from an unintended place.
  if (offset < 0) return DosGeneralFailure;
  if (int error = DosSeek(handle, offset)) return error;
  return DosRead(handle, buffer, count, got);
}

int FileLength(int handle, int64_t& length) { return DosFileSize(handle, length); }

int WriteAll(int handle, const void* data, size_t size) {
  int32_t written = 0;
  int error = DosWrite(handle, data, int32_t(size), written);
  return error ? error : written == int32_t(size) ? DosOk : DosDiskFull;
}

int WriteAll(int handle, const std::string& bytes) { return WriteAll(handle, bytes.data(), bytes.size()); }

int ReadWholeFile(const std::string& name, std::string& text, int64_t limit) {
  text.clear();
  int file = -1;
  if (int error = DosOpen(name, DosAccess::Read, file)) return error;
  int64_t length = 0;
  int error = FileLength(file, length);
  // The length is checked against the limit before the buffer is allocated, so a file that claims
  // a huge size never gets a buffer that large.
  if (!error && length > limit) error = FileTooLarge;
  int32_t got = 0;
  if (!error) {
    text.assign(size_t(length), '\0');
    error = ReadAt(file, 0, text.data(), int32_t(length), got);
    // The text shrinks to the bytes actually read, so a file cut short after its length was taken
    // gives shorter text, not trailing zero bytes.
    text.resize(size_t(got));
  }
  DosClose(file);
  return error;
}

CopyResult CopyPieces(int source, int64_t from, int64_t count, int output) {
  // A negative count means up to the end of the file: the limit becomes INT64_MAX, and the copy
  // stops when the source runs out.
  const int64_t limit = count < 0 ? std::numeric_limits<int64_t>::max() : count;
  CopyResult r;
  r.copied = DosCopyRange(source, from, output, limit);
  // When the host copied everything, that is the result. Otherwise the source is seeked to where
  // the host stopped: from 100 with 40 copied seeks to 140.
  if (r.copied == limit) return r;
  if ((r.error = DosSeek(source, from + r.copied))) {
    r.reading = true;
    return r;
  }
  // The buffer is never larger than what remains, so a small remainder gets a small allocation.
  std::vector<char> piece(size_t(std::min<int64_t>(StreamPieceSize, limit - r.copied)));
  while (r.copied < limit) {
    int32_t want = int32_t(std::min<int64_t>(int64_t(piece.size()), limit - r.copied)), got = 0;
    if ((r.error = DosRead(source, piece.data(), want, got))) {
      r.reading = true;
      break;
    }
    if (got > 0 && (r.error = WriteAll(output, piece.data(), size_t(got)))) break;
    r.copied += got;
    // A short read marks the end of the source, and the copy ends there without an error.
    if (got < want) break;
  }
  return r;
}

int BeginReplacement(const std::string& target, Replacement& r, bool executable) {
  r = Replacement{target, "", -1};
  int error = DosCreateTemporary(target, r.temporary, r.handle, executable);
  if (!error && !r.temporary.empty()) DosDeleteOnSignal(r.temporary);
  return error;
}

int FinishReplacement(Replacement& r) {
  // Without a temporary the handle is the target itself, so closing it is all there is to do.
  if (r.temporary.empty()) return DosClose(r.handle);
  int error = DosFlush(r.handle);
  int closed = DosClose(r.handle);
  r.handle = -1;
  // A flush error wins over a close error, but the handle is closed either way.
  if (!error) error = closed;
  if (!error) error = DosRename(r.temporary, r.target);
  // On any failure the temporary is removed and the target stays as it was.
  if (error) DosDelete(r.temporary);
  DosDeleteOnSignal("");
  return error;
}

void AbandonReplacement(Replacement& r) {
  if (r.handle >= 0) DosClose(r.handle);
  r.handle = -1;
  if (r.temporary.empty()) return;
  DosDelete(r.temporary);
  DosDeleteOnSignal("");
}

std::string FileErrorReport(const std::string& what, int error) { return what + ": " + DosErrorText(error); }
