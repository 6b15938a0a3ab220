#pragma once

#include <string>

// Copies lines first..last of the document, byte for byte, to a file
// (mode "O" overwrite, "A" append) or a device (a name ending in ":"); the
// configured printer gets its set-up and after-print strings around them.
void WriteLines(int first, int last, const std::string& destination, const std::string& mode);
