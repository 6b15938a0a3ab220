#pragma once

#include <string>

// Ends the finished output with its integrity record: the digest of every
// byte written before it. A file error ends the build.
void AppendIntegrityRecord(int output, const std::string& outputName);
