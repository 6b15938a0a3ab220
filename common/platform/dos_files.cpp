#include "platform/dos_files.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <set>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/cp437.h"
#include "platform/dos_system.h"
#include "platform/ending_signals.h"
#include "platform/utf8.h"

namespace {

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

std::string Folded(const std::string& name) { return MapLetters(name, UpperLetter); }

// A name the host keeps in UTF-8; one that is not UTF-8 was typed at a
// prompt, which hands over the PC's code page 437 bytes.
std::string HostSpelling(const std::string& part) {
  if (IsUtf8(part)) return part;
  std::string host;
  for (char c : part) host += static_cast<unsigned char>(c) < 0x80 ? std::string(1, c) : Cp437Utf8(static_cast<unsigned char>(c));
  return host;
}

std::string Join(const std::string& dir, const std::string& name) {
  return dir == "/" ? "/" + name : dir + "/" + name;
}

std::string Parent(const std::string& dir) {
  auto cut = dir.find_last_of('/');
  return (cut == 0 || cut == std::string::npos) ? "/" : dir.substr(0, cut);
}

// The entry of `dir` whose name matches `a` or `b` but for letter case;
// the smallest such name when there are several, so the choice is stable.
bool FindIgnoringCase(const std::string& dir, const std::string& a, const std::string& b, std::string& found) {
  DIR* d = opendir(dir.c_str());
  if (!d) return false;
  const std::string keyA = Folded(a), keyB = Folded(b);
  bool any = false;
  while (dirent* e = readdir(d)) {
    // A name that starts with a letter of ASCII folds to that letter's
    // capital: most of a large directory is passed over by its first byte.
    const unsigned char first = static_cast<unsigned char>(e->d_name[0]);
    if (first < 0x80 && AsciiUpper(char(first)) != keyA[0] && AsciiUpper(char(first)) != keyB[0]) continue;
    std::string key = Folded(e->d_name);
    if ((key == keyA || key == keyB) && (!any || e->d_name < found)) {
      found = e->d_name;
      any = true;
    }
  }
  closedir(d);
  return any;
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

std::vector<std::string> Components(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : path) {
    if (IsSeparator(c)) {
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

std::string WithoutDrive(const std::string& name) {
  return name.size() >= 2 && name[1] == ':' ? name.substr(2) : name;
}

std::string NameKey(const std::string& part) { return Folded(HostSpelling(WithoutTrailingDots(part))); }

void AddComponents(const std::string& name, std::vector<std::string>& spellings) {
  for (const auto& part : Components(WithoutDrive(name))) {
    if (part != "." && part != "..") spellings.push_back(WithoutTrailingDots(HostSpelling(part)));
  }
}

// The spellings the user gave, the latest last; the command line's words
// from the first time a name is looked at.
std::vector<std::string> Spellings;
bool CommandLineKept = false;

std::vector<std::string>& TypedSpellings() {
  if (!CommandLineKept) {
    CommandLineKept = true;
    for (const auto& word : HostProgramArguments()) AddComponents(word, Spellings);
  }
  return Spellings;
}

bool TypedSpelling(const std::string& part, std::string& typed) {
  const auto& spellings = TypedSpellings();
  const std::string key = NameKey(part);
  for (size_t i = spellings.size(); i-- > 0;) {
    if (NameKey(spellings[i]) != key) continue;
    typed = spellings[i];
    return true;
  }
  return false;
}

// A component that is not there yet: as typed, or in lower case when the
// program made it.
std::string NewSpelling(const std::string& part) {
  std::string typed;
  return TypedSpelling(part, typed) ? typed : MapLetters(HostSpelling(part), LowerLetter);
}

// A component found by the spelling the user typed (else its bytes as
// given), as the host spells them, then without regard to letter case; a
// host name that is not UTF-8 is found by its own bytes.
bool FindEntry(const std::string& dir, const std::string& part, std::string& found) {
  std::string typed = part;
  TypedSpelling(part, typed);
  const std::string host = HostSpelling(part);
  const std::string* const names[] = {&typed, &host};
  for (const std::string* name : names) {
    struct stat st {};
    found = *name;
    if (lstat(Join(dir, *name).c_str(), &st) == 0) return true;
  }
  return FindIgnoringCase(dir, typed, host, found);
}

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string HostCurrentDirectory() {
  std::vector<char> buf(4096);
  while (!getcwd(buf.data(), buf.size())) {
    if (errno != ERANGE) return "/";
    buf.resize(buf.size() * 2);
  }
  return buf.data();
}

// Wildcards name no file DOS could open or make.
bool HasWildcard(const std::string& host) {
  return host.find_first_of("*?", host.find_last_of('/') + 1) != std::string::npos;
}

int ErrnoForMissing(const std::string& host) {
  return IsDirectory(Parent(host)) ? DosFileNotFound : DosPathNotFound;
}

// How long a pipe or device may keep a program waiting for its other end.
constexpr int64_t StreamWaitMs = 3000;

// Pipes and character devices opened by name. They cannot seek, so where
// reading or writing stands is kept; a seek there moves nothing.
struct Stream {
  bool awaitingInput = false;
  int64_t position = 0;
};
std::map<int, Stream> Streams;

// Temporaries that replace a file once they are flushed.
std::set<int> Temporaries;

int64_t MonotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

bool IsStream(const std::string& host) {
  struct stat st {};
  return stat(host.c_str(), &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode));
}

// Opened without waiting for the other end, which may never come; a pipe
// without a reader refuses a writer (ENXIO) until one comes, and is given a
// few seconds, like a printer being switched on. One opened to read and
// write is opened to write, else the program would be its own reader.
int OpenStream(const std::string& host, int flags, mode_t mode) {
  if ((flags & O_ACCMODE) == O_RDWR) flags = (flags & ~O_ACCMODE) | O_WRONLY;
  int64_t deadline = MonotonicMs() + StreamWaitMs;
  int fd;
  while ((fd = open(host.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode)) < 0 && errno == ENXIO &&
         MonotonicMs() < deadline) {
    usleep(50000);
  }
  if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// A stream's first input is waited for a few seconds only: a pipe's writer
// may never come.
int AwaitFirstInput(int handle) {
  auto stream = Streams.find(handle);
  if (stream == Streams.end() || !stream->second.awaitingInput) return DosOk;
  pollfd p{handle, POLLIN, 0};
  int64_t deadline = MonotonicMs() + StreamWaitMs;
  int ready;
  while ((ready = poll(&p, 1, int(std::max<int64_t>(0, deadline - MonotonicMs())))) < 0 && errno == EINTR) {
  }
  if (ready == 0) return DosNotReady;
  stream->second.awaitingInput = false;
  return DosOk;
}

// A pipe this program holds on another handle already was connected by
// whoever started it (a shell's process substitution, /dev/stdin): its
// writer is there or has been there.
bool PipeHeldAlready(int fd) {
  struct stat opened {};
  if (fstat(fd, &opened) != 0 || !S_ISFIFO(opened.st_mode)) return false;
  DIR* d = opendir("/proc/self/fd");
  if (!d) return false;
  bool held = false;
  while (dirent* e = readdir(d)) {
    int other = std::atoi(e->d_name);
    struct stat st {};
    if (e->d_name[0] == '.' || other == fd || other == dirfd(d) || fstat(other, &st) != 0) continue;
    held = held || (st.st_dev == opened.st_dev && st.st_ino == opened.st_ino);
  }
  closedir(d);
  return held;
}

void Advance(int handle, int32_t bytes) {
  auto stream = Streams.find(handle);
  if (stream != Streams.end()) stream->second.position += bytes;
}

int OpenHostFile(const std::string& host, int flags, int& handle, mode_t mode) {
  bool stream = IsStream(host);
  int fd = stream ? OpenStream(host, flags, mode) : open(host.c_str(), flags | O_CLOEXEC, mode);
  if (fd < 0) {
    return errno == ENOENT ? ErrnoForMissing(host) : DosErrorFromErrno(errno);
  }
  struct stat st {};
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {  // DOS opens no directory
    close(fd);
    return DosAccessDenied;
  }
  if (stream) Streams[fd] = {(flags & O_ACCMODE) == O_RDONLY && !PipeHeldAlready(fd), 0};
  handle = fd;
  return DosOk;
}

int OpenHost(const std::string& name, int flags, bool creating, int& handle, mode_t mode = 0666) {
  std::string host;
  if (int err = HostPath(name, creating, host)) return err;
  if (HasWildcard(host)) return DosFileNotFound;
  return OpenHostFile(host, flags, handle, mode);
}

// SIGPIPE and SIGXFSZ are ignored while writing, so a pipe whose reader has
// gone or the file size limit fails the write instead of ending the program.
struct WritingSignals {
  struct sigaction oldPipe {}, oldSize{};
};

WritingSignals IgnoreWritingSignals() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  WritingSignals saved;
  sigaction(SIGPIPE, &ignore, &saved.oldPipe);
  sigaction(SIGXFSZ, &ignore, &saved.oldSize);
  return saved;
}

void RestoreWritingSignals(const WritingSignals& saved) {
  sigaction(SIGPIPE, &saved.oldPipe, nullptr);
  sigaction(SIGXFSZ, &saved.oldSize, nullptr);
}

int WriteWithoutSignals(int handle, const char* data, int32_t count, int32_t& written) {
  WritingSignals saved = IgnoreWritingSignals();
  int err = 0;
  while (written < count && err == 0) {
    ssize_t n = write(handle, data + written, size_t(count - written));
    if (n >= 0) written += int32_t(n);
    else if (errno != EINTR) err = errno;
  }
  RestoreWritingSignals(saved);
  return err;
}

struct Fault {
  int nth = 0, error = DosOk;
} ReadFault;

// A DOS name over the host's tree: the path it names, and the name as
// messages show it. A missing directory on the way is an error, yet the
// walk goes on so that the whole name can be shown.
struct WalkedName {
  std::string host, shown;
};

// Most names are there as the user typed them: one look at the whole path
// spares a look at each directory on the way. The walk below makes the same
// choice where a component is found as typed.
bool WalkSpelledAsTyped(const std::vector<std::string>& parts, WalkedName& w) {
  std::string host = w.host, shown = w.shown;
  for (const std::string& part : parts) {
    std::string spelled = WithoutTrailingDots(part);
    if (spelled == "." || spelled == "..") return false;
    TypedSpelling(spelled, spelled);
    host = Join(host, spelled);
    if (!shown.empty() && shown.back() != '/') shown += '/';
    shown += spelled;
  }
  struct stat st {};
  if (parts.empty() || lstat(host.c_str(), &st) != 0) return false;
  w.host = host;
  w.shown = shown;
  return true;
}

int WalkName(const std::string& dosName, bool creating, WalkedName& w) {
  std::string name = dosName.substr(0, dosName.find('\0'));
  w.shown = name;
  if (name.size() >= 2 && name[1] == ':' && AsciiUpper(name[0]) != 'C') return DosInvalidDrive;
  name = WithoutDrive(name);
  bool absolute = !name.empty() && IsSeparator(name[0]);
  w.host = absolute ? "/" : HostCurrentDirectory();
  w.shown = absolute ? "/" : "";
  auto parts = Components(name);
  int error = DosOk;
  for (size_t i = WalkSpelledAsTyped(parts, w) ? parts.size() : 0; i < parts.size(); ++i) {
    std::string part = WithoutTrailingDots(parts[i]), spelled = part;
    bool last = i + 1 == parts.size();
    if (part == "..") {
      w.host = Parent(w.host);
    } else if (part != ".") {
      if (!FindEntry(w.host, part, spelled)) spelled = creating ? NewSpelling(part) : HostSpelling(part);
      w.host = Join(w.host, spelled);
      if (!last && !IsDirectory(w.host)) error = DosPathNotFound;
    }
    if (!w.shown.empty() && w.shown.back() != '/') w.shown += '/';
    w.shown += spelled;
  }
  if (!w.shown.empty() && w.shown.back() != '/' && IsSeparator(name.back())) w.shown += '/';
  return error;
}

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
    case ENXIO: case ENODEV: case EIO: case ENOMEDIUM: case EPIPE: return DosNotReady;
    case EBUSY: case ETXTBSY: return DosSharingViolation;
    case ENOSPC: case EDQUOT: case EFBIG: return DosDiskFull;
    case EEXIST: return DosFileExists;
    default: return DosGeneralFailure;
  }
}

std::string DosErrorText(int error) {
  switch (error) {
    case DosFileNotFound: return "file not found";
    case DosPathNotFound: return "no such directory";
    case DosTooManyOpenFiles: return "too many open files";
    case DosAccessDenied: return "permission denied";
    case DosInvalidHandle: return "invalid handle";
    case DosOutOfMemory: return "not enough memory";
    case DosInvalidDrive: return "invalid drive";
    case DosWriteProtected: return "write-protected";
    case DosNotReady: return "device not ready";
    case DosSharingViolation: return "file in use";
    case DosGeneralFailure: return "general failure";
    case DosDiskFull: return "disk full";
    case DosFileExists: return "file exists";
    default: return "DOS error " + std::to_string(error);  // none that this layer gives
  }
}

std::string DosErrorCause(const std::string& name, int error) {
  std::string host;
  if (error == DosAccessDenied && HostPath(name, false, host) == DosOk && IsDirectory(host)) return "is a directory";
  return DosErrorText(error);
}

void RememberTypedName(const std::string& name) { AddComponents(name, TypedSpellings()); }

void ForgetTypedNames() {
  Spellings.clear();
  CommandLineKept = false;
}

int HostPath(const std::string& dosName, bool creating, std::string& host) {
  WalkedName walked;
  int error = WalkName(dosName, creating, walked);
  if (!error) host = walked.host;
  return error;
}

std::string ShownName(const std::string& dosName) {
  WalkedName walked;
  WalkName(dosName, true, walked);
  return walked.shown;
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

// Never opened through a link; checked once open, so nothing can be put in
// its place between the look and the opening.
int DosCreateOwnFile(const std::string& name, int& handle) {
  std::string host;
  if (int err = HostPath(name, true, host)) return err;
  const int flags = O_RDWR | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
  int fd = open(host.c_str(), flags | O_CREAT | O_EXCL, 0666);
  if (fd < 0 && errno == EEXIST) fd = open(host.c_str(), flags);
  if (fd < 0) return errno == ELOOP ? DosAccessDenied : DosErrorFromErrno(errno);
  struct stat st {};
  bool own = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() && st.st_nlink == 1;
  if (!own || ftruncate(fd, 0) != 0) {
    close(fd);
    return DosAccessDenied;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  handle = fd;
  return DosOk;
}

int DosOpenHostPath(const std::string& path, int flags, int& handle) {
  return OpenHostFile(path, flags, handle, 0666);
}

int DosRead(int handle, void* buffer, int32_t count, int32_t& got) {
  got = 0;
  if (ReadFault.nth > 0 && --ReadFault.nth == 0) return ReadFault.error;
  if (count > 0) {
    if (int error = AwaitFirstInput(handle)) return error;
  }
  int error = DosOk;
  while (got < count) {
    ssize_t n = read(handle, static_cast<char*>(buffer) + got, size_t(count - got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = DosErrorFromErrno(errno);
    if (n <= 0) break;
    got += int32_t(n);
  }
  Advance(handle, got);
  return error;
}

int DosWrite(int handle, const void* buffer, int32_t count, int32_t& written) {
  written = 0;
  int err = WriteWithoutSignals(handle, static_cast<const char*>(buffer), count, written);
  Advance(handle, written);
  // Standard output's reader has gone: the program ends as cat does, by
  // SIGPIPE and without a word, unless it was started ignoring SIGPIPE.
  if (err == EPIPE && handle == DosStandardOutput) raise(SIGPIPE);
  return DosErrorFromErrno(err);
}

constexpr int64_t PageBytes = 4096;

int64_t DosCopyRange(int source, int64_t from, int output, int64_t count) {
  // A read fault injected for a test is left for the reads to meet.
  if (from < 0 || ReadFault.nth > 0 || Streams.count(source) || Streams.count(output)) return 0;
  // A temporary's bytes start for the disk a chunk at a time while the next
  // are copied, so the flush that ends its writing has little left to wait
  // for; other copies go in one call.
  const bool temporary = Temporaries.count(output) > 0;
  const int64_t chunk = temporary ? int64_t(32) << 20 : int64_t(1) << 30;
  // A pipe takes the file's pages by splice, never copied through the program.
  struct stat st {};
  const bool pipe = fstat(output, &st) == 0 && S_ISFIFO(st.st_mode);
  // The kernel copies file to file slower than reads and writes do when the
  // two positions sit at different places in their pages.
  if (!pipe && (from - lseek(output, 0, SEEK_CUR)) % PageBytes != 0) return 0;
  WritingSignals saved = IgnoreWritingSignals();
  loff_t at = from;
  int64_t copied = 0;
  while (copied < count) {
    const size_t want = size_t(std::min(chunk, count - copied));
    ssize_t n = pipe ? splice(source, &at, output, nullptr, want, SPLICE_F_MORE)
                     : copy_file_range(source, &at, output, nullptr, want, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    copied += n;
    if (temporary) sync_file_range(output, 0, 0, SYNC_FILE_RANGE_WRITE);
  }
  RestoreWritingSignals(saved);
  return copied;
}

int DosReadAt(int handle, int64_t offset, void* buffer, int32_t count, int32_t& got) {
  got = 0;
  while (got < count) {
    ssize_t n = pread(handle, static_cast<char*>(buffer) + got, size_t(count - got), off_t(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return DosErrorFromErrno(errno);
    if (n == 0) break;
    got += int32_t(n);
  }
  return DosOk;
}

void DosStartWriteback(int handle, int64_t from, int64_t count) {
  sync_file_range(handle, off_t(from), off_t(count), SYNC_FILE_RANGE_WRITE);
}

int DosSeek(int handle, int64_t offset) {
  if (lseek(handle, off_t(offset), SEEK_SET) >= 0) return DosOk;
  int err = errno;
  auto stream = Streams.find(handle);
  if (err == ESPIPE && stream != Streams.end() && stream->second.position == offset) return DosOk;
  return DosErrorFromErrno(err);
}

int DosFileSize(int handle, int64_t& size) {
  struct stat st {};
  if (fstat(handle, &st) != 0) return DosErrorFromErrno(errno);
  size = st.st_size;
  return DosOk;
}

int DosClose(int handle) {
  Streams.erase(handle);
  Temporaries.erase(handle);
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

std::string DosFileIdentity(const std::string& dosName) {
  std::string host;
  struct stat st {};
  if (HostPath(dosName, false, host) != DosOk || stat(host.c_str(), &st) != 0) return "";
  return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

bool DosFileSpelledIn(const std::string& dosDir, const std::string& name) {
  std::string dir;
  if (HostPath(dosDir.empty() ? "." : dosDir, false, dir) != DosOk) return false;
  std::string typed = HostSpelling(name);
  TypedSpelling(name, typed);
  std::vector<std::string> spellings{typed};
  for (std::string other : {HostSpelling(name), MapLetters(HostSpelling(name), LowerLetter)}) {
    if (std::find(spellings.begin(), spellings.end(), other) == spellings.end()) spellings.push_back(other);
  }
  for (const std::string& spelled : spellings) {
    int fd = open(Join(dir, spelled).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    const bool file = fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
    close(fd);
    if (file) return true;
  }
  return false;
}

bool IsCurrentDirectory(const std::string& dosDir) {
  std::string host;
  return HostPath(dosDir.empty() ? "." : dosDir, false, host) == DosOk && SameHostFile(".", host);
}

std::string DosCurrentDirectory() {
  std::string dir = HostCurrentDirectory();
  std::replace(dir.begin(), dir.end(), '/', '\\');
  return Folded(dir);
}

namespace {

// The file a replacement of `name` takes the place of: the end of its links.
int ReplacedPath(const std::string& name, std::string& host) {
  if (int err = HostPath(name, true, host)) return err;
  if (HasWildcard(host)) return DosFileNotFound;
  if (char* real = realpath(host.c_str(), nullptr)) {
    host = real;
    free(real);
  }
  return DosOk;
}

mode_t NewFileMode(bool executable) {
  mode_t mask = umask(0);
  umask(mask);
  return (executable ? 0777 : 0666) & ~mask;
}

char SignalTemporary[4096];  // no path the host takes is longer
struct sigaction BeforeUs[NSIG];

void DeleteAndDie(int sig) {
  if (SignalTemporary[0]) unlink(SignalTemporary);
  sigaction(sig, &BeforeUs[sig], nullptr);
  raise(sig);  // held until this handler returns, then handled as before
}

void CatchSignalsOnce() {
  static bool caught = false;
  if (!caught) CatchEndingSignals(DeleteAndDie, BeforeUs);
  caught = true;
}

}  // namespace

int DosCreateTemporary(const std::string& target, std::string& temporary, int& handle, bool executable) {
  temporary.clear();
  std::string host;
  if (int err = ReplacedPath(target, host)) return err;
  struct stat st {};
  bool exists = stat(host.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) return DosAccessDenied;
  if (exists && !S_ISREG(st.st_mode)) return DosCreate(target, handle, executable);
  if (!IsDirectory(Parent(host))) return DosPathNotFound;
  // Room for the hidden prefix and the random suffix within a name's 255 bytes.
  std::string path = Join(Parent(host), "." + host.substr(host.find_last_of('/') + 1).substr(0, 240) + ".XXXXXX");
  int fd = mkostemp(path.data(), O_CLOEXEC);
  if (fd < 0) return DosErrorFromErrno(errno);
  // A private file stays private; a program is made runnable.
  if (fchmod(fd, exists && !executable ? st.st_mode & 07777 : NewFileMode(executable)) != 0) {
    int err = DosErrorFromErrno(errno);
    close(fd);
    unlink(path.c_str());
    return err;
  }
  temporary = path;
  handle = fd;
  Temporaries.insert(fd);
  return DosOk;
}

int DosFlush(int handle) { return fsync(handle) != 0 ? DosErrorFromErrno(errno) : DosOk; }

int DosSetLength(int handle, int64_t length) {
  return ftruncate(handle, off_t(length)) != 0 ? DosErrorFromErrno(errno) : DosOk;
}

int DosRename(const std::string& from, const std::string& to) {
  std::string hostFrom, hostTo;
  if (int err = HostPath(from, false, hostFrom)) return err;
  if (int err = ReplacedPath(to, hostTo)) return err;
  if (rename(hostFrom.c_str(), hostTo.c_str()) != 0) return DosErrorFromErrno(errno);
  // The new name on the disk too; a file system that cannot says so, and
  // the rename has happened all the same.
  int dir = open(Parent(hostTo).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return DosOk;
}

void DosDeleteOnSignal(const std::string& temporary) {
  CatchSignalsOnce();
  sigset_t all, before;
  sigfillset(&all);
  // The handler never sees half a name.
  sigprocmask(SIG_BLOCK, &all, &before);
  bool fits = temporary.size() < sizeof SignalTemporary;
  temporary.copy(SignalTemporary, fits ? temporary.size() : 0);
  SignalTemporary[fits ? temporary.size() : 0] = '\0';
  sigprocmask(SIG_SETMASK, &before, nullptr);
}
