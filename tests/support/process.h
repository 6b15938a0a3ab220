// Runs a program as a real process and collects what it wrote.
#pragma once

#include <string>
#include <vector>

struct ProcessResult {
  std::string output;  // standard output (and, on a terminal, all it showed)
  int exitCode = -1;   // -1 when it did not end normally
};

// Programs started by the test support keep their state (the viewer's
// reading places) in a directory of this test process, removed when it
// ends, and never in the user's home: XDG_STATE_HOME names it from the
// first start on, unless the test has set a value of its own.
void UsePrivateStateHome();

// Standard output to a pipe; standard input from `input` (empty: nothing),
// standard error to `errorOutput` when given.
ProcessResult RunCaptured(const std::vector<std::string>& argv, const std::string& input = "",
                          std::string* errorOutput = nullptr);
// Standard input, output and error on a fresh pseudo-terminal.
ProcessResult RunOnTerminal(const std::vector<std::string>& argv);
