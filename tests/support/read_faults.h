// Real read errors in a real process: strace makes one chosen read call of
// the program fail with EIO.
#pragma once

#include <string>
#include <vector>

#include "support/process.h"

bool StraceInstalled();

// A read call of a run, by the file it read.
struct ReadCall {
  std::string path;  // as the program opened it; empty for standard input and the like
  int opening = 0;   // 1 for reads after the path's first opening, and so on
  int nth = 0;       // 1 for the first read after that opening
};

// The read calls of a clean run, in order; the run itself goes to `run`.
std::vector<ReadCall> TraceReads(const std::vector<std::string>& argv, ProcessResult* run = nullptr);

// The number (from 1) among all read calls of the nth read of the file
// whose path ends in `pathEnd`, counted from its opening number `opening`
// among the openings that read it (-1: the last); 0 when there is none.
int ReadCallNumber(const std::vector<ReadCall>& calls, const std::string& pathEnd, int opening, int nth);

// The run again, with read call number `call` failing.
ProcessResult RunWithFailingRead(const std::vector<std::string>& argv, int call, std::string* errors);
