/*
 * Opens DOS character device names for output on the host: a VIRD_ environment variable may name a
 * replacement path, LPT1 (and PRN) go to an lp child through a pipe when lp is on PATH, and other
 * names map to device nodes. Spoolers records each spooler's pid by its pipe's write handle, so
 * DosCloseDevice can wait for it and turn its exit status into a DOS result.
 */
#include "platform/devices.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/dos_files.h"

namespace {

// Spooler children, by the handle of the pipe that feeds them.
std::map<int, pid_t> Spoolers;

std::string Upper(std::string text) {
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    // An empty PATH entry, as in "/bin::/usr/bin", stands for the current directory.
    std::string candidate = (end > start ? dirs.substr(start, end - start) : ".") + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// A redirection may name a file to be made; a device node must exist.
int OpenPath(const std::string& path, bool create, int& handle) {
  int error = DosOpenHostPath(path, O_WRONLY | O_APPEND | (create ? O_CREAT : 0), handle);
  // A missing file or directory on the way reads as a device not ready, not as a missing file.
  return error == DosFileNotFound || error == DosPathNotFound ? DosNotReady : error;
}

int OpenSpooler(int& handle) {
  int fds[2];
  // Close-on-exec keeps lp from inheriting the write end; dup2's copy on its standard input
  // survives the exec, so lp sees the end of its input once the handle is closed.
  if (pipe2(fds, O_CLOEXEC) != 0) return DosErrorFromErrno(errno);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[0], STDIN_FILENO);
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, STDOUT_FILENO);
    execlp("lp", "lp", "-o", "raw", static_cast<char*>(nullptr));
    // Reached only when the exec fails; exit code 127 makes DosCloseDevice report not ready.
    _exit(127);
  }
  close(fds[0]);
  if (pid < 0) {
    close(fds[1]);
    return DosNotReady;
  }
  handle = fds[1];
  Spoolers[handle] = pid;
  return DosOk;
}

// The host path a device stands for; empty when there is no such device.
std::string MappedPath(const std::string& device) {
  if (device == "NUL") return "/dev/null";
  if (device == "AUX") return "/dev/ttyS0";
  if (device.size() != 4 || device[3] < '1' || device[3] > '4') return "";
  // n is one less than the digit: "COM3" gives /dev/ttyS2.
  std::string port = device.substr(0, 3), n(1, char(device[3] - 1));
  if (port == "LPT" && device[3] <= '3') return "/dev/lp" + n;
  if (port == "COM") return "/dev/ttyS" + n;
  return "";
}

}  // namespace

bool IsDeviceName(const std::string& name) { return name.size() > 1 && name.back() == ':'; }

int DosOpenDevice(const std::string& name, int& handle) {
  std::string device = Upper(name.substr(0, name.size() - 1));
  // PRN: is LPT1:, so VIRD_LPT1 redirects it too when VIRD_PRN does not.
  for (const std::string& alias : {device, std::string(device == "PRN" ? "LPT1" : "")}) {
    const char* redirect = alias.empty() ? nullptr : std::getenv(("VIRD_" + alias).c_str());
    // An empty variable counts as unset.
    if (redirect && *redirect) return OpenPath(redirect, true, handle);
  }
  if (device == "PRN") device = "LPT1";
  if (device == "LPT1" && OnPath("lp")) return OpenSpooler(handle);
  std::string path = MappedPath(device);
  return path.empty() ? DosFileNotFound : OpenPath(path, false, handle);
}

int DosCloseDevice(int handle) {
  int error = DosClose(handle);
  auto spooler = Spoolers.find(handle);
  if (spooler == Spoolers.end()) return error;
  int status = 0;
  while (waitpid(spooler->second, &status, 0) < 0 && errno == EINTR) {
  }
  Spoolers.erase(spooler);
  // Being killed by a signal or exiting with a nonzero code both count as not printed.
  bool printed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return error ? error : printed ? DosOk : DosNotReady;
}
