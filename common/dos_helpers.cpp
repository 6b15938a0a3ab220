/*
 * DOS-style helpers over the host platform: file tests, deletion and stamps, path identity,
 * rebuilding the command tail, a model with drive C only, and the exit code. SetExitCode stores a
 * code that EndProgram and EndWithError later exit with; without one, EndProgram exits with 0.
 */
#include "dos_helpers.h"

#include <cctype>
#include <cstdlib>
#include <ctime>

#include "platform/backend.h"
#include "platform/dos_files.h"
#include "platform/dos_system.h"
#include "platform/text_stream.h"
#include "string_ops.h"

namespace {

// Opens the file for reading only to read its stamp, and closes it again.
bool StampOf(const std::string& name, std::tm& stamp) {
  int handle = -1;
  if (name.empty() || DosOpen(name, DosAccess::Read, handle) != DosOk) return false;
  bool ok = DosFileStamp(handle, stamp) == DosOk;
  DosClose(handle);
  return ok;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Empty words and words holding a blank are quoted: with '"' unless the word already holds one,
// then with '\''. "a b" becomes "\"a b\"".
std::string QuoteArgument(const std::string& arg) {
  bool blank = arg.empty();
  for (char c : arg) blank = blank || IsBlank(c);
  if (!blank) return arg;
  char quote = arg.find('"') == std::string::npos ? '"' : '\'';
  // An option's value is quoted after its "=", as it is typed at a prompt.
  size_t firstBlank = 0;
  while (firstBlank < arg.size() && !IsBlank(arg[firstBlank])) ++firstBlank;
  size_t equals = arg.find('=');
  // Only an "=" before the first blank counts, so "/TITLE=My notes" becomes /TITLE="My notes".
  size_t from = (equals != std::string::npos && equals < firstBlank) ? equals + 1 : 0;
  return arg.substr(0, from) + quote + arg.substr(from) + quote;
}

int StoredExitCode = 0;
bool ExitCodeSet = false;

}  // namespace

bool FileExists(const std::string& name) {
  int handle = -1;
  if (name.empty() || DosOpen(name, DosAccess::Read, handle) != DosOk) return false;
  DosClose(handle);
  return true;
}

void DeleteFile(const std::string& name, int& error) {
  // An empty name reports file-not-found without asking DOS.
  error = name.empty() ? DosFileNotFound : DosDelete(name);
}

void FileDate(const std::string& name, int& month, int& day, int& year) {
  std::tm stamp{};
  if (!StampOf(name, stamp)) {
    month = -1;
    return;
  }
  month = stamp.tm_mon + 1;
  day = stamp.tm_mday;
  year = stamp.tm_year + 1900;
}

void FileTime(const std::string& name, int& hour, int& minute, int& second) {
  std::tm stamp{};
  if (!StampOf(name, stamp)) {
    hour = -1;
    return;
  }
  hour = stamp.tm_hour;
  minute = stamp.tm_min;
  // Seconds are rounded down to even: 37 gives 36.
  second = stamp.tm_sec / 2 * 2;  // DOS keeps two-second steps
}

bool SameFile(const std::string& a, const std::string& b) {
  std::string hostA, hostB;
  // Both names are turned into host paths first; if either cannot be turned, the result is false.
  return HostPath(a, false, hostA) == DosOk && HostPath(b, false, hostB) == DosOk && SameHostFile(hostA, hostB);
}

std::string ProgramPath() { return HostProgramFile(); }

std::string CommandTail() { return RebuildCommandTail(HostProgramArguments()); }

std::string RebuildCommandTail(const std::vector<std::string>& args) {
  std::string tail;
  for (const auto& arg : args) tail += " " + QuoteArgument(arg);
  return tail;
}

std::string CurrentDrive() { return "C"; }

std::string CurrentDirectory(const std::string& drive) {
  // A letter's low five bits give 3 for C or c, and an empty drive means the default; any other
  // drive has no directory and gives empty.
  int number = drive.empty() ? 0 : (static_cast<unsigned char>(drive[0]) & 0x1F);
  if (number != 0 && number != 3) return "";
  return DosCurrentDirectory();
}

// Only C: exists, so there is never another drive to select.
void SetDrive(const std::string&) {}

bool DirectoryExists(const std::string& path) {
  if (path.find_first_of("?*") != std::string::npos) return false;
  if (path == "\\" || path == "/") return true;
  // "C:", "C:\" and "C:/" exist only for the current drive.
  bool driveOnly = path.size() >= 2 && path.size() <= 3 && path[1] == ':' &&
                   std::isalpha(static_cast<unsigned char>(path[0])) &&
                   (path.size() == 2 || path[2] == '\\' || path[2] == '/');
  if (driveOnly) return UpperCase(path.substr(0, 1)) == CurrentDrive();
  // Apart from the root, a trailing separator never names a directory.
  if (path.empty() || path.back() == '\\' || path.back() == '/') return false;
  bool isDirectory = false;
  return DosFindEntry(path, isDirectory) == DosOk && isDirectory;
}

void DosVersion(int& major, int& minor) {
  major = 5;
  minor = 0;
}

bool OutputRedirected() { return !StdoutIsTerminal(); }

void SetExitCode(int code) {
  // Only the low byte is kept: 256 becomes 0.
  StoredExitCode = code & 0xFF;
  ExitCodeSet = true;
}

int ExitCodeFor(int normalCode) { return ExitCodeSet ? StoredExitCode : normalCode; }

void EndProgram() { std::exit(ExitCodeFor(0)); }

void EndWithError(const std::string& line, int code) {
  // The backend is released first, then the line goes to standard error.
  Backend().release();
  StreamError(line);
  SetExitCode(code);
  EndProgram();
}
