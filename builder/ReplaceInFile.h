#pragma once

#include <string>

// Finds the pattern's signature (the pattern up to its first "..") in the
// open file and writes the replacement over it in place. found is false
// when the signature is nowhere, or only where the replacement would run
// past the end of the file. Returns the DOS error of a failed read or write.
int ReplaceInFile(int file, const std::string& pattern, const std::string& replacement, bool& found);
