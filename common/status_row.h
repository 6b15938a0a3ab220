// The viewer's status row: title, the date stamp when there is one, top
// line, line count, left column and longest line. The numbers are always
// shown whole: wider numbers widen their fields, and in a narrow row the
// title gives way first, then the date stamp, then the padding, and last
// the two totals.
#pragma once

#include <cstdint>
#include <string>

struct StatusFields {
  std::string title, date;
  int64_t top = 1, lines = 0, left = 1, longest = 0;
};

std::string StatusRow(const StatusFields& fields, int width);
