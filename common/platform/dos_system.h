// What DOS kept in the program segment prefix and the country settings,
// read from the host.
#pragma once

#include <string>
#include <vector>

// The running program's file as a DOS name ("C:\usr\bin\notes.exe"), letter
// case kept; empty when the host does not say.
std::string HostProgramFile();

// The program's arguments after its name, as the host passed them.
std::vector<std::string> HostProgramArguments();

bool StdoutIsTerminal();

// The locale's short date (LC_TIME, "%x") for a calendar date.
std::string HostShortDate(int year, int month, int day);

// The local date and time now.
void HostNow(int& year, int& month, int& day, int& hour, int& minute, int& second);
