/*
 * Traces a program's openat, read and close calls with strace to list each read by file, opening
 * and order, finds the overall number of a chosen read, and reruns the program with that read
 * failing with EIO. A read's index in TraceReads' list plus one is the count strace's when= uses,
 * since only read calls are listed.
 */
#include "support/read_faults.h"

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

std::vector<ReadCall> TraceReads(const std::vector<std::string>& argv, ProcessResult* run) {
  // Named by process id, so test processes running at once never share a log.
  std::string log = "/tmp/vird-reads-" + std::to_string(getpid()) + ".log";
  std::vector<std::string> traced{Strace, "-qq", "-e", "trace=openat,read,close", "-o", log};
  traced.insert(traced.end(), argv.begin(), argv.end());
  ProcessResult result = RunCaptured(traced);
  if (run) *run = result;
  // A failed openat returns -1 and does not match, so it maps no descriptor.
  static const std::regex openat(R"re(^openat\([^"]*"([^"]*)".*\) = (\d+))re"), read(R"(^read\((\d+),)"),
      close(R"(^close\((\d+)\))");
  std::map<std::string, int> openings, reads;
  std::map<std::string, std::string> open;  // path by descriptor
  std::vector<ReadCall> calls;
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_search(line, m, openat)) {
      open[m[2]] = m[1];
      ++openings[m[1]];
      // Each opening restarts the file's read count from 1.
      reads[m[1]] = 0;
    } else if (std::regex_search(line, m, read)) {
      // Descriptors no traced openat gave, such as standard input, get an empty path and zeros.
      std::string path = open.count(m[1]) ? open[m[1]] : "";
      calls.push_back({path, path.empty() ? 0 : openings[path], path.empty() ? 0 : ++reads[path]});
    } else if (std::regex_search(line, m, close)) {
      open.erase(m[1]);
    }
  }
  unlink(log.c_str());
  return calls;
}

int ReadCallNumber(const std::vector<ReadCall>& calls, const std::string& pathEnd, int opening, int nth) {
  std::vector<int> reading;  // the openings that read, in order
  for (const auto& c : calls) {
    // Only consecutive repeats are dropped, so openings whose reads interleave appear more than
    // once.
    if (EndsWith(c.path, pathEnd) && (reading.empty() || reading.back() != c.opening)) reading.push_back(c.opening);
  }
  if (opening < 0) opening = int(reading.size());
  if (opening < 1 || opening > int(reading.size())) return 0;
  for (size_t i = 0; i < calls.size(); ++i) {
    const ReadCall& c = calls[i];
    // Only an exact nth matches; there is no form for the last read.
    if (EndsWith(c.path, pathEnd) && c.opening == reading[size_t(opening - 1)] && c.nth == nth) return int(i) + 1;
  }
  return 0;
}

ProcessResult RunWithFailingRead(const std::vector<std::string>& argv, int call, std::string* errors) {
  std::vector<std::string> traced{Strace, "-qq", "-o", "/dev/null", "-e", "trace=read",
                                  "-e", "inject=read:error=EIO:when=" + std::to_string(call)};
  traced.insert(traced.end(), argv.begin(), argv.end());
  return RunCaptured(traced, "", errors);
}
