// A private tmux server for end-to-end tests: start a program in a pane,
// type with send-keys, read the screen with capture-pane.
#pragma once

#include <chrono>
#include <string>
#include <thread>
#include <vector>

std::string ShellQuote(const std::string& s);
std::string ReadFile(const std::string& path);
// capture-pane output split into rows.
std::vector<std::string> Rows(const std::string& capture);
bool HaveTmux();

// A cell of a capture with escapes (capture-pane -e): its character and
// the colours it shows in; -1 is the terminal's default colour.
struct CapturedCell {
  std::string text;
  int fg = -1, bg = -1;
  bool blink = false;
};
std::vector<std::vector<CapturedCell>> CapturedCells(const std::string& capture);
// The same to the eye: a blank shows only its background and blink.
bool LookAlike(const CapturedCell& a, const CapturedCell& b);

struct Tmux {
  std::string socket;
  Tmux();
  ~Tmux();
  Tmux(const Tmux&) = delete;
  Tmux& operator=(const Tmux&) = delete;

  std::string Run(const std::string& args) const;
  void Start(const std::string& command, int rows = 25, int columns = 80) const;
  std::string Capture(bool escapes = false) const;
  std::string Display(const std::string& format) const;
  void Keys(const std::string& keys) const;  // tmux key names, blank-separated
  // Bytes as a terminal would send them (a mouse report, say).
  void SendBytes(const std::string& bytes) const;
  bool Shows(const std::string& text) const;
};

// Polls for up to fifteen seconds: sanitized builds on a loaded machine
// start slowly, and a condition that holds ends the wait at once.
template <typename Pred>
bool WaitFor(Pred done) {
  for (int i = 0; i < 300; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return done();
}
