// The integrity record's digest, taken by a second thread that follows the
// output as it is written and reads back what stands, so that the hashing
// goes on beside the writing instead of after it. The document's header is
// written before its last values are known: when it is rewritten, the
// digest goes back to it and hashes on from there.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "sha256.h"

struct TrailingDigest {
  int output = -1;
  int64_t headerAt = 0;                // the first byte a rewrite of the header changes
  std::atomic<int64_t> written{0};     // the output's bytes that stand, from its start
  std::atomic<int> rewrites{0};        // of the header, so far
  std::atomic<bool> finished{false};   // nothing more will be written
  std::atomic<uint32_t> news{0};       // bumped with each of the above, for the thread to wait on
  int error = 0;                       // a DOS error of a read back, once the thread has ended
  Sha256 sha{};                        // every byte it read, once it has ended
  std::thread thread;
};

// Starts following `output`, whose first `written` bytes stand already.
void StartDigest(TrailingDigest& d, int output, int64_t written, int64_t headerAt);
// The output's bytes up to `end` stand.
void DigestWritten(TrailingDigest& d, int64_t end);
// The header has been written again.
void DigestHeaderRewritten(TrailingDigest& d);
// Once all is written: the digest of every byte of the output, then `tail`;
// a DOS error when a read back failed.
int FinishDigest(TrailingDigest& d, const std::string& tail, Sha256Digest& digest);
