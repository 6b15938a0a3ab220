#include "platform/terminal.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "platform/arriving_input.h"
#include "platform/ending_signals.h"
#include "platform/input.h"
#include "platform/key_decoder.h"
#include "platform/terminal_render.h"

namespace {

// Mouse reporting: button events in SGR coordinates, X10 form as fallback.
constexpr char MouseOn[] = "\x1b[?1000;1002;1006h";
constexpr char MouseOff[] = "\x1b[?1006;1002;1000l";
// Alt as an Esc prefix, and no line wrap so the last cell can be written.
constexpr char TakeOver[] = "\x1b[?1036s\x1b[?1036h\x1b[?7l";
// For a child the cursor stays where the program put it; the scroll region
// is reset with it saved, since resetting homes it.
constexpr char ResetInPlace[] = "\x1b" "7\x1b[r\x1b" "8\x1b[0m";
constexpr char GiveBack[] = "\x1b[?25h\x1b[?7h\x1b[?1036r";

struct Terminal {
  bool tried = false;
  int fd = -1;
  termios saved{};
  bool raw = false;
  bool mouseOn = false;
  int rows = 25, columns = 80;
  int wake[2] = {-1, -1};  // a resize ends the wait for input through it
  RenderState render;
  KeyDecoder decoder;
};

Terminal T;
// The size may have changed and the screen is not known: a resize, or the
// terminal given back to us after a stop.
volatile sig_atomic_t Refresh = 0;
// The program has yet to hear of a resize.
volatile sig_atomic_t Resized = 0;

// The bytes that leave the shown screen for good, made after every frame
// for the signal handlers, which may not build them. Two, so that a signal
// never finds one half made.
struct Leaving {
  char bytes[64];
  size_t size;
};
Leaving Prepared[2] = {};
volatile sig_atomic_t PreparedIndex = 0;

void WriteAll(const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(T.fd, data, size);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return;
    data += n;
    size -= size_t(n);
  }
}

void WriteText(const char* text) { WriteAll(text, std::strlen(text)); }

// Everything below up to the handlers is async-signal-safe.
void EnterRaw() {
  termios raw = T.saved;
  raw.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~tcflag_t(OPOST);
  raw.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(T.fd, TCSADRAIN, &raw);
  WriteText(TakeOver);
  if (T.mouseOn) WriteText(MouseOn);
  T.raw = true;
}

// forGood: the program ends or stops, and the shell's prompt comes next.
void LeaveRaw(bool forGood) {
  if (!T.raw) return;
  if (T.mouseOn) WriteText(MouseOff);
  const Leaving& leaving = Prepared[PreparedIndex];
  std::atomic_signal_fence(std::memory_order_acquire);
  if (forGood && leaving.size > 0) WriteAll(leaving.bytes, leaving.size);
  else WriteText(ResetInPlace);
  WriteText(GiveBack);
  tcsetattr(T.fd, TCSADRAIN, &T.saved);
  T.raw = false;
}

void OnFatal(int sig) {
  LeaveRaw(true);
  signal(sig, SIG_DFL);
  raise(sig);
}

void OnSuspend(int) {
  LeaveRaw(true);
  signal(SIGTSTP, SIG_DFL);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  raise(SIGTSTP);  // stops here until continued
  signal(SIGTSTP, OnSuspend);
  EnterRaw();
  Refresh = 1;
}

void OnContinue(int) {
  if (!T.raw) return;  // OnSuspend takes it from here
  EnterRaw();
  Refresh = 1;
}

void OnResize(int) {
  Refresh = 1;
  Resized = 1;
  int saved = errno;
  if (T.wake[1] >= 0) {
    ssize_t written = write(T.wake[1], "r", 1);  // a full pipe wakes the wait already
    (void)written;
  }
  errno = saved;
}

void Install(int sig, void (*handler)(int)) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sigaction(sig, &sa, nullptr);
}

void InstallHandlers() {
  CatchEndingSignals(OnFatal);
  Install(SIGTSTP, OnSuspend);
  Install(SIGCONT, OnContinue);
  Install(SIGWINCH, OnResize);
}

void PrepareLeaving() {
  std::string text = LeavingSequence(T.render, T.rows);
  int next = 1 - PreparedIndex;
  Leaving& leaving = Prepared[next];
  leaving.size = std::min(text.size(), sizeof leaving.bytes);
  std::memcpy(leaving.bytes, text.data(), leaving.size);
  std::atomic_signal_fence(std::memory_order_release);  // the bytes are in before the index says so
  PreparedIndex = next;
}

