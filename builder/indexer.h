// The line index: where every line of the document ends, found in one
// pass over the file a piece at a time.
#pragma once

#include <cstdint>
#include <vector>

#include "builder_state.h"
#include "program_layout.h"

// The index holds the first MaxIndexedLines lines; the viewer finds any
// after them itself. The longest line is the whole document's.
struct LineIndex {
  DocumentHeader header;         // LineCt: the lines indexed
  std::vector<int32_t> entries;  // entries[0] = 1 - EOL length, then one per indexed line
  int64_t lineCount = 0;         // every line of the document
};

// Scans the open input file, of at most MaxDocumentLength bytes, from its
// start; the DOS error of a failed read.
int ScanLines(int input, LineIndex& index);

// Indexes the open input, prints the counts and appends the logo block,
// the header and the index to the output; textLength is the length the
// header records, which the copy of the document must match. False when
// the logo cannot be converted (the message is printed); a file error ends
// the build.
bool IndexDocument(const BuilderState& state, int input, int output, int64_t& textLength);
