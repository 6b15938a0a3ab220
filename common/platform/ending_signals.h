// The signals that end a program unless it catches them: the terminal's
// give-back and the removal of a half-written file both need every one.
#pragma once

#include <csignal>

// Installs `handler` for every catchable signal whose default action ends
// the process, the real-time ones included, except one the program was
// started ignoring (nohup). The handlers found go to before[signal] when
// given (an array of NSIG).
void CatchEndingSignals(void (*handler)(int), struct sigaction* before = nullptr);
