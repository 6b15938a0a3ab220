// The integrity record's check: does the file still hold every byte the
// builder hashed?
#pragma once

#include <cstdint>
#include <string>

#include "program_layout.h"

enum class Integrity { Verified, Changed, NoRecord, Stopped, Unreadable };

// Hashes the file up to the record's digest and compares. `keepGoing`, when
// given, is asked between pieces; false stops the check (Stopped).
// Unreadable comes with the file layer's error number.
Integrity CheckIntegrity(int handle, const IntegrityRecord& record, bool (*keepGoing)(), int& error);
// The digest of the file's first `length` bytes followed by `tail`.
int DigestOfFile(int handle, int64_t length, const std::string& tail, Sha256Digest& digest,
                 bool (*keepGoing)() = nullptr, bool* stopped = nullptr);
