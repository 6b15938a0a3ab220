/*
 * Keeps per-user state files under a directory taken from XDG_STATE_HOME or HOME. A read takes a
 * whole regular file up to a limit, or gives empty. A write goes to a temporary in the same
 * directory, is synced, and is then renamed over the target; the temporary is given to
 * DosDeleteOnSignal while it exists.
 */
#include "state_file.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dos_files.h"

namespace {

std::string AbsoluteVariable(const char* name) {
  const char* value = std::getenv(name);
  // A relative or empty value counts as unset.
  return value && value[0] == '/' ? value : "";
}

// Each missing directory on the way, private as the state of one user is.
bool MakeDirectories(const std::string& path) {
  // Starting at 1 skips the leading slash. Each pass makes the prefix before the next slash, and
  // the last pass, with npos, makes the whole path: for /a/b, first /a, then /a/b.
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    std::string part = path.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  struct stat st {};
  // EEXIST also comes from a file in the way, so the end checks for a directory.
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool WriteAndSync(int fd, const std::string& bytes) {
  int32_t written = 0;
  return DosWrite(fd, bytes.data(), int32_t(bytes.size()), written) == DosOk && fsync(fd) == 0;
}

}  // namespace

std::string StateDirectory() {
  std::string base = AbsoluteVariable("XDG_STATE_HOME");
  if (base.empty()) {
    std::string home = AbsoluteVariable("HOME");
    if (home.empty()) return "";
    base = home + "/.local/state";
  }
  return base + "/vird";
}

std::string ReadStateFile(const std::string& name, int64_t limit) {
  std::string directory = StateDirectory();
  if (directory.empty()) return "";
  // With O_NONBLOCK, open does not wait on a FIFO under this name; fstat then turns it away as no
  // regular file.
  int fd = open((directory + "/" + name).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return "";
  std::string text;
  struct stat st {};
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= limit) {
    text.resize(size_t(st.st_size));
    size_t got = 0;
    while (got < text.size()) {
      ssize_t n = read(fd, text.data() + got, text.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += size_t(n);
    }
    // A short read, such as from a file that shrank meanwhile, gives empty rather than part of the
    // text.
    text.resize(got == text.size() ? got : 0);
  }
  close(fd);
  return text;
}

bool WriteStateFile(const std::string& name, const std::string& bytes) {
  std::string directory = StateDirectory();
  if (directory.empty() || !MakeDirectories(directory)) return false;
  std::string target = directory + "/" + name, temporary = directory + "/." + name + ".XXXXXX";
  int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return false;
  DosDeleteOnSignal(temporary);
  bool done = WriteAndSync(fd, bytes);
  // close always runs and is checked as well. A write that succeeded still fails if close fails.
  done = close(fd) == 0 && done;
  done = done && rename(temporary.c_str(), target.c_str()) == 0;
  if (!done) unlink(temporary.c_str());
  DosDeleteOnSignal("");
  return done;
}
