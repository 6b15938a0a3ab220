// Character-level string routines. Strings are byte strings in the PC
// character set; positions count from 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The one upper-casing rule: a-z, and for 128-255 the code page 850 pairs
// (with ÿ, ª, º becoming Y, A, O).
unsigned char UpperChar(unsigned char c);
std::string UpperCase(std::string text);
// A file name upper-cased so that it still names its file: UTF-8 stays
// UTF-8 with its letters upper-cased; any other name is in the PC character
// set, and its letters become the code page 437 capitals where there are any.
std::string UpperCaseName(const std::string& name);
// UTF-8 text in the PC character set, a "?" for a character it lacks; text
// that is not UTF-8 is taken to be in that set already.
std::string PcText(const std::string& text);

// Letters upper-cased in place, keeping the length: UpperCaseBytes by the
// code page 850 rule above, for text in the PC character set;
// UpperCaseUtf8 by the Latin, Greek and Cyrillic pairs of UpperLetter, for
// well-formed UTF-8 (each of those pairs keeps its UTF-8 length).
void UpperCaseBytes(char* text, size_t size);
// a-z only, other bytes kept.
void UpperCaseAscii(char* text, size_t size);
void UpperCaseUtf8(char* text, size_t size);
// Text upper-cased by the rule of its encoding: UTF-8 by UpperLetter, any
// other text by UpperCase.
std::string UpperCaseText(const std::string& text);

// Without blanks (and tabs) at either end.
std::string TrimBlanks(const std::string& text);

void ReverseString(std::string& text);
// Both keep the length: the text shifts, a blank fills in or the last is lost.
void DeleteCharAt(std::string& text, int position);
void InsertBlankAt(std::string& text, int position);
// Decimal, "-" before a negative number, nothing before a positive one.
std::string IntToText(int16_t value);
// A number as the console prints it: a blank or "-", the digits, a blank.
std::string ConsoleNumber(int64_t value);
// The numeric value at the start of a text, as BASIC's VAL reads it:
// blanks skipped, a sign, digits and a decimal part; 0 when there is none.
double ValueOf(const std::string& text);
