#pragma once

#include <string>

// Copies lines first..last of the document, byte for byte, to a file
// or a device (a name ending in ":"); the configured printer gets its set-up
// and after-print strings around them.
enum class WriteMode { Overwrite, Append };
void WriteLines(int first, int last, const std::string& destination, WriteMode mode);
