#include "platform/scratch_file.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos_files.h"

namespace {

std::string TemporaryDirectory() {
  const char* dir = std::getenv("TMPDIR");
  return dir && *dir ? dir : "/tmp";
}

// Where the file system has no nameless files, the name goes at once; no
// signal may end the program between the two steps.
int NamedThenUnlinked(const std::string& dir) {
  std::string path = dir + "/.virdmake.XXXXXX";
  sigset_t all, before;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &before);
  int fd = mkostemp(path.data(), O_CLOEXEC);
  if (fd >= 0) unlink(path.c_str());
  int err = errno;
  sigprocmask(SIG_SETMASK, &before, nullptr);
  errno = err;
  return fd;
}

}  // namespace

bool DosHasKnownLength(int handle) {
  struct stat st {};
  return fstat(handle, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

int DosCreateScratch(int& handle) {
  const std::string dir = TemporaryDirectory();
  int fd = open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) fd = NamedThenUnlinked(dir);
  if (fd < 0) return DosErrorFromErrno(errno);
  handle = fd;
  return DosOk;
}
