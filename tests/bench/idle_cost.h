// What a pager costs the processor while it waits for a key: how often the
// scheduler runs it and for how long, over 5 s after its first frame.
#pragma once

#include <string>
#include <vector>

struct IdleCost {
  double wakeUps = -1, milliseconds = -1;
};

IdleCost IdleCostOf(const std::vector<std::string>& argv, const std::string& quitKey);
