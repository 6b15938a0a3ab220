#include "platform/dos_files.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](char x, char y) { return AsciiUpper(x) == AsciiUpper(y); });
}

std::string Join(const std::string& dir, const std::string& name) {
  return dir == "/" ? "/" + name : dir + "/" + name;
}

std::string Parent(const std::string& dir) {
  auto cut = dir.find_last_of('/');
  return (cut == 0 || cut == std::string::npos) ? "/" : dir.substr(0, cut);
}

// The entry of `dir` whose name matches `name` but for letter case; the
// smallest such name when there are several, so the choice is stable.
bool FindIgnoringCase(const std::string& dir, const std::string& name, std::string& found) {
  DIR* d = opendir(dir.c_str());
  if (!d) return false;
  std::vector<std::string> matches;
  while (dirent* e = readdir(d)) {
    if (SameIgnoringCase(e->d_name, name)) matches.emplace_back(e->d_name);
  }
  closedir(d);
  if (matches.empty()) return false;
  found = *std::min_element(matches.begin(), matches.end());
  return true;
}

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> Components(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : path) {
    if (c == '/' || c == '\\') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

// DOS ignores a trailing dot: "NOTES." is the file NOTES.
std::string WithoutTrailingDots(std::string part) {
  if (part == "." || part == "..") return part;
  while (part.size() > 1 && part.back() == '.') part.pop_back();
  return part;
}

std::string HostCurrentDirectory() {
  std::vector<char> buf(4096);
  while (!getcwd(buf.data(), buf.size())) {
    if (errno != ERANGE) return "/";
    buf.resize(buf.size() * 2);
  }
  return buf.data();
}

int ErrnoForMissing(const std::string& host) {
  return IsDirectory(Parent(host)) ? DosFileNotFound : DosPathNotFound;
}

int OpenHost(const std::string& name, int flags, bool creating, int& handle, mode_t mode = 0666) {
  std::string host;
  if (int err = HostPath(name, creating, host)) return err;
  // Wildcards name no file DOS could open or make.
  if (host.find_first_of("*?", host.find_last_of('/') + 1) != std::string::npos) return DosFileNotFound;
  int fd = open(host.c_str(), flags | O_CLOEXEC, mode);
  if (fd < 0) {
    return errno == ENOENT ? ErrnoForMissing(host) : DosErrorFromErrno(errno);
  }
  struct stat st {};
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {  // DOS opens no directory
    close(fd);
    return DosAccessDenied;
  }
  handle = fd;
  return DosOk;
}

struct Fault {
  int nth = 0, error = DosOk;
} ReadFault;

}  // namespace

void InjectReadFault(int nth, int error) { ReadFault = {nth, error}; }

int DosErrorFromErrno(int err) {
  switch (err) {
    case 0: return DosOk;
    case ENOENT: return DosFileNotFound;
    case ENOTDIR: case ENAMETOOLONG: case ELOOP: return DosPathNotFound;
    case EMFILE: case ENFILE: return DosTooManyOpenFiles;
    case EACCES: case EPERM: case EISDIR: return DosAccessDenied;
    case EBADF: return DosInvalidHandle;
    case ENOMEM: return DosOutOfMemory;
    case EROFS: return DosWriteProtected;
    case ENXIO: case ENODEV: case EIO: case ENOMEDIUM: return DosNotReady;
    case EBUSY: case ETXTBSY: return DosSharingViolation;
    case ENOSPC: case EDQUOT: case EFBIG: return DosDiskFull;
    case EEXIST: return DosFileExists;
    default: return DosGeneralFailure;
  }
}

std::string DosErrorText(int error) {
  switch (error) {
    case DosFileNotFound: return "file not found";
    case DosPathNotFound: return "path not found";
    case DosTooManyOpenFiles: return "too many open files";
    case DosAccessDenied: return "access denied";
    case DosInvalidDrive: return "invalid drive";
    case DosWriteProtected: return "write-protected";
    case DosNotReady: return "device not ready";
    case DosSharingViolation: return "file in use";
    case DosDiskFull: return "disk full";
    case DosFileExists: return "file exists";
    default: return "DOS error " + std::to_string(error);
  }
}

