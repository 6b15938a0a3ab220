// The line index: where every line of the document ends, found in one
// pass over the file in 6000-byte pieces.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "builder_state.h"

constexpr int MaxIndexedLines = 16000;

struct LineIndex {
  int lineCt = 0;
  int32_t maxLen = 0;
  std::string eol;                // CR, LF, CR LF, or empty when never determined
  std::vector<int32_t> entries;   // entries[0] = 1 - eol length, then one per line
  bool limitReached = false;      // stopped at the 16000th line end
};

// Scans the open input file from its start.
LineIndex ScanLines(int input);
// The 12-byte document header followed by the index entries.
std::string HeaderAndIndex(const LineIndex& index);

// Indexes the input file, prints the counts and appends the logo block,
// the header and the index to the output. False when the logo cannot be
// converted (the message is printed).
bool IndexDocument(const BuilderState& state, int output);
