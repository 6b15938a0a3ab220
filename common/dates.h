// Dates for the builder's stamp. A date value is a serial day number:
// 0 is 30 December 1899, 1 is the day after.
#pragma once

#include <cstdint>
#include <string>

// Clamps a year, month and day the way a DOS date can be off, then gives its
// serial day; days past the month's end carry into the next month.
int32_t FixDate(int year, int month, int day);
void SerialToDate(int32_t serial, int& year, int& month, int& day);

// The country's short date with two-digit month and day fields: 3/5/1
// becomes 03/05/01. The separator is learnt on the first call.
std::string FormatShortDate(int32_t serial);
// The same padding applied to a short-date text with a known separator.
std::string PadShortDate(std::string text, char separator);

// Writes "hh:mm:ss" over the template, no further than its length.
void TimeText(int hour, int minute, int second, std::string& templ);
