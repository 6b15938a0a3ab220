// Standard output on a pseudo-terminal for as long as it lives, so code
// that speaks only to a screen does so under test too. Test failures print
// to standard output: check results after it is gone.
#pragma once

#include <pty.h>
#include <unistd.h>

struct StdoutOnTerminal {
  int master = -1, slave = -1, saved = -1;
  StdoutOnTerminal() {
    openpty(&master, &slave, nullptr, nullptr, nullptr);
    saved = dup(STDOUT_FILENO);
    dup2(slave, STDOUT_FILENO);
  }
  ~StdoutOnTerminal() {
    dup2(saved, STDOUT_FILENO);
    for (int fd : {saved, slave, master}) close(fd);
  }
  StdoutOnTerminal(const StdoutOnTerminal&) = delete;
  StdoutOnTerminal& operator=(const StdoutOnTerminal&) = delete;
};
