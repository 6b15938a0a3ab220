// The document, opened once. A file that tells its length is read where it
// is; anything else (standard input, a pipe, a device) can be read only
// once, so it is read to its end into a nameless scratch file first and
// the build reads that.
#pragma once

#include <cstdint>
#include <string>

#include "builder_state.h"

// The input name that stands for standard input.
constexpr const char* StandardInputName = "-";

bool IsStandardInput(const std::string& inputFile);
// How messages name the input: "standard input" for "-".
std::string InputShownAs(const std::string& inputFile);
// A scratch file that could not be written or read back ends the build.
[[noreturn]] void ScratchFailure(const std::string& inputFile, int error);

struct DocumentInput {
  int handle = -1;
  int64_t length = 0;
  bool readToItsEnd = false;  // a scratch copy: the input had no length to tell
};

// Opened and, when it must be, read whole; a document longer than a
// program may carry is refused before anything is written, and a file
// error ends the build, both in one line.
DocumentInput OpenDocument(const std::string& inputFile);