int HostPath(const std::string& dosName, bool creating, std::string& host) {
  std::string name = dosName.substr(0, dosName.find('\0'));
  if (name.size() >= 2 && name[1] == ':') {
    if (AsciiUpper(name[0]) != 'C') return DosInvalidDrive;
    name.erase(0, 2);
  }
  bool absolute = !name.empty() && (name[0] == '\\' || name[0] == '/');
  std::string cur = absolute ? "/" : HostCurrentDirectory();
  auto parts = Components(name);
  for (size_t i = 0; i < parts.size(); ++i) {
    std::string part = WithoutTrailingDots(parts[i]);
    bool last = i + 1 == parts.size();
    if (part == ".") continue;
    if (part == "..") {
      cur = Parent(cur);
      continue;
    }
    std::string exact = Join(cur, part), match;
    struct stat st {};
    if (lstat(exact.c_str(), &st) == 0) {
      cur = exact;
    } else if (FindIgnoringCase(cur, part, match)) {
      cur = Join(cur, match);
    } else if (last) {
      if (creating) std::transform(part.begin(), part.end(), part.begin(), AsciiLower);
      cur = Join(cur, part);
    } else {
      return DosPathNotFound;
    }
    if (!last && !IsDirectory(cur)) return DosPathNotFound;
  }
  host = cur;
  return DosOk;
}

int DosOpen(const std::string& name, DosAccess access, int& handle) {
  int flags = access == DosAccess::Read ? O_RDONLY : access == DosAccess::Write ? O_WRONLY : O_RDWR;
  return OpenHost(name, flags, false, handle);
}

int DosCreate(const std::string& name, int& handle, bool executable) {
  return OpenHost(name, O_RDWR | O_CREAT | O_TRUNC, true, handle, executable ? 0777 : 0666);
}

int DosOpenAppend(const std::string& name, int& handle) {
  return OpenHost(name, O_WRONLY | O_CREAT | O_APPEND, true, handle);
}

int DosRead(int handle, void* buffer, int32_t count, int32_t& got) {
  got = 0;
  if (ReadFault.nth > 0 && --ReadFault.nth == 0) return ReadFault.error;
  while (got < count) {
    ssize_t n = read(handle, static_cast<char*>(buffer) + got, size_t(count - got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return DosErrorFromErrno(errno);
    if (n == 0) break;
    got += int32_t(n);
  }
  return DosOk;
}

int DosWrite(int handle, const void* buffer, int32_t count, int32_t& written) {
  written = 0;
  while (written < count) {
    ssize_t n = write(handle, static_cast<const char*>(buffer) + written, size_t(count - written));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return DosErrorFromErrno(errno);
    written += int32_t(n);
  }
  return DosOk;
}

int DosSeek(int handle, int64_t offset) {
  return lseek(handle, off_t(offset), SEEK_SET) < 0 ? DosErrorFromErrno(errno) : DosOk;
}

int DosFileSize(int handle, int64_t& size) {
  struct stat st {};
  if (fstat(handle, &st) != 0) return DosErrorFromErrno(errno);
  size = st.st_size;
  return DosOk;
}

int DosClose(int handle) {
  return close(handle) != 0 && errno != EINTR ? DosErrorFromErrno(errno) : DosOk;
}

int DosDelete(const std::string& name) {
  std::string host;
  if (int err = HostPath(name, false, host)) return err;
  if (IsDirectory(host)) return DosAccessDenied;
  if (unlink(host.c_str()) == 0) return DosOk;
  return errno == ENOENT ? ErrnoForMissing(host) : DosErrorFromErrno(errno);
}

int DosFileStamp(int handle, std::tm& local) {
  struct stat st {};
  if (fstat(handle, &st) != 0) return DosErrorFromErrno(errno);
  time_t t = st.st_mtime;
  return localtime_r(&t, &local) ? DosOk : DosGeneralFailure;
}

int DosFindEntry(const std::string& name, bool& isDirectory) {
  std::string host;
  if (int err = HostPath(name, false, host)) return err;
  struct stat st {};
  if (stat(host.c_str(), &st) != 0) {
    return errno == ENOENT ? ErrnoForMissing(host) : DosErrorFromErrno(errno);
  }
  isDirectory = S_ISDIR(st.st_mode);
  return DosOk;
}

bool SameHostFile(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

std::string DosCurrentDirectory() {
  std::string dir = HostCurrentDirectory();
  std::transform(dir.begin(), dir.end(), dir.begin(),
                 [](char c) { return c == '/' ? '\\' : AsciiUpper(c); });
  return dir;
}
