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

// Polls until `done` holds, for up to half a minute: a busy machine (or a
// sanitized build) may take long to start a program or draw a screen, and a
// condition that holds ends the wait at once.
template <typename Pred>
bool WaitFor(Pred done, std::chrono::milliseconds deadline = std::chrono::seconds(30)) {
  auto end = std::chrono::steady_clock::now() + deadline;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// A tmux server of its own, its socket alone in a private directory. The
// server and the directory go when the Tmux does, and when the test process
// ends any other way (a crash, a time-out's kill): a watchdog in a session
// of its own holds the other end of a pipe only this process can write to.
struct Tmux {
  std::string directory, socket;
  int watchdog = -1, lifeline = -1;
  Tmux();
  ~Tmux();
  Tmux(const Tmux&) = delete;
  Tmux& operator=(const Tmux&) = delete;

  std::string Run(const std::string& args) const;
  // A fresh terminal each time: a server already running goes first, so
  // target 0 is always this command's pane.
  void Start(const std::string& command, int rows = 25, int columns = 80) const;
  std::string Capture(bool escapes = false) const;
  std::string Display(const std::string& format) const;
  void Keys(const std::string& keys) const;  // tmux key names, blank-separated
  // Bytes as a terminal would send them (a mouse report, say).
  void SendBytes(const std::string& bytes) const;
  bool Shows(const std::string& text) const;
  // Row `row` (0 at the top) once it reads `want`, else as it reads when the
  // wait gives up: a capture may come while a frame is still arriving.
  std::string AwaitRow(size_t row, const std::string& want) const;
  // Ends the server and waits until it is gone.
  void StopServer() const;
};
