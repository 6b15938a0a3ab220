#include "platform/dos_system.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <malloc.h>
#include <optional>
#include <sys/mman.h>
#include <sys/resource.h>

#include "platform/backend.h"
#include "platform/terminal.h"
#include <locale.h>
#include <unistd.h>

namespace {

void SplitTime(const std::tm& t, int& year, int& month, int& day, int& hour, int& minute, int& second) {
  year = t.tm_year + 1900;
  month = t.tm_mon + 1;
  day = t.tm_mday;
  hour = t.tm_hour;
  minute = t.tm_min;
  second = t.tm_sec;
}

}  // namespace

SourceDate HostSourceDate(int& year, int& month, int& day, int& hour, int& minute, int& second) {
  const char* value = std::getenv("SOURCE_DATE_EPOCH");
  if (!value) return SourceDate::Unset;
  char* end = nullptr;
  errno = 0;
  const long long seconds = std::strtoll(value, &end, 10);
  std::tm utc{};
  const time_t when = time_t(seconds);
  if (!*value || *end || errno || seconds < 0 || !std::isdigit(uint8_t(*value)) || !gmtime_r(&when, &utc)) {
    return SourceDate::Malformed;
  }
  SplitTime(utc, year, month, day, hour, minute, second);
  return SourceDate::Set;
}

