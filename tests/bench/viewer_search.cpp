/*
 * Drives the built viewer on a pseudo-terminal the way a user would and times its searches. Every
 * byte the program sends is kept in one string, and ScreenRows replays that whole string through
 * MiniTerminal to read the screen. Search presses the search key and then types the text, waiting
 * for output after each; SecondsToResult then presses Enter and times until the bell or "not
 * found". Both public functions wait up to 30 s for the first frame and quit with Escape.
 */
#include "bench/viewer_search.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <regex>
#include <vector>

#include "bench/pty_session.h"
#include "support/mini_terminal.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Rows = 25;
constexpr auto LongestSearch = std::chrono::minutes(2);

// The screen after everything sent so far, a row a string; characters
// beyond ASCII read as '?'.
std::vector<std::string> ScreenRows(const std::string& sent) {
  // The whole stream is replayed on each call, so each check costs more the longer the session
  // runs.
  MiniTerminal screen(Rows, 80);
  screen.Feed(sent);
  std::vector<std::string> rows;
  for (int r = 0; r < Rows; ++r) {
    std::string row;
    for (int c = 0; c < 80; ++c) {
      char32_t glyph = screen.At(r, c).glyph;
      row += glyph < 0x80 ? char(glyph) : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

bool Shows(const std::string& sent, const std::string& text) {
  auto rows = ScreenRows(sent);
  return std::any_of(rows.begin(), rows.end(),
                     [&](const std::string& row) { return row.find(text) != std::string::npos; });
}

// The count after "Line     1:" on the status line.
int ReachedLines(const std::string& sent) {
  // For example "Line     1:  16000" gives 16000; a screen with no such row gives 0.
  static const std::regex count("Line +1: *([0-9]+)");
  std::smatch m;
  for (const auto& row : ScreenRows(sent)) {
    if (std::regex_search(row, m, count)) return std::stoi(m[1]);
  }
  return 0;
}

// From Enter until "not found" shows, or the bell that goes with it:
// the viewer may paint its page over the message before it sends a frame.
double SecondsToResult(const PtySession& s, std::string& sent) {
  auto start = Clock::now();
  if (!SendKeys(s, "\r")) return -1;
  size_t from = sent.size();
  pollfd p{s.master, POLLIN, 0};
  char buf[4096];
  // A 1000 ms poll with no data leaves revents at 0, so n is 0 and the loop waits again; a failing
  // poll or the two-minute limit gives -1.
  while (Clock::now() - start < LongestSearch && poll(&p, 1, 1000) >= 0) {
    ssize_t n = p.revents ? read(s.master, buf, sizeof buf) : 0;
    // A read error, or a readable terminal that yields zero bytes, means the program has gone.
    if (n < 0 || (p.revents && n == 0)) return -1;
    sent.append(buf, size_t(n));
    // The bell counts only among the bytes after Enter, and the screen is rebuilt only when new
    // bytes came.
    if (sent.find('\a', from) != std::string::npos || (n && Shows(sent, "not found"))) {
      double seconds = std::chrono::duration<double>(Clock::now() - start).count();
      // The rest of the frame is collected after the time is taken, so it does not count in the
      // figure.
      ReadBurst(s, 0, &sent);
      return seconds;
    }
  }
  return -1;
}

double Search(const PtySession& s, const std::string& key, const std::string& text, std::string& sent) {
  SendKeys(s, key);
  // The key must bring the prompt and the text its echo, each within 2 s; otherwise Enter is never
  // pressed and the result is -1.
  if (!ReadBurst(s, 2000, &sent).bytes || !SendKeys(s, text) || !ReadBurst(s, 2000, &sent).bytes) return -1;
  return SecondsToResult(s, sent);
}

}  // namespace

ViewerSearch SearchAbsentText(const std::string& program, const std::string& text) {
  PtySession s = StartOnPty({program}, Rows, 80);
  ViewerSearch result;
  std::string sent;
  // With no first frame within 30 s, both times stay -1 and reachedLines stays 0.
  if (ReadBurst(s, 30000, &sent).bytes) {
    result.reachedLines = ReachedLines(sent);
    std::string lower = text;
    // The folded search gets the text in lower case, and the exact one runs afterwards in the same
    // session with the text as given.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    result.foldedSeconds = Search(s, "f", lower, sent);
    result.exactSeconds = Search(s, "/", text, sent);
  }
  StopSession(s, "\x1b");
  return result;
}

double SearchAbsentPattern(const std::string& program, const std::string& pattern) {
  PtySession s = StartOnPty({program}, Rows, 80);
  std::string sent;
  double seconds = -1;
  // "\x12" is Ctrl-R, which switches the prompt to patterns.
  if (ReadBurst(s, 30000, &sent).bytes) seconds = Search(s, "/\x12", pattern, sent);
  StopSession(s, "\x1b");
  return seconds;
}
