// Benchmark, not a test: what a built document sends to a terminal, next to
// `less` on the same text in the same run. Both run as processes on a
// pseudo-terminal (80 x 25 or 80 x 50, TERM=xterm-256color) and get the
// same keys one at a time; a key's figure is the bytes sent until the
// program has been quiet for 300 ms, the mean of ten presses in a row (so
// the lengths of the lines that scroll in weigh alike for both). Then
// the processor time and wake-ups of each idling 10 s in its key loop.
//   terminal_bench [VIRDMAKE]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "support/process.h"
#include "support/temp_tree.h"
#include "text_columns.h"

namespace {

using Clock = std::chrono::steady_clock;
using Words = const char* [16];

const Words AsciiWords = {"the", "viewer", "shows", "a", "document", "line", "by", "line,",
                          "and", "every", "page", "is", "drawn", "from", "video", "memory"};
const Words Utf8Words = {"Zürich", "café", "naïve", "déjà", "ελληνικά", "σοφία", "москва", "улица",
                         "┌──┐", "│", "└──┘", "├─┤", "東京", "の", "地図", "straße"};

// 16000 lines of 0 to 79 columns, the same spread of lengths in both.
std::string DocumentText(const Words& words) {
  std::string doc;
  for (int n = 0; n < 16000; ++n) {
    int width = (n * 37) % 80;
    std::string line;
    for (int w = 0; TextColumns(line) < width; ++w) line += std::string(words[(n + w * 3) % 16]) + " ";
    doc += CutToColumns(line, line.size(), width) + "\n";
  }
  return doc;
}

struct Keys {
  std::string down, up, pageDown, pageUp, quit;
};
const Keys ViewerKeys{"\x1b[B", "\x1b[A", "\x1b[6~", "\x1b[5~", "\x1b"};
const Keys LessKeys{"j", "k", " ", "b", "q"};
using Script = std::vector<std::string Keys::*>;
constexpr int Presses = 10;

struct Session {
  pid_t pid = -1;
  int master = -1;
};

// The same set-up for every program: a fresh terminal and an environment
// that neither a user's pager options nor colour settings leak into.
Session Start(const std::vector<std::string>& argv, unsigned short rows) {
  Session s;
  winsize ws{rows, 80, 0, 0};
  s.pid = forkpty(&s.master, nullptr, nullptr, &ws);
  if (s.pid == 0) {
    setenv("TERM", "xterm-256color", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("LESSHISTFILE", "-", 1);
    for (const char* name : {"LESS", "LESSOPEN", "LESSCLOSE", "COLORTERM", "NO_COLOR", "VIRD", "XK"}) unsetenv(name);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  return s;
}

// Bytes sent until 300 ms pass without any: at most `firstMs` for the first
// byte, 10 s in all.
size_t BytesUntilQuiet(int fd, int firstMs) {
  auto end = Clock::now() + std::chrono::seconds(10);
  size_t total = 0;
  char buf[4096];
  pollfd p{fd, POLLIN, 0};
  while (Clock::now() < end && poll(&p, 1, total ? 300 : firstMs) > 0) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;  // EIO once the program has gone
    total += size_t(n);
  }
  return total;
}

bool Exited(pid_t pid, int waitMs) {
  for (auto end = Clock::now() + std::chrono::milliseconds(waitMs); Clock::now() < end;) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return true;
    usleep(20000);
  }
  return false;
}

// Quits as a user would, and kills what does not go.
void Stop(Session& s, const std::string& quit) {
  if (s.pid <= 0) return;
  if (write(s.master, quit.data(), quit.size()) == ssize_t(quit.size())) BytesUntilQuiet(s.master, 500);
  bool gone = false;
  for (int sig : {SIGTERM, SIGKILL}) {
    if ((gone = Exited(s.pid, 2000))) break;
    kill(s.pid, sig);
  }
  if (!gone) waitpid(s.pid, nullptr, 0);
  close(s.master);
}

// The first frame, then the mean bytes answering each key of the script,
// pressed Presses times.
std::vector<double> Play(const std::vector<std::string>& argv, unsigned short rows, const Keys& keys,
                         const Script& script) {
  Session s = Start(argv, rows);
  std::vector<double> sent{double(BytesUntilQuiet(s.master, 5000))};
  for (auto key : script) {
    size_t total = 0;
    for (int i = 0; i < Presses && sent.front() > 0; ++i) {
      if (write(s.master, (keys.*key).data(), (keys.*key).size()) < 0) break;
      total += BytesUntilQuiet(s.master, 2000);
    }
    sent.push_back(double(total) / Presses);
  }
  Stop(s, keys.quit);
  return sent;
}

// Processor time (user and system) and context switches so far.
struct Usage {
  double seconds = 0;
  long switches = 0;
};

Usage UsageOf(pid_t pid) {
  Usage u;
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t afterName = stat.rfind(')');  // the name may hold blanks
  if (afterName == std::string::npos) return u;  // already gone
  std::istringstream fields(stat.substr(afterName + 1));
  std::string field;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i >= 14) u.seconds += std::stod(field) / double(sysconf(_SC_CLK_TCK));
  }
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.find("ctxt_switches:") != std::string::npos) u.switches += std::stol(line.substr(line.find(':') + 1));
  }
  return u;
}