void QuerySize() {
  winsize ws{};
  if (ioctl(T.fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    T.rows = ws.ws_row;
    T.columns = ws.ws_col;
  }
}

// The size is asked again as soon as anyone wants it, and the next frame
// paints everything.
void TakeRefresh() {
  if (!Refresh) return;
  Refresh = 0;
  QuerySize();
  T.render.fresh = true;
  PrepareLeaving();
}

std::string Getenv(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The Linux console and dumb terminals report no mouse.
bool NoMouseTerminal() {
  std::string term = Getenv("TERM");
  return term.empty() || term == "linux" || DumbTerminal();
}

void Show(bool last);

void AtExit() {
  if (!T.raw) return;
  Show(true);
  LeaveRaw(true);
}

bool Start() {
  if (T.tried) return T.fd >= 0;
  T.tried = true;
  if (DumbTerminal()) return false;
  T.fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (T.fd < 0) return false;
  if (tcgetattr(T.fd, &T.saved) != 0) {
    close(T.fd);
    T.fd = -1;
    return false;
  }
  std::string colorTerm = Getenv("COLORTERM");
  T.render.trueColor = colorTerm == "truecolor" || colorTerm == "24bit";
  T.render.drawUserGlyphs = Getenv("TERM") != "linux";  // its font has no braille dots
  QuerySize();
  PrepareLeaving();
  if (pipe2(T.wake, O_NONBLOCK | O_CLOEXEC) != 0) T.wake[0] = T.wake[1] = -1;
  InstallHandlers();
  std::atexit(AtExit);
  EnterRaw();
  return true;
}

void Show(bool last) {
  if (!Start()) return;
  TakeRefresh();
  Frame frame = CaptureFrame(T.rows, T.columns);
  frame.last = last;
  std::string out;
  RenderFrame(T.render, frame, out);
  WriteAll(out.data(), out.size());
  PrepareLeaving();
}

void Present() { Show(false); }

int64_t Now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void Deliver(const std::vector<InputEvent>& events) {
  for (const auto& e : events) {
    if (e.kind == InputEvent::Mouse) {
      MouseReport report = e.mouse;
      report.row = TextRowOfTerminalRow(report.row, T.rows);
      DeliverMouse(report);
    } else if (KeyCode(e.key) == KeyCtrlZ) {
      raise(SIGTSTP);  // Ctrl-Z suspends, as the shell would
    } else {
      PushKey(e.key);
    }
  }
}

void TakeWake() {
  char drain[64];
  while (T.wake[0] >= 0 && read(T.wake[0], drain, sizeof drain) > 0) {
  }
  if (!Resized) return;
  Resized = 0;
  DeliverResize();
}

void Pump(int timeoutMs) {
  if (!Start()) {
    // Nobody can type: answer a wait as if Esc were pressed.
    if (timeoutMs != 0) PushKey({27, 1});
    return;
  }
  int decoderWait = DecoderWaitMs(T.decoder, Now());
  int wait = decoderWait >= 0 && (timeoutMs < 0 || decoderWait < timeoutMs) ? decoderWait : timeoutMs;
  // Handles the program reads between keys and the resize's wake-up end the
  // wait too (a negative one is left out by poll).
  pollfd p[3] = {{T.fd, POLLIN, 0}, {T.wake[0], POLLIN, 0}, {TakeArrivalWatch(), POLLIN, 0}};
  std::vector<InputEvent> events;
  int ready = poll(p, 3, wait < 0 ? -1 : wait);
  while (ready > 0 && p[0].revents != 0) {
    char buf[4096];
    ssize_t n = read(T.fd, buf, sizeof buf);
    if (n <= 0) break;
    DecodeBytes(T.decoder, buf, size_t(n), Now(), events);
    ready = poll(p, 1, 0);
  }
  DecodeTimeout(T.decoder, Now(), events);
  Deliver(events);
  TakeWake();
}

void Beep() {
  if (Start()) WriteText("\a");
}

void SetMouseReporting(bool on) {
  if (!Start() || on == T.mouseOn) return;
  WriteText(on ? MouseOn : MouseOff);
  T.mouseOn = on;
}

int RunChild(const std::vector<std::string>& argv) {
  bool owned = Start();
  if (owned) {
    Show(true);
    LeaveRaw(false);
  }
  struct sigaction ignore {}, oldInt{}, oldQuit{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);
  pid_t pid = fork();
  if (pid == 0) {
    signal(SIGINT, SIG_DFL);
    signal(SIGQUIT, SIG_DFL);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  while (pid > 0 && waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  if (owned) {
    EnterRaw();
    T.render.fresh = true;  // the child drew over our screen
  }
  if (pid < 0 || !WIFEXITED(status) || WEXITSTATUS(status) == 127) return -1;
  return WEXITSTATUS(status);
}

int Rows() {
  if (!Start()) return 25;
  TakeRefresh();
  return T.rows;
}

int Columns() {
  if (!Start()) return 80;
  TakeRefresh();
  return T.columns;
}

const PlatformBackend Terminal = {
    Present,
    Pump,
    Now,
    Beep,
    Rows,
    Columns,
    [] { return Start() && !NoMouseTerminal(); },
    SetMouseReporting,
    RunChild,
    AtExit,
};

}  // namespace

const PlatformBackend& TerminalBackend() { return Terminal; }

bool TerminalAvailable() { return Start(); }

bool DumbTerminal() { return Getenv("TERM") == "dumb"; }
