/*
 * Drives a private tmux server by running the tmux command against its own socket, and turns
 * capture-pane output into rows or into coloured cells. A Tmux first makes a private directory,
 * then spawns a watchdog shell that reads a pipe whose write end only this process holds. When
 * that end closes, the watchdog kills the server and removes the directory. Start stops any
 * earlier server before it opens a session, so target 0 is the new pane. Capture, Display, Keys
 * and SendBytes all go through Run, which returns what the command printed.
 */
#include "support/tmux.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

#include "support/process.h"

// Wraps the text in single quotes and turns each ' into '\'', which closes the quote, adds an
// escaped quote and reopens it. For example, it's becomes 'it'\''s'.
std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Reads the whole file as bytes. A file that cannot be opened gives an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

namespace {

// SGR parameters as tmux writes them in a capture: 16 colours, 256 colours,
// defaults and resets.
void ApplySgr(CapturedCell& pen, const std::vector<int>& p) {
  // Parameters are applied left to right, so "0;31" first resets and then sets the foreground to
  // 1. The bright codes 90–97 and 100–107 map to colours 8–15.
  for (size_t i = 0; i < p.size(); ++i) {
    int v = p[i];
    if (v == 0) pen = CapturedCell{};
    else if (v == 5) pen.blink = true;
    else if (v == 25) pen.blink = false;
    else if (v >= 30 && v <= 37) pen.fg = v - 30;
    else if (v >= 90 && v <= 97) pen.fg = v - 90 + 8;
    else if (v == 39) pen.fg = -1;
    else if (v >= 40 && v <= 47) pen.bg = v - 40;
    else if (v >= 100 && v <= 107) pen.bg = v - 100 + 8;
    else if (v == 49) pen.bg = -1;
    else if ((v == 38 || v == 48) && i + 2 < p.size() && p[i + 1] == 5) {
      (v == 38 ? pen.fg : pen.bg) = p[i + 2];
      // The sequence 38;5;n or 48;5;n picks 256-colour index n, so "38;5;208" sets the foreground
      // to 208. The 5 and the index are skipped so they are not read again as codes.
      i += 2;
    }
  }
}

// Splits on ';' or ':', and an empty field counts as 0. For example, "" gives {0} and "1;;4" gives
// {1, 0, 4}, which ApplySgr reads as a reset.
std::vector<int> SgrParams(const std::string& body) {
  std::vector<int> params;
  size_t start = 0;
  for (size_t end; start <= body.size(); start = end + 1) {
    end = body.find_first_of(";:", start);
    if (end == std::string::npos) end = body.size();
    params.push_back(end > start ? std::atoi(body.substr(start, end - start).c_str()) : 0);
  }
  return params;
}

}  // namespace

// The rows start with one empty row, and each newline opens another. An escape sequence runs to
// the first of the listed final letters. Only 'm' changes the pen; the others are skipped. A
// sequence with no final letter ends the parse.
std::vector<std::vector<CapturedCell>> CapturedCells(const std::string& capture) {
  std::vector<std::vector<CapturedCell>> rows(1);
  CapturedCell pen;
  for (size_t i = 0; i < capture.size();) {
    unsigned char b = static_cast<unsigned char>(capture[i]);
    if (b == 0x1B && i + 1 < capture.size() && capture[i + 1] == '[') {
      size_t end = capture.find_first_of("ABCDEFGHJKSTfmhlr", i + 2);
      if (end == std::string::npos) break;
      if (capture[end] == 'm') ApplySgr(pen, SgrParams(capture.substr(i + 2, end - i - 2)));
      i = end + 1;
    } else if (b == '\n') {
      rows.emplace_back();
      ++i;
    } else {
      // The lead byte gives the length of the UTF-8 sequence. Any continuation bytes after it are
      // added to the same cell.
      size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
      while (i + len < capture.size() && (static_cast<unsigned char>(capture[i + len]) & 0xC0) == 0x80) ++len;
      CapturedCell cell = pen;
      cell.text = capture.substr(i, len);
      rows.back().push_back(cell);
      i += len;
    }
  }
  // A capture that ends in a newline leaves a trailing empty row, which is dropped. So "ab\n"
  // gives one row.
  if (rows.back().empty()) rows.pop_back();
  return rows;
}

bool LookAlike(const CapturedCell& a, const CapturedCell& b) {
  if (a.text != b.text || a.bg != b.bg || a.blink != b.blink) return false;
  // A blank shows no foreground, so two spaces differ only by background or blink.
  return a.text == " " || a.fg == b.fg;
}

// Only text ended by a newline counts as a row, so text after the last newline is not returned.
std::vector<std::string> Rows(const std::string& capture) {
  std::vector<std::string> rows;
  size_t start = 0;
  for (size_t nl; (nl = capture.find('\n', start)) != std::string::npos; start = nl + 1) {
    rows.push_back(capture.substr(start, nl - start));
  }
  return rows;
}

