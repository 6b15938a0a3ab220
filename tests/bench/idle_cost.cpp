/*
 * Measures what a program costs the processor while idle on a 25 by 80 pseudo-terminal. Once a
 * first frame arrives within 30 s, it sums the scheduler counters of all the program's threads,
 * then keeps draining output for 5 s. It sums the counters again and reports the difference as
 * wake-ups and milliseconds. If no frame comes, the -1 defaults of IdleCost are returned.
 */
#include "bench/idle_cost.h"

#include <filesystem>
#include <fstream>

#include "bench/pty_session.h"

namespace {

struct SchedStat {
  double nanoseconds = 0, timeSlices = 0;
};

// Summed over the program's threads: time on a processor, and the number
// of times it was put on one.
SchedStat Read(pid_t pid) {
  SchedStat sum;
  std::error_code error;
  // If the task directory cannot be listed, the error code is set and the loop does nothing,
  // giving zeros. A thread whose schedstat cannot be parsed is skipped.
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::ifstream in(task.path() / "schedstat");
    double onCpu = 0, waiting = 0, slices = 0;
    if (in >> onCpu >> waiting >> slices) {
      sum.nanoseconds += onCpu;
      sum.timeSlices += slices;
    }
  }
  return sum;
}

}  // namespace

IdleCost IdleCostOf(const std::vector<std::string>& argv, const std::string& quitKey) {
  PtySession s = StartOnPty(argv, 25, 80);
  IdleCost cost;
  if (ReadBurst(s, 30000).bytes) {
    SchedStat before = Read(s.pid);
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
         std::chrono::steady_clock::now() < end;) {
      ReadBurst(s, 100);
    }
    SchedStat after = Read(s.pid);
    cost = {after.timeSlices - before.timeSlices, (after.nanoseconds - before.nanoseconds) / 1e6};
  }
  StopSession(s, quitKey);
  return cost;
}
