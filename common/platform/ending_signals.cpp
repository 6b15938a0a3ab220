/*
 * Sets one handler on each listed ending signal, then on every real-time signal from SIGRTMIN to
 * SIGRTMAX, recording each old disposition in before[sig] when an array is given.
 */
#include "platform/ending_signals.h"

namespace {

constexpr int EndingSignals[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGILL,  SIGTRAP,   SIGABRT, SIGBUS,  SIGFPE,
                                 SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM,   SIGTERM, SIGXCPU, SIGXFSZ,
                                 SIGIO,   SIGVTALRM, SIGPROF, SIGSYS,  SIGSTKFLT, SIGPWR};

void Catch(int sig, void (*handler)(int), struct sigaction* before) {
  struct sigaction old {}, sa {};
  // A failed query or an inherited SIG_IGN leaves that signal untouched and unrecorded in before.
  if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) return;
  if (before) before[sig] = old;
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sigaction(sig, &sa, nullptr);
}

}  // namespace

void CatchEndingSignals(void (*handler)(int), struct sigaction* before) {
  for (int sig : EndingSignals) Catch(sig, handler, before);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) Catch(sig, handler, before);
}