bool HaveTmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

namespace {

// Gone, or a zombie nobody has reaped yet.
bool ProcessGone(pid_t pid) {
  // Signal 0 only checks that the process exists. The state letter follows the last ')' and a
  // space, because the command name inside the parentheses may itself contain ')'.
  if (kill(pid, 0) != 0) return true;
  std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  size_t paren = stat.rfind(')');
  return paren != std::string::npos && paren + 2 < stat.size() && stat[paren + 2] == 'Z';
}

// Waits for the end of `lifeline`, which is EOF once the test process has
// closed it or died, then kills the server and removes its directory.
pid_t SpawnWatchdog(const std::string& directory, int lifeline) {
  // The read end of the pipe becomes the watchdog's standard input. cat blocks until end of file,
  // and the directory is passed as $0 for the script.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, lifeline, STDIN_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);  // out of reach of a kill of the test's group
  std::string script = "cat >/dev/null; tmux -S \"$0/socket\" kill-server 2>/dev/null; rm -rf \"$0\"";
  std::string shell = "/bin/sh", dashC = "-c";
  char* argv[] = {shell.data(), dashC.data(), script.data(), const_cast<char*>(directory.c_str()), nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, "/bin/sh", &actions, &attributes, argv, environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  return pid;
}

}  // namespace

Tmux::Tmux() {
  std::string templ = (std::filesystem::temp_directory_path() / "virdtmuxXXXXXX").string();
  if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
  directory = templ;
  socket = directory + "/socket";
  int ends[2];
  // O_CLOEXEC keeps the write end out of tmux and popen children. If a child held it, the watchdog
  // would not see end of file when this process ends.
  if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  watchdog = SpawnWatchdog(directory, ends[0]);
  // The parent keeps only the write end. From now on the pipe reaches end of file when this
  // process closes it or exits.
  close(ends[0]);
  lifeline = ends[1];
  if (watchdog < 0) throw std::runtime_error("cannot start the tmux watchdog");
}

Tmux::~Tmux() {
  // Closing the lifeline sets the watchdog's cleanup going. waitpid is retried after EINTR, so the
  // destructor returns only once the server and directory are gone.
  close(lifeline);
  int status = 0;
  while (waitpid(watchdog, &status, 0) < 0 && errno == EINTR) {
  }
}

std::string Tmux::Run(const std::string& args) const {
  std::string out;
  // Standard error is thrown away. The result is the command's standard output, or empty if popen
  // fails.
  FILE* p = popen(("tmux -S " + ShellQuote(socket) + " " + args + " 2>/dev/null").c_str(), "r");
  if (!p) return out;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  pclose(p);
  return out;
}

void Tmux::StopServer() const {
  std::string pid = Run("display -p '#{pid}'");
  // An empty answer means no server answers on the socket, so there is nothing to stop.
  if (pid.empty()) return;
  Run("kill-server");
  // Waits until the server process is gone or is a zombie, so the next Start cannot reach a dying
  // server.
  WaitFor([&] { return ProcessGone(pid_t(std::stoi(pid))); });
}

void Tmux::Start(const std::string& command, int rows, int columns) const {
  UsePrivateStateHome();
  StopServer();
  std::string start = "tmux -S " + ShellQuote(socket) + " new-session -d -x " + std::to_string(columns) + " -y " +
                      std::to_string(rows) + " " + ShellQuote(command) + " 2>/dev/null";
  // new-session is retried every 50 ms until it succeeds, for up to 30 seconds.
  WaitFor([&] { return std::system(start.c_str()) == 0; });
}

std::string Tmux::Capture(bool escapes) const {
  // With -e the colours are kept as escape sequences, which CapturedCells reads.
  return Run(std::string("capture-pane -p") + (escapes ? " -e" : "") + " -t 0");
}

std::string Tmux::Display(const std::string& format) const {
  return Run("display -p -t 0 " + ShellQuote(format));
}

void Tmux::Keys(const std::string& keys) const { Run("send-keys -t 0 " + keys); }

void Tmux::SendBytes(const std::string& bytes) const {
  std::string hex;
  for (unsigned char c : bytes) {
    char byte[4];
    // Each byte becomes a blank and two hex digits, for example ESC becomes " 1b". send-keys -H
    // sends these as raw bytes.
    std::snprintf(byte, sizeof byte, " %02x", c);
    hex += byte;
  }
  Keys("-H" + hex);
}

bool Tmux::Shows(const std::string& text) const { return Capture().find(text) != std::string::npos; }

std::string Tmux::AwaitRow(size_t row, const std::string& want) const {
  auto shown = [&] {
    auto rows = Rows(Capture());
    // A row past the end of the capture reads as empty.
    return row < rows.size() ? rows[row] : std::string();
  };
  std::string now;
  // now keeps the last capture, so the caller sees the row as it stood when the wait ended.
  WaitFor([&] { return (now = shown()) == want; });
  return now;
}