namespace {

std::string ReadProcFile(const char* path) {
  std::string text;
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  char buf[4096];
  for (ssize_t n; fd >= 0 && (n = read(fd, buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
  if (fd >= 0) close(fd);
  return text;
}

std::string OwnHostPath() {
  std::string path(4096, '\0');
  ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
  if (n <= 0 || size_t(n) >= path.size()) return "";
  path.resize(size_t(n));
  return path;
}

}  // namespace

std::string HostProgramFile() {
  std::string path = OwnHostPath();
  if (path.empty()) return "";
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return "C:" + path;
}

std::string HostProgramName() {
  std::string path = OwnHostPath();
  return path.substr(path.rfind('/') + 1);
}

std::vector<std::string> HostProgramArguments() {
  std::string all = ReadProcFile("/proc/self/cmdline");
  std::vector<std::string> args;
  size_t start = 0;
  while (start < all.size()) {
    size_t end = all.find('\0', start);
    if (end == std::string::npos) end = all.size();
    args.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  if (!args.empty()) args.erase(args.begin());  // the program's own name
  return args;
}

bool StdoutIsTerminal() { return isatty(STDOUT_FILENO) == 1 && !DumbTerminal(); }

namespace {

// The order of day, month and year in the locale's short date and the mark
// between them, learnt from a date whose fields cannot be taken for each
// other; the C locale's form when the locale's cannot be read.
struct DateForm {
  char order[3] = {'M', 'D', 'Y'};
  char separator = '/';
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsMark(char c) { return c > ' ' && c < 127 && std::isalnum(static_cast<unsigned char>(c)) == 0; }

DateForm LocaleDateForm() {
  std::tm probe{};
  probe.tm_year = 2033 - 1900;
  probe.tm_mon = 11 - 1;
  probe.tm_mday = 22;
  char text[64] = "";
  locale_t loc = newlocale(LC_TIME_MASK, "", locale_t(0));
  size_t n = loc ? strftime_l(text, sizeof text, "%x", &probe, loc) : 0;
  if (loc) freelocale(loc);
  DateForm form;
  std::string order;
  for (size_t i = 0; i < n;) {
    if (!IsDigit(text[i])) {
      ++i;
      continue;
    }
    int value = 0;
    while (i < n && IsDigit(text[i])) value = std::min(value, 9999) * 10 + (text[i++] - '0');
    order += value == 22 ? 'D' : value == 11 ? 'M' : value % 100 == 33 ? 'Y' : '?';
    if (order.size() == 1 && i < n && IsMark(text[i])) form.separator = text[i];
  }
  if (order.size() != 3 || !std::is_permutation(order.begin(), order.end(), "DMY")) return DateForm{};
  order.copy(form.order, 3);
  return form;
}

}  // namespace

// As DOS gave it: two digits for each field, the year's too, so the stamp
// keeps its fixed width in every country.
std::string HostShortDate(int year, int month, int day) {
  DateForm form = LocaleDateForm();
  std::string date;
  for (char field : form.order) {
    int value = field == 'D' ? day : field == 'M' ? month : year % 100;
    if (!date.empty()) date += form.separator;
    date += char('0' + value / 10 % 10);
    date += char('0' + value % 10);
  }
  return date;
}

void HostNow(int& year, int& month, int& day, int& hour, int& minute, int& second) {
  time_t now = time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  SplitTime(local, year, month, day, hour, minute, second);
}

namespace {

long long MeminfoAvailable() {
  std::string info = ReadProcFile("/proc/meminfo");
  size_t at = info.find("MemAvailable:");
  return at == std::string::npos ? 0 : std::atoll(info.c_str() + at + 13) * 1024;
}

// The stack's highest address, from /proc/self/stat (its 28th field).
unsigned long long StackStart() {
  std::string stat = ReadProcFile("/proc/self/stat");
  size_t at = stat.rfind(')');
  for (int field = 2; at != std::string::npos && field < 28; ++field) at = stat.find(' ', at + 1);
  return at == std::string::npos ? 0 : std::strtoull(stat.c_str() + at + 1, nullptr, 10);
}

}  // namespace

void HostMemoryFigures(long long& heapFree, long long& available, long long& stackFree) {
  heapFree = (long long)mallinfo2().fordblks;
  available = MeminfoAvailable();
  rlimit limit{};
  getrlimit(RLIMIT_STACK, &limit);
  char here = 0;
  unsigned long long start = StackStart(), used = start > (unsigned long long)&here ? start - (unsigned long long)&here : 0;
  unsigned long long cap = limit.rlim_cur == RLIM_INFINITY ? 8ull << 20 : limit.rlim_cur;
  stackFree = cap > used ? (long long)(cap - used) : 0;
}

namespace {

// Shells that read a start-up file we can give them, so that EXIT in any
// letter case leaves them, as it left DOS's.
enum class ShellKind { Bash, Posix, Other };

ShellKind KindOf(const std::string& shell) {
  std::string name = shell.substr(shell.find_last_of('/') + 1);
  if (name == "bash") return ShellKind::Bash;
  return name == "sh" || name == "dash" ? ShellKind::Posix : ShellKind::Other;
}

// Where the user's ENV value waits while ours stands in for it.
constexpr char UserEnv[] = "VIRD_USER_ENV";

// The user's own start-up file first. No value from the environment is
// ever part of this text: the shell reads them as variables.
constexpr char BashStart[] = "if [ -f ~/.bashrc ]; then . ~/.bashrc; fi\n";
constexpr char PosixStart[] =
    "if [ -n \"${VIRD_USER_ENV-}\" ]; then ENV=$VIRD_USER_ENV; else unset ENV; fi\n"
    "unset VIRD_USER_ENV\n"
    "case ${ENV-} in\n"
    "  '') ;;\n"
    "  */*) if [ -r \"$ENV\" ]; then . \"$ENV\"; fi ;;\n"
    "  *) if [ -r \"$ENV\" ]; then . \"./$ENV\"; fi ;;\n"
    "esac\n";

// Every letter case of "exit" but its own.
std::string ExitAliases() {
  std::string aliases = "alias";
  for (int upper = 1; upper < 16; ++upper) {
    std::string word = "exit";
    for (int i = 0; i < 4; ++i) {
      if (upper & (1 << i)) word[size_t(i)] = char(word[size_t(i)] - 'a' + 'A');
    }
    aliases += " " + word + "=exit";
  }
  return aliases + "\n";
}

// The start-up text in an anonymous in-memory file, open for the shell to
// read by its /proc name: no file is ever left behind, however the program
// ends. -1 when there is none.
int StartupFile(ShellKind kind) {
  int fd = memfd_create("vird-shell-start", 0);
  if (fd < 0) return -1;
  // The shell reads its own copy, so ours is not left to its commands
  // (dash closes only one-digit numbers).
  std::string text = kind == ShellKind::Bash || fd <= 9 ? "exec " + std::to_string(fd) + "<&-\n" : "";
  text += kind == ShellKind::Bash ? BashStart : PosixStart;
  text += ExitAliases();
  if (write(fd, text.data(), text.size()) != ssize_t(text.size())) {
    close(fd);
    return -1;
  }
  return fd;
}

// ENV names our start-up file for the shell alone; the user's value comes
// back afterwards, here and, through UserEnv, in the shell.
int RunPosixShell(const std::string& shell, const std::string& startup) {
  const char* found = std::getenv("ENV");
  std::optional<std::string> userEnv;
  if (found) userEnv = found;
  if (userEnv) setenv(UserEnv, userEnv->c_str(), 1);
  else unsetenv(UserEnv);
  setenv("ENV", startup.c_str(), 1);
  int code = Backend().runChild({shell});
  if (userEnv) setenv("ENV", userEnv->c_str(), 1);
  else unsetenv("ENV");
  unsetenv(UserEnv);
  return code;
}

}  // namespace

int RunCommandInterpreter() {
  const char* chosen = std::getenv("COMSPEC");
  if (!chosen || !*chosen) chosen = std::getenv("SHELL");
  std::string shell = chosen && *chosen ? chosen : "/bin/sh";
  ShellKind kind = KindOf(shell);
  int fd = kind == ShellKind::Other ? -1 : StartupFile(kind);
  if (fd < 0) return Backend().runChild({shell});
  std::string startup = "/proc/self/fd/" + std::to_string(fd);
  int code = kind == ShellKind::Bash ? Backend().runChild({shell, "--rcfile", startup})
                                     : RunPosixShell(shell, startup);
  close(fd);
  return code;
}
