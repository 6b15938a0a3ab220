// Document lines laid out in the rows of a wrapped page: a line fills as
// many rows of the page's width as it needs, broken at the width or, when
// words are kept whole, after the last blank that fits (a word wider than
// a row is cut at the width). A wide character that does not fit starts
// the next row and a combining mark stays with its character.
//
// A line may be longer than memory, so its rows are walked, never held.
// For the last long line walked, the walk's state is kept at row starts a
// fixed spacing apart (within a fixed budget: when full, the spacing
// doubles and every other one goes), so reaching any row of it walks at
// most one spacing; the row counts of recent lines are kept too.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document_line.h"
#include "line_text.h"

// A line's rows from one on.
struct RowCursor {
  LineWalk walk;
  std::vector<ShownChar> carry;  // the row's first characters, taken from the walk already
  int64_t row = 0;               // the row the cursor stands at
  int width = 80;                // the page's, when the walk began
  bool words = false;            // rows break at blanks
};

// A screen row by its document line and its row within that line.
struct RowPlace {
  int line = 1;
  int64_t row = 0;
};

// Stands the cursor at a line's row, or, when the line has fewer rows, past
// its last (then its row is the line's count of rows).
void SeekRow(DocumentLine& line, RowCursor& cursor, int64_t row);
// Whether the cursor stands at a row of its line.
bool HasRow(const RowCursor& cursor);
// The document column the cursor's row starts at.
int64_t RowColumn(const RowCursor& cursor);
// Takes the cursor's row, appending its shown text to `text` when given.
void TakeRow(RowCursor& cursor, std::string* text);

// Rows line n fills: at least one.
int64_t LineRows(int n);
// The row of line n that holds a screen column.
int64_t RowOfColumn(int n, int64_t column);
// Moves a place by count rows (negative: up), stopping at the document's
// first and last rows; returns how many it moved.
int64_t StepRows(RowPlace& place, int64_t count);
// A new document: nothing kept of the last one holds.
void ForgetLineRows();
