#include "support/file_faults.h"

#include <fstream>
#include <map>
#include <regex>
#include <unistd.h>

namespace {

const char* const Strace = "/usr/bin/strace";

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

bool StraceInstalled() { return access(Strace, X_OK) == 0; }

std::vector<FileCall> TraceCalls(const std::vector<std::string>& argv, const std::string& syscall,
                                 ProcessResult* run) {
  std::string log = "/tmp/vird-calls-" + std::to_string(getpid()) + ".log";
  std::vector<std::string> traced{Strace, "-qq", "-e", "trace=openat,close," + syscall, "-o", log};
  traced.insert(traced.end(), argv.begin(), argv.end());
  ProcessResult result = RunCaptured(traced);
  if (run) *run = result;
  static const std::regex openat(R"re(^openat\([^"]*"([^"]*)".*\) = (\d+))re"), close(R"(^close\((\d+)\))");
  const std::regex call("^" + syscall + R"(\((\d+),)");
  std::map<std::string, std::string> open;  // path by descriptor
  std::map<std::string, int> openings, calls;
  std::vector<FileCall> found;
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_search(line, m, openat)) {
      open[m[2]] = m[1];
      ++openings[m[1]];
      calls[m[1]] = 0;
    } else if (std::regex_search(line, m, call)) {
      std::string path = open.count(m[1]) ? open[m[1]] : "";
      found.push_back({path, path.empty() ? 0 : openings[path], path.empty() ? 0 : ++calls[path]});
    } else if (std::regex_search(line, m, close)) {
      open.erase(m[1]);
    }
  }
  unlink(log.c_str());
  return found;
}

int CallNumber(const std::vector<FileCall>& calls, const std::string& pathEnd, int opening, int nth) {
  std::vector<int> used;  // the openings that made such calls, in order
  for (const auto& c : calls) {
    if (EndsWith(c.path, pathEnd) && (used.empty() || used.back() != c.opening)) used.push_back(c.opening);
  }
  if (opening < 0) opening = int(used.size());
  if (opening < 1 || opening > int(used.size())) return 0;
  int last = 0;
  for (size_t i = 0; i < calls.size(); ++i) {
    const FileCall& c = calls[i];
    if (!EndsWith(c.path, pathEnd) || c.opening != used[size_t(opening - 1)]) continue;
    if (c.nth == nth) return int(i) + 1;
    last = int(i) + 1;
  }
  return nth < 0 ? last : 0;
}

ProcessResult RunWithFailingCall(const std::vector<std::string>& argv, const std::string& syscall, int call,
                                 const std::string& error, std::string* errors) {
  std::vector<std::string> traced{Strace, "-qq", "-o", "/dev/null", "-e", "trace=" + syscall,
                                  "-e", "inject=" + syscall + ":error=" + error + ":when=" + std::to_string(call)};
  traced.insert(traced.end(), argv.begin(), argv.end());
  return RunCaptured(traced, "", errors);
}
