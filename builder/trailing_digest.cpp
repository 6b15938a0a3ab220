#include "trailing_digest.h"

#include <algorithm>
#include <vector>

#include "platform/dos_files.h"

namespace {

// Small enough to stay in the processor's cache between the read and the hash.
constexpr int32_t DigestPiece = 256 << 10;
// The disk is handed the bytes hashed in steps of this many, so that the
// flush at the end waits for little more than the last step.
constexpr int64_t WritebackStep = int64_t(8) << 20;

void Tell(TrailingDigest& d) {
  d.news.fetch_add(1);
  d.news.notify_one();
}

void Follow(TrailingDigest& d) {
  std::vector<char> piece(static_cast<size_t>(DigestPiece));
  Sha256 sha, atHeader;
  Sha256Start(sha);
  int64_t at = 0, handedToDisk = 0;
  int hashedRewrites = 0;
  for (;;) {
    // Read first: once it is set, every write and rewrite before it shows.
    const uint32_t seen = d.news.load();
    const bool finished = d.finished.load();
    if (at > d.headerAt && d.rewrites.load() != hashedRewrites) {
      sha = atHeader;
      at = d.headerAt;
    }
    if (at == d.headerAt) {
      atHeader = sha;
      hashedRewrites = d.rewrites.load();
    }
    const int64_t limit = d.written.load();
    if (at >= limit) {
      if (finished) break;
      d.news.wait(seen);
      continue;
    }
    const int64_t stop = at < d.headerAt ? std::min(limit, d.headerAt) : limit;
    int32_t got = 0;
    d.error = DosReadAt(d.output, at, piece.data(), int32_t(std::min<int64_t>(DigestPiece, stop - at)), got);
    // A file that gives back less than was written (a device) ends the
    // digest there: it will not match, as nothing read from it would.
    if (d.error || got == 0) break;
    Sha256Add(sha, piece.data(), size_t(got));
    at += got;
    if (at - handedToDisk >= WritebackStep) {
      DosStartWriteback(d.output, handedToDisk, at - handedToDisk);
      handedToDisk = at;
    }
  }
  d.sha = sha;
}

}  // namespace

void StartDigest(TrailingDigest& d, int output, int64_t written, int64_t headerAt) {
  d.output = output;
  d.headerAt = headerAt;
  d.written.store(written);
  d.thread = std::thread(Follow, std::ref(d));
}

void DigestWritten(TrailingDigest& d, int64_t end) {
  d.written.store(end);
  Tell(d);
}

void DigestHeaderRewritten(TrailingDigest& d) {
  d.rewrites.fetch_add(1);
  Tell(d);
}

int FinishDigest(TrailingDigest& d, const std::string& tail, Sha256Digest& digest) {
  d.finished.store(true);
  Tell(d);
  d.thread.join();
  if (d.error) return d.error;
  Sha256Add(d.sha, tail.data(), tail.size());
  digest = Sha256Finish(d.sha);
  return 0;
}
