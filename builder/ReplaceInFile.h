#pragma once

#include <string>

// Finds the pattern's signature (the pattern up to its first "..") in the
// open file and writes the replacement over it in place. False when the
// signature is nowhere, or only where the replacement would run past the
// end of the file.
bool ReplaceInFile(int file, const std::string& pattern, const std::string& replacement);
