// The line index: where every line of the document ends, found in one
// pass over the file a piece at a time.
#pragma once

#include <cstdint>
#include <vector>

#include "builder_state.h"
#include "program_layout.h"

struct LineIndex {
  DocumentHeader header;
  std::vector<int32_t> entries;  // entries[0] = 1 - EOL length, then one per line
  bool limitReached = false;     // stopped at the 16000th line end
};

// Scans the open input file from its start; the DOS error of a failed read.
int ScanLines(int input, LineIndex& index);

// Indexes the input file, prints the counts and appends the logo block,
// the header and the index to the output. False when the logo cannot be
// converted (the message is printed); a file error ends the build.
bool IndexDocument(const BuilderState& state, int output);
