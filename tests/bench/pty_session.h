// A program on a fresh pseudo-terminal, run as a user runs it: keys are
// written to the terminal and what it sends back is read until it is quiet.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

struct PtySession {
  pid_t pid = -1;
  int master = -1;
  int rows = 25;
};

// One environment for every program the benchmark starts, so that neither
// a user's pager options, colour settings nor locale tilt a comparison.
void UseBenchEnvironment();

// `columns` by `rows`; argv[0] is looked up on PATH.
PtySession StartOnPty(const std::vector<std::string>& argv, int rows, int columns);
// False when the program has gone.
bool SendKeys(const PtySession& s, const std::string& keys);
struct Burst {
  size_t bytes = 0;
  std::chrono::steady_clock::time_point last;  // when its last byte came
};
// What is sent until 250 ms pass without a byte, waiting at most `firstMs`
// for the first; it is appended to `log` when given.
Burst ReadBurst(const PtySession& s, int firstMs, std::string* log = nullptr);
// Quits with the program's own key, and ends what does not go.
void StopSession(PtySession& s, const std::string& quitKey);
