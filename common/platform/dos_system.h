// What DOS kept in the program segment prefix and the country settings,
// read from the host.
#pragma once

#include <string>
#include <vector>

// The running program's file as a DOS name ("C:\usr\bin\notes.exe"), letter
// case kept; empty when the host does not say.
std::string HostProgramFile();

// The running program's file name as the host spells it, without its
// directory: the name a message can give whole.
std::string HostProgramName();

// The program's arguments after its name, as the host passed them.
std::vector<std::string> HostProgramArguments();

// A terminal the programs can draw on: TERM=dumb counts as none.
bool StdoutIsTerminal();

// The country's short date for a calendar date: the order and separator of
// the locale's (LC_TIME), two digits for each field, the year's too.
std::string HostShortDate(int year, int month, int day);

// The local date and time now.
void HostNow(int& year, int& month, int& day, int& hour, int& minute, int& second);

// SOURCE_DATE_EPOCH, the time the reproducible-builds convention stamps
// on a build instead of the clock's or a file's, as a UTC date and time.
enum class SourceDate { Unset, Set, Malformed };
SourceDate HostSourceDate(int& year, int& month, int& day, int& hour, int& minute, int& second);

// Memory figures that mean something on Linux, in bytes: free space inside
// the heap the program already holds, memory the system can still give
// (MemAvailable), and stack left below the stack limit.
void HostMemoryFigures(long long& heapFree, long long& available, long long& stackFree);

// Runs the user's command interpreter (COMSPEC, else SHELL, else /bin/sh)
// on the terminal until it ends; its exit code, -1 when it did not start.
int RunCommandInterpreter();