// Processor time and wake-ups over 10 s of waiting for a key.
Usage Idle(const std::vector<std::string>& argv, const Keys& keys) {
  Session s = Start(argv, 25);
  BytesUntilQuiet(s.master, 5000);
  Usage before = UsageOf(s.pid);
  for (auto end = Clock::now() + std::chrono::seconds(10); Clock::now() < end;) BytesUntilQuiet(s.master, 100);
  Usage after = UsageOf(s.pid);
  Stop(s, keys.quit);
  return {after.seconds - before.seconds, after.switches - before.switches};
}

std::string LessPath() {
  std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");
  for (std::string dir; std::getline(path, dir, ':');) {
    std::string candidate = (dir.empty() ? "." : dir) + "/less";
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

struct Row {
  std::string figure;
  double vird = 0, less = 0;
};

const Script Moves = {&Keys::down, &Keys::up, &Keys::pageDown, &Keys::pageUp};
const std::vector<std::string> Figures = {"first frame", "line down", "line up", "page down", "page up"};

void Compare(std::vector<Row>& rows, const std::string& label, const std::vector<std::string>& vird,
             const std::vector<std::string>& less, unsigned short height) {
  std::vector<double> v = Play(vird, height, ViewerKeys, Moves);
  std::vector<double> l = less.empty() ? std::vector<double>(v.size()) : Play(less, height, LessKeys, Moves);
  for (size_t i = 0; i < Figures.size(); ++i) rows.push_back({label + Figures[i], v[i], l[i]});
}

void PrintTable(const std::vector<Row>& rows, bool haveLess) {
  std::printf("%-34s %10s %10s %10s\n", "bytes sent (a key: mean of 10)", "VIRD", "less", "VIRD/less");
  for (const Row& r : rows) {
    char less[32] = "-", ratio[16] = "-";
    if (haveLess) std::snprintf(less, sizeof less, "%.1f", r.less);
    if (haveLess && r.less > 0) std::snprintf(ratio, sizeof ratio, "%.2f", r.vird / r.less);
    std::printf("%-34s %10.1f %10s %10s\n", r.figure.c_str(), r.vird, less, ratio);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string virdmake = std::filesystem::absolute(argc > 1 ? argv[1] : VIRD_BIN_DIR "/virdmake").string();
  std::string less = LessPath();
  if (less.empty()) std::printf("less is not installed: its column is left out\n");
  TempTree tree;
  std::vector<Row> rows;
  const std::pair<const char*, const Words*> documents[] = {{"ascii", &AsciiWords}, {"utf8", &Utf8Words}};
  for (const auto& [name, words] : documents) {
    std::string text = std::string(name) + ".txt";
    tree.AddFile(text, DocumentText(*words));
    if (RunCaptured({virdmake, text, "/DATE=NONE"}).exitCode != 0 || !tree.HostExists(std::string(name) + ".exe")) {
      std::fprintf(stderr, "terminal_bench: %s could not build %s\n", virdmake.c_str(), text.c_str());
      return 1;
    }
    std::vector<std::string> lessArgv;
    if (!less.empty()) lessArgv = {less, text};
    Compare(rows, std::string(name) + ", 80x25: ", {tree.Path() + "/" + name + ".exe"}, lessArgv, 25);
  }
  std::vector<std::string> lessArgv;
  if (!less.empty()) lessArgv = {less, "ascii.txt"};
  Compare(rows, "ascii, 80x50: ", {tree.Path() + "/ascii.exe", "/VGA"}, lessArgv, 50);
  PrintTable(rows, !less.empty());
  Usage vird = Idle({tree.Path() + "/ascii.exe"}, ViewerKeys);
  std::printf("idle 10 s in the key loop: VIRD %.2f s processor time, %ld wake-ups", vird.seconds, vird.switches);
  if (!less.empty()) {
    Usage idle = Idle({less, "ascii.txt"}, LessKeys);
    std::printf("; less %.2f s, %ld wake-ups", idle.seconds, idle.switches);
  }
  std::printf("\n");
  for (const Row& r : rows) {
    if (r.vird <= 0) {
      std::fprintf(stderr, "terminal_bench: no bytes for \"%s\": the program did not draw\n", r.figure.c_str());
      return 1;
    }
  }
  return 0;
}
