// Code strings: printer control bytes written as text. "\nnn" is a byte
// by its decimal value, "&H" starts pairs of hexadecimal digits, NULL,
// NONE, (NULL) and (NONE) stand for nothing; everything else is itself.
#pragma once

#include <string>

std::string DecodeCodeString(const std::string& code);

// The table of all 256 codes with their decimal and hexadecimal forms, in
// three screenfuls; ends the program with exit code 255.
[[noreturn]] void HexTable(bool mono, std::string& emblemText);
