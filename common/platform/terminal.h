// The user's terminal as the PC's screen, keyboard and mouse. It is taken
// over on first use and always given back: at exit, on a fatal signal, for
// a child program and while suspended.
#pragma once

#include "platform/backend.h"

const PlatformBackend& TerminalBackend();
// True when a controlling terminal could be taken over.
bool TerminalAvailable();
// TERM=dumb: a terminal that takes no escape sequences, so the programs
// treat it as no terminal at all.
bool DumbTerminal();
