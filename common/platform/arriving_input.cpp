/*
 * Opens host files for reading and reads pipes a piece at a time: DosReadArrived polls up to
 * waitMs and then reads once, DosInputWaiting polls without waiting, and Watched holds one handle
 * from WakeOnArrival until TakeArrivalWatch takes it.
 */
#include "platform/arriving_input.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos_files.h"

namespace {

int Watched = -1;

bool IsDirectoryPath(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

int DosOpenHostInput(const std::string& path, int& handle, std::string& cause) {
  int error = DosOpenHostPath(path, O_RDONLY, handle);
  // The open refuses a directory as access denied; stat tells that case apart so the cause names
  // it.
  if (error) cause = error == DosAccessDenied && IsDirectoryPath(path) ? "is a directory" : DosErrorText(error);
  return error;
}

bool HostPathExists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

bool DosHandleIsTerminal(int handle) { return isatty(handle) == 1; }

int DosReadArrived(int handle, void* buffer, int32_t count, int32_t& got, bool& ended, int waitMs) {
  got = 0;
  ended = false;
  pollfd p{handle, POLLIN, 0};
  int ready;
  // A signal restarts the poll with the whole wait again, not the time left.
  while ((ready = poll(&p, 1, waitMs < 0 ? -1 : waitMs)) < 0 && errno == EINTR) {
  }
  if (ready < 0) return DosErrorFromErrno(errno);
  if (ready == 0) return DosOk;
  ssize_t n;
  while ((n = read(handle, buffer, size_t(count))) < 0 && errno == EINTR) {
  }
  // EAGAIN from a non-blocking handle counts as nothing arrived.
  if (n < 0) return errno == EAGAIN ? DosOk : DosErrorFromErrno(errno);
  got = int32_t(n);
  ended = n == 0;
  return DosOk;
}

bool DosInputWaiting(int handle) {
  pollfd p{handle, POLLIN, 0};
  return poll(&p, 1, 0) > 0;
}

void WakeOnArrival(int handle) { Watched = handle; }

int TakeArrivalWatch() {
  int handle = Watched;
  Watched = -1;
  return handle;
}
