/*
 * Builds strace command lines around a test program's argv to trace or tamper with its system
 * calls. A clean traced run yields log lines; TraceCalls turns the openat, close and chosen-call
 * lines into per-file records, and CallNumber and FirstCallHolding turn those into the call
 * ordinal that strace's when= counter uses. The RunWith functions then rerun the program with that
 * one call failed, changed or signalled. The file-scope Refused string, set by a RefusedCall for
 * its lifetime, is added to every traced run and made to fail with ENOSYS. FileSizeLimit lowers
 * this process's file size limit, which the programs it forks inherit.
 */
#include "support/file_faults.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <unistd.h>

namespace {

// Both the traced runs and StraceInstalled use this fixed path; the program is started with execv,
// so no PATH search happens.
const char* const Strace = "/usr/bin/strace";

bool Holds(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

// Set and cleared only by RefusedCall, so overlapping RefusedCall objects share this one slot and
// the first one destroyed clears it.
std::string Refused;  // a system call every traced run is refused, or ""

// The trace set for `calls`, with the refused call, and its refusal.
std::vector<std::string> Tracing(const std::string& calls) {
  if (Refused.empty()) return {"-e", "trace=" + calls};
  // Example: calls "openat,close,read" with Refused "copy_file_range" gives -e
  // trace=openat,close,read,copy_file_range -e inject=copy_file_range:error=ENOSYS.
  return {"-e", "trace=" + calls + "," + Refused, "-e", "inject=" + Refused + ":error=ENOSYS"};
}

// strace with its log; the leak checker of a sanitized build cannot work
// under ptrace, so the traced program runs without it.
std::vector<std::string> StraceTo(const std::string& log) {
  // -qq drops strace's own attach and exit messages and -o sends the trace to a file, so the
  // program's captured standard error holds only its own output; -E sets the variable in the
  // traced program's environment.
  return {Strace, "-qq", "-o", log, "-E", "ASAN_OPTIONS=detect_leaks=0"};
}

// One log name per test process id, so test processes running at once never share a log.
std::string LogName() { return "/tmp/vird-calls-" + std::to_string(getpid()) + ".log"; }

// The traced lines of a clean run.
std::vector<std::string> Trace(const std::vector<std::string>& argv, const std::string& calls,
                               ProcessResult* run) {
  std::vector<std::string> traced = StraceTo(LogName());
  for (const std::string& word : Tracing(calls)) traced.push_back(word);
  // The program's argv goes last, because strace takes the first word after its options as the
  // command to run.
  traced.insert(traced.end(), argv.begin(), argv.end());
  ProcessResult result = RunCaptured(traced);
  if (run) *run = result;
  std::vector<std::string> lines;
  std::ifstream in(LogName());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Removed once read, so no log is left behind in /tmp.
  unlink(LogName().c_str());
  return lines;
}

// when=N tampers only with the Nth call of `syscall`, counted from 1 among that syscall's calls
// alone, which is why every call number here counts only calls of one syscall; the trace itself
// goes to /dev/null because only the effect matters.
std::vector<std::string> Injected(const std::vector<std::string>& argv, const std::string& syscall,
                                  const std::string& what, int call) {
  std::vector<std::string> traced = StraceTo("/dev/null");
  traced.push_back("-e");
  traced.push_back("inject=" + syscall + ":" + what + ":when=" + std::to_string(call));
  for (const std::string& word : Tracing(syscall)) traced.push_back(word);
  traced.insert(traced.end(), argv.begin(), argv.end());
  return traced;
}

}  // namespace

bool StraceInstalled() { return access(Strace, X_OK) == 0; }

std::vector<FileCall> TraceCalls(const std::vector<std::string>& argv, const std::string& syscall,
                                 ProcessResult* run) {
  // A failed openat returns -1, which does not match the digits after "= ", so it records no
  // descriptor; these patterns do not depend on `syscall`, so they are built once.
  static const std::regex openat(R"re(^openat\([^"]*"([^"]*)".*\) = (\d+))re"), close(R"(^close\((\d+)\))");
  // For "read" this matches a line such as read(3, ..., capturing descriptor 3.
  const std::regex call("^" + syscall + R"(\((\d+),)");
  std::map<std::string, std::string> open;  // path by descriptor
  std::map<std::string, int> openings, calls;
  std::vector<FileCall> found;
  for (const std::string& line : Trace(argv, "openat,close," + syscall, run)) {
    std::smatch m;
    if (std::regex_search(line, m, openat)) {
      // Opening a path again raises its opening number and restarts its call count, so the first
      // call after a second openat is opening 2, nth 1.
      open[m[2]] = m[1];
      ++openings[m[1]];
      calls[m[1]] = 0;
    } else if (std::regex_search(line, m, call)) {
      // A descriptor that no traced openat gave, such as 0 or 1, yields an empty path with opening
      // and nth 0.
      std::string path = open.count(m[1]) ? open[m[1]] : "";
      found.push_back({path, path.empty() ? 0 : openings[path], path.empty() ? 0 : ++calls[path]});
    } else if (std::regex_search(line, m, close)) {
      // Forgetting the descriptor lets a later openat that reuses its number map to the new path.
      open.erase(m[1]);
    }
  }
  // Only calls of `syscall` are pushed, so a record's index plus one is its when= number.
  return found;
}

