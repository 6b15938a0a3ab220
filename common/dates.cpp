/*
 * Converts dates to and from serial days counted from 30 December 1899, by way of day counts from
 * 1970, and formats short dates and times. FixDate clamps bad input before converting, and
 * SerialToDate is its exact inverse for the dates it produces.
 */
#include "dates.h"

#include <algorithm>
#include <cstdlib>

#include "platform/dos_system.h"

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date (month 1-12).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // Years are counted from March, so the leap day falls at the end of the counted year.
  y -= m <= 2;
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// Computed once at start-up; subtracting it turns a day count from 1970 into a serial day.
const int64_t SerialEpoch = DaysFromCivil(1899, 12, 30);

int ClampYear(int year) {
  if (year < 1753) {
    // Two-digit years: 95 gives 1995 and 7 gives 2007; 150 gives 1850 and -5 gives 1795.
    if (year >= 90 && year <= 99) return 1900 + year;
    if (year >= 0 && year <= 20) return 2000 + year;
    return 1800 + year % 100;  // the remainder keeps the year's sign
  }
  // A year past 2077 keeps its last two digits in the 1900s: 2099 gives 1999.
  if (year > 2077) return 1900 + year % 100;
  return year;
}

int Clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

}  // namespace

int32_t FixDate(int year, int month, int day) {
  int y = ClampYear(year);
  int m = Clamp(month, 1, 12);
  int d = Clamp(day, 1, 31);
  // The day is added to the month's first, so overflow carries over: 31 February 2001 gives the
  // serial day of 3 March 2001.
  return int32_t(DaysFromCivil(y, m, 1) - SerialEpoch + d - 1);
}

void SerialToDate(int32_t serial, int& year, int& month, int& day) {
  int64_t z = serial + SerialEpoch + 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  day = int(doy - (153 * mp + 2) / 5 + 1);
  month = int(mp < 10 ? mp + 3 : mp - 9);
  year = int(yoe + era * 400 + (month <= 2));
}

std::string PadShortDate(std::string text, char separator) {
  // "3/5/1" becomes "03/5/1", then "03/05/1", then (at length 7) "03/05/01".
  if (text.find(separator) != 2) text.insert(0, "0");
  if (text.find(separator, 3) != 5) text.insert(3, "0");
  if (text.size() == 7) text.insert(6, "0");
  return text;
}

std::string FormatShortDate(int32_t serial) {
  int year = 0, month = 0, day = 0;
  SerialToDate(serial, year, month, day);
  std::string text = HostShortDate(year, month, day);
  // Kept for the program's life: the first non-digit among the first four characters, or '/' if
  // there is none.
  static char separator = '\0';
  if (separator == '\0') {
    separator = '/';
    for (size_t i = 0; i < text.size() && i < 4; ++i) {
      if (text[i] < '0' || text[i] > '9') {
        separator = text[i];
        break;
      }
    }
  }
  return PadShortDate(text, separator);
}

void TimeText(int hour, int minute, int second, std::string& templ) {
  std::string full;
  for (int value : {hour, minute, second}) {
    // Only the last two digits show, and signs are dropped: -1 gives "01" and 123 gives "23".
    int v = value % 256;
    if (!full.empty()) full += ':';
    full += char('0' + std::abs(v / 10) % 10);
    full += char('0' + std::abs(v % 10));
  }
  // A shorter template takes just the start: "hh:mm" becomes "12:34".
  templ.replace(0, std::min(templ.size(), full.size()), full.substr(0, templ.size()));
}
