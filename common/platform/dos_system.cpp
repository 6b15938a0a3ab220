#include "platform/dos_system.h"

#include <clocale>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <locale.h>
#include <unistd.h>

std::string HostProgramFile() {
  std::string path(4096, '\0');
  ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
  if (n <= 0 || size_t(n) >= path.size()) return "";
  path.resize(size_t(n));
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return "C:" + path;
}

std::vector<std::string> HostProgramArguments() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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

bool StdoutIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

std::string HostShortDate(int year, int month, int day) {
  std::tm when{};
  when.tm_year = year - 1900;
  when.tm_mon = month - 1;
  when.tm_mday = day;
  char text[64] = "";
  locale_t loc = newlocale(LC_TIME_MASK, "", locale_t(0));
  if (!loc) loc = newlocale(LC_TIME_MASK, "C", locale_t(0));
  size_t n = loc ? strftime_l(text, sizeof text, "%x", &when, loc) : 0;
  if (loc) freelocale(loc);
  if (n == 0) {
    snprintf(text, sizeof text, "%02d/%02d/%02d", month, day, year % 100);
  }
  return text;
}
