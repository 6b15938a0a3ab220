/*
 * Computes a SHA-256 over a file's leading bytes, read through ReadAt in StreamPieceSize pieces.
 * CheckIntegrity passes the digest on to the record's stored digest for comparison. Between pieces
 * the caller's keepGoing may cut the work short.
 */
#include "integrity.h"

#include <algorithm>
#include <vector>

#include "file_io.h"

int DigestOfFile(int handle, int64_t length, const std::string& tail, Sha256Digest& digest, bool (*keepGoing)(),
                 bool* stopped) {
  Sha256 s;
  Sha256Start(s);
  std::vector<char> piece(static_cast<size_t>(StreamPieceSize));
  for (int64_t at = 0; at < length;) {
    if (keepGoing && !keepGoing()) {
      *stopped = true;
      return 0;
    }
    int32_t want = int32_t(std::min<int64_t>(StreamPieceSize, length - at)), got = 0;
    if (int error = ReadAt(handle, at, piece.data(), want, got)) return error;
    if (got == 0) break;  // a file cut short since its length was read: the digest will not match
    Sha256Add(s, piece.data(), size_t(got));
    at += got;
  }
  // The tail is hashed after the file's bytes; CheckIntegrity passes an empty one.
  Sha256Add(s, tail.data(), tail.size());
  digest = Sha256Finish(s);
  return 0;
}

Integrity CheckIntegrity(int handle, const IntegrityRecord& record, bool (*keepGoing)(), int& error) {
  if (record.offset < 0) return Integrity::NoRecord;
  // Everything before the digest's own bytes at the record's end is hashed: offset 1000, record
  // size 64 and a 32-byte digest give 1032 bytes.
  const int64_t hashed = record.offset + IntegrityRecordSize - int64_t(record.digest.size());
  Sha256Digest digest{};
  bool stopped = false;
  if ((error = DigestOfFile(handle, hashed, "", digest, keepGoing, &stopped))) return Integrity::Unreadable;
  if (stopped) return Integrity::Stopped;
  return digest == record.digest ? Integrity::Verified : Integrity::Changed;
}
