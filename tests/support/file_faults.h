// Real file errors in a real process: strace makes one chosen read or
// write call of the program fail.
#pragma once

#include <string>
#include <vector>

#include "support/process.h"

bool StraceInstalled();

// A read or write call of a run, by the file it used.
struct FileCall {
  std::string path;  // as the program opened it; empty for standard input and output
  int opening = 0;   // 1 for calls after the path's first opening, and so on
  int nth = 0;       // 1 for the first such call after that opening
};

// The `syscall` ("read" or "write") calls of a clean run, in order; the run
// itself goes to `run`.
std::vector<FileCall> TraceCalls(const std::vector<std::string>& argv, const std::string& syscall,
                                 ProcessResult* run = nullptr);

// The number (from 1) among all the calls of the nth call on the file
// whose path ends in `pathEnd`, counted from its opening number `opening`
// among the openings that used it (-1: the last); nth -1 is the last call.
// 0 when there is none.
int CallNumber(const std::vector<FileCall>& calls, const std::string& pathEnd, int opening, int nth);

// The run again, with call number `call` of `syscall` failing with the
// errno named (EIO, ENOSPC).
ProcessResult RunWithFailingCall(const std::vector<std::string>& argv, const std::string& syscall, int call,
                                 const std::string& error, std::string* errors);
