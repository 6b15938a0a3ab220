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

// The percent takes only the blanks the title's field leaves, so it goes
// before anything else on a narrow row; a wide row keeps the title's field
// at the title marker's width and ends with the numbers.
TEST(StatusRow, ThePercentTakesSpareRoomAndWideRowsEndWithTheNumbers) {
  const std::string title = "123456789_123456789_123456789_123456789_1234";
  const std::string date = "12/13/26 11:27";
  const std::string numbers = "Line     8:   30 Col    1:   7===";
  struct Case {
    const char* name;
    StatusFields fields;
    int width;
    std::string row;
  } cases[] = {
      {"80, with a date", {"Guide", date, 8, 30, 1, 7, 37}, 80,
       "==Guide" + std::string(19, ' ') + " " + date + "  37% " + numbers},
      {"80, the last page", {"T", "", 8, 30, 1, 7, 100}, 80, "==T" + std::string(38, ' ') + " 100% " + numbers},
      {"80, no room beside a whole title", {title, "", 8, 30, 1, 7, 37}, 80, "==" + title + " " + numbers},
      {"40, the percent goes first", {"T", "", 8, 30, 1, 7, 37}, 40, "==T    " + numbers},
      {"40, huge numbers", {"", "", 123456789, 123456789, 2000000000, 2100000000, 100}, 40,
       "==" + std::string(8, ' ') + " Line 123456789 Col 2000000000"},
      {"200, with a date", {title, date, 8, 30, 1, 7, 37}, 200,
       "==" + title + " " + date + " " + std::string(99, '=') + "  37% " + numbers},
      {"1000", {"T", "", 8, 30, 1, 7, 0}, 1000,
       "==T" + std::string(43, ' ') + " " + std::string(914, '=') + "   0% " + numbers},
  };
  for (const auto& c : cases) {
    std::string row = StatusRow(c.fields, c.width);
    EXPECT_EQ(row, c.row) << c.name;
    EXPECT_EQ(int(row.size()), c.width) << c.name;
  }
}
