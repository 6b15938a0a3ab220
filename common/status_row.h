// The viewer's status row: title, the date stamp when there is one, the
// percent through the document, top line, line count, left column and
// longest line. The numbers are always shown whole: wider numbers widen
// their fields. The percent takes only room the title's field leaves
// blank, so it goes first in a narrow row; then the title gives way, then
// the date stamp, then the padding, and last the two totals. A row wider
// than the classic one keeps the title's field at the title marker's width
// and puts the numbers at its right end.
#pragma once

#include <cstdint>
#include <string>

struct StatusFields {
  std::string title, date;
  int64_t top = 1, lines = 0, left = 1, longest = 0;
  int percent = -1;  // 0 to 100; below 0 none is shown
};

std::string StatusRow(const StatusFields& fields, int width);
