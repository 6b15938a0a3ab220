// Programs run as a shell runs a command line: a pipeline of processes,
// the first reading nothing, the last writing to a file, timed from the
// first start to the last end.
#pragma once

#include <string>
#include <vector>

using CommandLine = std::vector<std::string>;

// Seconds, or -1 (with a line on standard error) when a stage cannot start
// or ends with an exit code above `worstExit` (grep ends with 1 when
// nothing matched).
double TimedPipeline(const std::vector<CommandLine>& stages, const std::string& output, int worstExit = 0);
