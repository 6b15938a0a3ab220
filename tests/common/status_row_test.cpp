#include <gtest/gtest.h>

#include "status_row.h"

// The numbers stay whole at every width down to 40 and for any line length;
// the title gives way first, then the date stamp, then the padding, and
// the totals only where nothing else is left.
TEST(StatusRow, NumbersStayWholeAndTheTitleGivesWayFirst) {
  const std::string title = "123456789_123456789_123456789_123456789_1234";
  struct Case {
    const char* name;
    StatusFields fields;
    int width;
    std::string row;
  } cases[] = {
      {"classic, with a date", {title, "12/13/26 11:27", 1, 30, 1, 7}, 80,
       "==123456789_123456789_123456789 12/13/26 11:27 Line     1:   30 Col    1:   7==="},
      {"classic, no date", {title, "", 8, 30, 1, 7}, 80,
       "==123456789_123456789_123456789_123456789_1234 Line     8:   30 Col    1:   7==="},
      {"long lines", {title, "", 2, 3, 88868, 88947}, 80,
       "==123456789_123456789_123456789_123456789_12 Line     2:    3 Col 88868:88947==="},
      {"many lines", {"T", "", 123438, 123457, 1, 20}, 80,
       "==T                                          Line 123438:123457 Col    1:  20==="},
      {"60 wide", {title, "12/13/26 11:27", 2, 3, 88868, 88947}, 60,
       "==1234567 12/13/26 11:27 Line     2:    3 Col 88868:88947==="},
      {"40 wide", {title, "12/13/26 11:27", 2, 3, 88868, 88947}, 40,
       "==== Line     2:    3 Col 88868:88947==="},
      {"40 wide, huge", {title, "", 123456789, 123456789, 2000000000, 2100000000}, 40,
       "==12345678 Line 123456789 Col 2000000000"},
      {"date only", {title, "12/13/26 11:27", 1, 3, 1, 7}, 50,
       "= 12/13/26 11:27 Line     1:    3 Col    1:   7==="},
  };
  for (const auto& c : cases) {
    std::string row = StatusRow(c.fields, c.width);
    EXPECT_EQ(row, c.row) << c.name;
    EXPECT_LE(int(row.size()), c.width) << c.name;
  }
}
