#include "platform/text_stream.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "platform/char_width.h"
#include "platform/cp437.h"
#include "platform/dos_files.h"
#include "platform/dos_system.h"
#include "platform/key_decoder.h"
#include "platform/utf8.h"

namespace {

bool OutIsTerminal() { return StdoutIsTerminal(); }  // a dumb one takes no escapes

// A UTF-8 character shows as itself (a file name, a title typed on the
// command line), one that shows nothing of its own as the mark the screen
// shows for it; any other byte, a control above all, as its PC glyph.
std::string Shown(const std::string& text, int fd) {
  if (isatty(fd) != 1) return text;
  std::string glyphs;
  for (size_t at = 0; at < text.size();) {
    size_t from = at;
    char32_t c;
    bool character = NextUtf8(text, at, c) && c >= 0xA0;  // past ASCII and the C1 controls
    if (!character) {
      glyphs += Cp437Utf8(static_cast<unsigned char>(text[from]));
      at = from + 1;
    } else {
      glyphs += CharWidth(c) < 0 ? Utf8Of(NeverSentMark) : text.substr(from, at - from);
    }
  }
  return glyphs;
}

// The bytes as they are: text already shown, or a control of the program's own.
void WriteOut(const std::string& bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
}

int ReadTerminalKey(int terminal) {
  termios saved{};
  tcgetattr(terminal, &saved);
  termios raw = saved;
  raw.c_lflag &= ~tcflag_t(ICANON | ECHO);  // Ctrl-C still interrupts
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(terminal, TCSANOW, &raw);
  KeyDecoder decoder;
  std::vector<InputEvent> events;
  int key = -1;
  while (events.empty()) {
    pollfd p{terminal, POLLIN, 0};
    if (poll(&p, 1, decoder.pending.empty() ? -1 : EscTimeoutMs) > 0) {
      char buf[64];
      ssize_t n = read(terminal, buf, sizeof buf);
      if (n <= 0) break;
      DecodeBytes(decoder, buf, size_t(n), 0, events);
    } else {
      DecodeTimeout(decoder, EscTimeoutMs, events);
    }
  }
  for (const auto& e : events) {
    if (e.kind == InputEvent::Key) {
      key = e.key.ch;
      break;
    }
  }
  tcsetattr(terminal, TCSANOW, &saved);
  return key;
}

// Unbuffered, so that no byte past what is asked for leaves standard input.
int ReadInputByte() {
  unsigned char byte = 0;
  ssize_t n;
  while ((n = read(STDIN_FILENO, &byte, 1)) < 0 && errno == EINTR) {
  }
  return n == 1 ? byte : -1;
}

}  // namespace

void StreamPrint(const std::string& text) { WriteOut(Shown(text, STDOUT_FILENO)); }

void StreamPrintLine(const std::string& text) { WriteOut(Shown(text, STDOUT_FILENO) + "\n"); }

bool StreamOutputFailed() { return std::ferror(stdout) != 0; }

void StreamBell() { WriteOut("\a"); }

void StreamError(const std::string& line) {
  std::fflush(stdout);
  std::string shown = Shown(line, STDERR_FILENO) + "\n";
  std::fwrite(shown.data(), 1, shown.size(), stderr);
}

void StreamClearScreen() {
  if (OutIsTerminal()) WriteOut("\x1b[H\x1b[2J");
}

bool StreamReadLine(std::string& line) {
  line.clear();
  int c;
  while ((c = ReadInputByte()) >= 0 && c != '\n') line += char(c);
  if (c < 0 && line.empty()) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  RememberTypedName(line);  // it may name a file
  return true;
}

int StreamReadKey() { return isatty(STDIN_FILENO) ? ReadTerminalKey(STDIN_FILENO) : ReadInputByte(); }

int StreamReadTerminalKey() {
  int terminal = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (terminal < 0) return -1;
  int key = ReadTerminalKey(terminal);
  close(terminal);
  return key;
}

void StreamBlankRows(int rows) {
  if (!OutIsTerminal()) return;
  std::string controls = "\r\x1b[K";
  for (int i = 1; i < rows; ++i) controls += "\x1b[A\x1b[K";
  WriteOut(controls);
}
