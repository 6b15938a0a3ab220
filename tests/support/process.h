// Runs a program as a real process and collects what it wrote.
#pragma once

#include <string>
#include <vector>

struct ProcessResult {
  std::string output;  // standard output (and, on a terminal, all it showed)
  int exitCode = -1;   // -1 when it did not end normally
};

// Standard output to a pipe; standard input from `input` (empty: nothing),
// standard error to `errorOutput` when given.
ProcessResult RunCaptured(const std::vector<std::string>& argv, const std::string& input = "",
                          std::string* errorOutput = nullptr);
// Standard input, output and error on a fresh pseudo-terminal.
ProcessResult RunOnTerminal(const std::vector<std::string>& argv);
