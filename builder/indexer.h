// The line index: where every line of the document ends, found in one
// pass over it a piece at a time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "builder_state.h"
#include "program_layout.h"

// The index holds the first MaxIndexedLines lines; the viewer finds any
// after them itself. The longest line is the whole document's.
struct LineIndex {
  // LineCt: the lines indexed; textLength: the bytes scanned. The builder
  // ends every document with its integrity record.
  DocumentHeader header{0, 0, "", 0, true};
  std::vector<int32_t> entries{1};     // entries[0] = 1 - EOL length, then one per indexed line
  int64_t lineCount = 0;               // every line of the document
};

// A scan under way, handed the document piece by piece from its start.
struct LineScan {
  LineIndex index;
  int64_t lastEnd = 0;  // document position of the last line end counted
  // The current line's bytes in earlier pieces, to count its columns by
  // when it ends; not kept up once longer than a line counted in columns.
  std::string carried;
};

// The next piece, following the last; at most MaxDocumentLength bytes in all.
void ScanPiece(LineScan& scan, std::string_view piece);
// No line will join the index: its entries are the document's.
bool IndexComplete(const LineScan& scan);
// After the last piece: a last line without a line end is counted.
void EndScan(LineScan& scan);

// Prints the counts and writes the index to the debug log.
void ReportIndex(const BuilderState& state, const LineIndex& index);