// Example: doc.txt calls with openings 1,1,2 and nth 1,2,1 give used {1,2}; opening -1 becomes 2,
// and nth 1 returns 3, as does nth -1.
int CallNumber(const std::vector<FileCall>& calls, const std::string& pathPart, int opening, int nth) {
  std::vector<int> used;  // the openings that made such calls, in order
  for (const auto& c : calls) {
    // Only consecutive repeats are dropped, so openings whose calls interleave appear more than
    // once, and different paths holding `pathPart` share one list.
    if (Holds(c.path, pathPart) && (used.empty() || used.back() != c.opening)) used.push_back(c.opening);
  }
  if (opening < 0) opening = int(used.size());
  if (opening < 1 || opening > int(used.size())) return 0;
  int last = 0;
  for (size_t i = 0; i < calls.size(); ++i) {
    const FileCall& c = calls[i];
    if (!Holds(c.path, pathPart) || c.opening != used[size_t(opening - 1)]) continue;
    if (c.nth == nth) return int(i) + 1;
    last = int(i) + 1;
  }
  // nth -1 asks for the last call of that opening; any other nth that was not found gives 0.
  return nth < 0 ? last : 0;
}

int FirstCallHolding(const std::vector<std::string>& argv, const std::string& syscall, const std::string& text) {
  // Only `syscall` and any refused call are traced, so the lines counted below line up with when=
  // numbering.
  std::vector<std::string> lines = Trace(argv, syscall, nullptr);
  int n = 0;
  for (const std::string& line : lines) {
    // A prefix test; the refused call's lines and strace's signal and exit lines fail it and are
    // not counted.
    if (line.rfind(syscall + "(", 0) != 0) continue;  // signals and exits
    ++n;
    if (Holds(line, text)) return n;
  }
  return 0;
}

ProcessResult RunWithFailingCall(const std::vector<std::string>& argv, const std::string& syscall, int call,
                                 const std::string& error, std::string* errors) {
  // Example: "write", call 3, "ENOSPC" gives inject=write:error=ENOSPC:when=3; the program's
  // standard error lands in `errors`.
  return RunCaptured(Injected(argv, syscall, "error=" + error, call), "", errors);
}

ProcessResult RunWithChangedCall(const std::vector<std::string>& argv, const std::string& syscall, int call,
                                 const std::string& what) {
  return RunCaptured(Injected(argv, syscall, what, call));
}

ProcessResult RunWithSignalAtCall(const std::vector<std::string>& argv, const std::string& syscall, int call,
                                  const std::string& signal) {
  // Not the shell's last command, so it waits instead of making way for it.
  std::vector<std::string> shell{"/bin/sh", "-c", "\"$@\"; exit $?", "sh"};
  // "sh" fills $0, so the strace words become $1 onward and "$@" runs them unchanged.
  std::vector<std::string> traced = Injected(argv, syscall, "signal=" + signal, call);
  shell.insert(shell.end(), traced.begin(), traced.end());
  return RunCaptured(shell);
}

std::set<std::string> FilesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// Counts newline bytes, so a final line without one is not counted: "a\nb" gives 1.
size_t Lines(const std::string& text) { return size_t(std::count(text.begin(), text.end(), '\n')); }

RefusedCall::RefusedCall(const std::string& syscall) { Refused = syscall; }

RefusedCall::~RefusedCall() { Refused.clear(); }

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
  getrlimit(RLIMIT_FSIZE, &saved_);
  rlimit limit = saved_;
  limit.rlim_cur = bytes;
  // Only the soft limit changes; the hard limit stays as it was, so the destructor may raise the
  // soft limit back.
  setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }
