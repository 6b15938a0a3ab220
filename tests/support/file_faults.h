// Real file errors in a real process: strace makes one chosen read or
// write call of the program fail.
#pragma once

#include <set>
#include <sys/resource.h>
#include <string>
#include <vector>

#include "support/process.h"

bool StraceInstalled();

// A read or write call of a run, by the file it used.
struct FileCall {
  std::string path;  // as the program opened it; empty for standard input and output
  int opening = 0;   // 1 for calls after the path's first opening, and so on
  int nth = 0;       // 1 for the first such call after that opening
};

// The `syscall` ("read" or "write") calls of a clean run, in order; the run
// itself goes to `run`.
std::vector<FileCall> TraceCalls(const std::vector<std::string>& argv, const std::string& syscall,
                                 ProcessResult* run = nullptr);

// The number (from 1) among all the calls of the nth call on the file
// whose path holds `pathPart` (a temporary's name has a random end),
// counted from its opening number `opening` among the openings that used
// it (-1: the last); nth -1 is the last call. 0 when there is none.
int CallNumber(const std::vector<FileCall>& calls, const std::string& pathPart, int opening, int nth);

// The number (from 1) among a clean run's `syscall` calls of the first
// whose traced line holds `text` (a path, say); 0 when none does.
int FirstCallHolding(const std::vector<std::string>& argv, const std::string& syscall, const std::string& text);

// The run again, with call number `call` of `syscall` failing with the
// errno named (EIO, ENOSPC).
ProcessResult RunWithFailingCall(const std::vector<std::string>& argv, const std::string& syscall, int call,
                                 const std::string& error, std::string* errors);

// The run again, with call number `call` of `syscall` changed as strace's
// injection `what` says: "retval=0" (a read meets the end of its file),
// "poke_exit=@arg2=6869" (the bytes a read gave begin "hi" instead).
ProcessResult RunWithChangedCall(const std::vector<std::string>& argv, const std::string& syscall, int call,
                                 const std::string& what);

// The run again, with the signal named (SIGTERM) sent to the program as it
// makes call number `call` of `syscall`. It runs under a shell, so a death
// by the signal shows as the exit code 128 + its number.
ProcessResult RunWithSignalAtCall(const std::vector<std::string>& argv, const std::string& syscall, int call,
                                  const std::string& signal);

// What a run leaves: the names in a folder, the lines of a text.
std::set<std::string> FilesIn(const std::string& folder);
size_t Lines(const std::string& text);

// While this lives, the traced runs above find the host without
// `syscall`, as an older kernel or another file system would be:
// copy_file_range, so that copies go by reads and writes.
class RefusedCall {
 public:
  explicit RefusedCall(const std::string& syscall);
  ~RefusedCall();
  RefusedCall(const RefusedCall&) = delete;
  RefusedCall& operator=(const RefusedCall&) = delete;
};

// In this process, a write past `bytes` of a file fails for real, as on a
// full disk, for as long as this lives.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
};
