// Benchmark, not a test: what the terminal backend costs.
//   terminal_bench [screen_demo [document.exe]]
// prints the bytes sent for typical frames next to what `less` sends for
// the same one-line scroll, for a page of ASCII text and one of UTF-8 text
// (accented Latin, Cyrillic, CJK), and the processor time of programs idling in
// their key loops for 10 seconds: the demo waiting and polling, and a
// built document.
#include <chrono>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/memory_backend.h"
#include "platform/terminal_render.h"
#include "platform/video.h"
#include "screen.h"
#include "text_columns.h"

namespace {

const char* Words[] = {"the", "viewer", "shows", "a", "document", "line", "by", "line,",
                       "and", "every", "page", "is", "drawn", "from", "video", "memory"};

std::string TextLine(int n) {
  std::string line;
  for (int w = 0; line.size() < size_t(40 + (n * 37) % 38); ++w) line += std::string(Words[(n + w * 3) % 16]) + " ";
  return line.substr(0, std::min<size_t>(line.size() - 1, 79));
}

const char* Utf8Words[] = {"Zürich", "café", "naïve", "москва", "улица", "東京", "の", "地図",
                           "ελληνικά", "straße", "ünd", "déjà", "vu", "서울", "и", "a"};

std::string Utf8Line(int n) {
  std::string line;
  for (int w = 0; Utf8Columns(line) < 40 + (n * 37) % 38; ++w) line += std::string(Utf8Words[(n + w * 3) % 16]) + " ";
  while (Utf8Columns(line) > 79) line.erase(ByteOfColumn(line, Utf8Columns(line) - 1));
  return line;
}

using LineOf = std::string (*)(int);

// The viewer's layout: key bar, 23 text rows from `top`, status line.
void DrawPage(int top, bool status, LineOf lineOf = TextLine) {
  PutText(std::string(80, ' '), 1, 1, MakeAttr(0, 7), 0, true);
  PutText(" F1=Help  PgUp PgDn  Alt-C=Copy  Esc=Quit", 1, 1, MakeAttr(0, 7), 0, true);
  for (int r = 2; r <= 24; ++r) {
    std::string line = lineOf(top + r - 2);
    PutUtf8(line + std::string(size_t(80 - Utf8Columns(line)), ' '), r, 1, MakeAttr(7, 0));
  }
  std::string st = status ? " Line " + std::to_string(top) + " of 2000" : " Status";
  PutText(st + std::string(80 - st.size(), ' '), 25, 1, MakeAttr(15, 1), 0, true);
}

size_t Bytes(RenderState& state) {
  std::string out;
  RenderFrame(state, CaptureFrame(25, 80), out);
  return out.size();
}

void FrameFigures() {
  UseMemoryBackend();
  SetCursorShape(0x20, 0);  // the viewer hides the cursor
  RenderState state;
  DrawPage(1, true);
  size_t text = 0;
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) text += CellChar(r, c) != ' ';
  }
  std::printf("first frame:                 %5zu bytes (%zu non-blank cells)\n", Bytes(state), text);
  std::printf("unchanged frame:             %5zu bytes\n", Bytes(state));
  DrawPage(2, true);
  std::printf("one-line scroll (+status):   %5zu bytes\n", Bytes(state));
  DrawPage(3, true);
  std::printf("next one-line scroll:        %5zu bytes\n", Bytes(state));
  DrawPage(4, false);
  DrawPage(4, false);
  Bytes(state);
  DrawPage(5, false);
  std::printf("one-line scroll (text only): %5zu bytes (new line %zu chars)\n", Bytes(state),
              TextLine(5 + 22).size());
  DrawPage(25, true);
  std::printf("page flip (PgDn by 20):      %5zu bytes\n", Bytes(state));
  DrawPage(300, true);
  std::printf("jump to another page:        %5zu bytes\n", Bytes(state));
  DrawPage(1, true, Utf8Line);
  std::printf("UTF-8 page after ASCII one:  %5zu bytes\n", Bytes(state));
  DrawPage(2, true, Utf8Line);
  std::printf("UTF-8 one-line scroll:       %5zu bytes\n", Bytes(state));
}

std::string DrainFor(int fd, int quietMs) {
  std::string out;
  char buf[4096];
  pollfd p{fd, POLLIN, 0};
  while (poll(&p, 1, quietMs) > 0) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    out.append(buf, size_t(n));
  }
  return out;
}

pid_t StartOnTerminal(const std::vector<std::string>& argv, int& master) {
  winsize ws{25, 80, 0, 0};
  pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
  if (pid == 0) {
    setenv("TERM", "xterm-256color", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    unsetenv("LESS");
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  return pid;
}

void LessFigure(const char* label, LineOf lineOf) {
  char name[] = "/tmp/virdbenchXXXXXX";
  int fd = mkstemp(name);
  std::string doc;
  for (int n = 1; n <= 2000; ++n) doc += lineOf(n) + "\n";
  if (write(fd, doc.data(), doc.size()) != ssize_t(doc.size())) return;
  close(fd);
  int master = -1;
  pid_t pid = StartOnTerminal({"less", name}, master);
  std::printf("less, %-5s first page:      %5zu bytes\n", label, DrainFor(master, 300).size());
  if (write(master, "j", 1) == 1) {
    std::printf("less, %-5s one-line scroll: %5zu bytes\n", label, DrainFor(master, 300).size());
  }
  if (write(master, "q", 1) != 1) kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  close(master);
  unlink(name);
}

double CpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string field;
  double ticks = 0;
  for (int i = 1; i <= 15 && stat >> field; ++i) {
    if (i == 14 || i == 15) ticks += std::stod(field);
  }
  return ticks / double(sysconf(_SC_CLK_TCK));
}

void IdleFigure(const std::string& label, const std::vector<std::string>& argv) {
  int master = -1;
  pid_t pid = StartOnTerminal(argv, master);
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < until) DrainFor(master, 100);
  std::printf("idle 10 s, %-17s %5.2f s of processor time\n", (label + ":").c_str(), CpuSeconds(pid));
  if (write(master, "\x1b", 1) != 1) kill(pid, SIGTERM);
  DrainFor(master, 200);
  waitpid(pid, nullptr, 0);
  close(master);
}

}  // namespace

int main(int argc, char** argv) {
  FrameFigures();
  LessFigure("ASCII", TextLine);
  LessFigure("UTF-8", Utf8Line);
  if (argc > 1) {
    IdleFigure("demo waiting", {argv[1], "/dev/null", "/dev/null", "wait"});
    IdleFigure("demo polling", {argv[1], "/dev/null", "/dev/null", "poll"});
  }
  if (argc > 2) IdleFigure("document viewer", {argv[2]});
  return 0;
}
