#pragma once

#include <string>

#include "trailing_digest.h"

// Ends the finished output with its integrity record: the digest, which
// has followed the writing, of every byte before it. A file error ends the
// build.
void AppendIntegrityRecord(int output, const std::string& outputName, TrailingDigest& digest);
