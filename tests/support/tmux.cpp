#include "support/tmux.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unistd.h>

std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> Rows(const std::string& capture) {
  std::vector<std::string> rows;
  size_t start = 0;
  for (size_t nl; (nl = capture.find('\n', start)) != std::string::npos; start = nl + 1) {
    rows.push_back(capture.substr(start, nl - start));
  }
  return rows;
}

bool HaveTmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

Tmux::Tmux() {
  static int sessions = 0;
  socket = "virdtest" + std::to_string(getpid()) + "_" + std::to_string(++sessions);
}

Tmux::~Tmux() { Run("kill-server"); }

std::string Tmux::Run(const std::string& args) const {
  std::string out;
  FILE* p = popen(("tmux -L " + socket + " " + args + " 2>/dev/null").c_str(), "r");
  if (!p) return out;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  pclose(p);
  return out;
}

// A server killed just before may still be going away and refuse the new
// session, so a refused start is tried again.
void Tmux::Start(const std::string& command, int rows, int columns) const {
  std::string start = "tmux -L " + socket + " new-session -d -x " + std::to_string(columns) + " -y " +
                      std::to_string(rows) + " " + ShellQuote(command) + " 2>/dev/null";
  for (int attempt = 0; attempt < 50 && std::system(start.c_str()) != 0; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

std::string Tmux::Capture(bool escapes) const {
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
    std::snprintf(byte, sizeof byte, " %02x", c);
    hex += byte;
  }
  Keys("-H" + hex);
}

bool Tmux::Shows(const std::string& text) const { return Capture().find(text) != std::string::npos; }
