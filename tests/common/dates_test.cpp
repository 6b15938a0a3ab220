/*
 * Checks the date helpers: FixDate turns a possibly out-of-range year, month and day into a serial
 * day count that SerialToDate reads back, PadShortDate and FormatShortDate build short date text,
 * HostShortDate follows the locale in LC_ALL, and TimeText fills a template with time digits.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

#include "dates.h"
#include "platform/dos_system.h"

namespace {

struct Ymd {
  int year, month, day;
  bool operator==(const Ymd&) const = default;
};

// Goes through the serial count, so each expectation shows the date FixDate settled on.
Ymd Fixed(int year, int month, int day) {
  Ymd out{};
  SerialToDate(FixDate(year, month, day), out.year, out.month, out.day);
  return out;
}

}  // namespace

// A month outside 1 to 12 and a day below 1 or above 31 are clamped, while a day past the month's
// end carries over, so 1995-02-30 becomes 1995-03-02. Years 0-20 mean 2000-2020, 21-89 mean
// 1821-1889 and 90-99 mean the 1990s; 1752 and 2078 move a century into 1753-2077.
TEST(FixDate, ClampsAndCarries) {
  struct Case {
    int year, month, day;
    Ymd expected;
  } cases[] = {
      {2078, 13, 0, {1978, 12, 1}}, {95, 2, 30, {1995, 3, 2}},   {2001, 4, 31, {2001, 5, 1}},
      {0, 1, 1, {2000, 1, 1}},      {20, 6, 15, {2020, 6, 15}},  {90, 1, 1, {1990, 1, 1}},
      {21, 1, 1, {1821, 1, 1}},     {89, 1, 1, {1889, 1, 1}},    {1752, 1, 1, {1852, 1, 1}},
      {-5, 1, 1, {1795, 1, 1}},     {1753, 1, 1, {1753, 1, 1}},  {2077, 12, 31, {2077, 12, 31}},
      {2000, 2, 30, {2000, 3, 1}},  {1900, 2, 29, {1900, 3, 1}}, {2024, -3, 99, {2024, 1, 31}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Fixed(c.year, c.month, c.day), c.expected) << c.year << "-" << c.month << "-" << c.day;
  }
}

// Day 0 is 1899-12-30, so 1900-01-01 is day 2.
TEST(FixDate, CountsDaysFromTheClassicEpoch) {
  EXPECT_EQ(FixDate(1899, 12, 30), 0);
  EXPECT_EQ(FixDate(1900, 1, 1), 2);
  EXPECT_EQ(FixDate(2000, 1, 1), 36526);
}

// A one-digit month, day or year gets a leading zero, as "3/5/1" gives "03/05/01"; a four-digit
// year stays whole.
TEST(FormatShortDate, PadsMonthDayAndYear) {
  struct Case {
    std::string in;
    char sep;
    std::string out;
  } cases[] = {{"3/5/1", '/', "03/05/01"},     {"12/25/99", '/', "12/25/99"},
               {"3/5/2001", '/', "03/05/2001"}, {"12/5/99", '/', "12/05/99"},
               {"1.2.03", '.', "01.02.03"},     {"25.12.1999", '.', "25.12.1999"}};
  for (const auto& c : cases) EXPECT_EQ(PadShortDate(c.in, c.sep), c.out) << c.in;
}

TEST(FormatShortDate, UsesTheLocaleShortForm) {
  setenv("LC_ALL", "C", 1);
  EXPECT_EQ(FormatShortDate(FixDate(2001, 3, 5)), "03/05/01");
  EXPECT_EQ(FormatShortDate(FixDate(1999, 12, 25)), "12/25/99");
  unsetenv("LC_ALL");
}

// The country's short date always has a two-digit year, so the 14-place
// date stamp holds it whole. A locale that is not installed is skipped.
TEST(HostShortDate, TakesTheLocaleOrderWithATwoDigitYear) {
  struct Case {
    const char* locale;
    std::string date;
  } cases[] = {{"C", "03/10/01"}, {"POSIX", "03/10/01"}, {"en_US.UTF-8", "03/10/01"},
               {"de_DE.UTF-8", "10.03.01"}, {"en_GB.UTF-8", "10/03/01"}, {"sv_SE.UTF-8", "01-03-10"}};
  for (const auto& c : cases) {
    // A locale newlocale cannot load is skipped; the probe is freed at once, since only LC_ALL is
    // used by the call.
    locale_t probe = newlocale(LC_TIME_MASK, c.locale, locale_t(0));
    if (!probe) continue;
    freelocale(probe);
    setenv("LC_ALL", c.locale, 1);
    EXPECT_EQ(HostShortDate(2001, 3, 10), c.date) << c.locale;
    // In every order the result is eight characters, the year in two digits.
    EXPECT_EQ(HostShortDate(1999, 12, 25).size(), 8u) << c.locale;
  }
  unsetenv("LC_ALL");
}

// Only the template's leading "x" places are overwritten, two digits each for hour, minute and
// second, and the rest is kept; an hour of 263 shows as "07", so only its low byte counts.
TEST(TimeText, FillsTheTemplateOnly) {
  struct Case {
    int h, m, s;
    std::string templ, out;
  } cases[] = {{14, 7, 31, "xx:xx", "14:07"},
               {9, 5, 3, "xx:xx:xx", "09:05:03"},
               {1, 2, 3, "xx:xx:xx and more", "01:02:03 and more"},
               {23, 59, 59, "x", "2"},
               {256 + 7, 0, 0, "xx", "07"}};
  for (const auto& c : cases) {
    std::string t = c.templ;
    TimeText(c.h, c.m, c.s, t);
    EXPECT_EQ(t, c.out) << c.templ;
  }
}
