// Prints what the system helpers report inside this process, one per line,
// and ends through the exit-code routine: "/EXIT=n" words set the code,
// "/STATE=text" words replace the state file "places" with the text.
#include <cstdio>
#include <string>

#include "dos_helpers.h"
#include "platform/state_file.h"

int main(int argc, char** argv) {
  std::printf("TAIL=[%s]\n", CommandTail().c_str());
  std::printf("PATH=[%s]\n", ProgramPath().c_str());
  std::printf("REDIRECTED=%d\n", OutputRedirected() ? -1 : 0);
  for (int i = 1; i < argc; ++i) {
    std::string word = argv[i];
    if (word.rfind("/EXIT=", 0) == 0) SetExitCode(std::stoi(word.substr(6)));
    if (word.rfind("/STATE=", 0) == 0) std::printf("STATE=%d\n", WriteStateFile("places", word.substr(7)) ? 1 : 0);
  }
  std::fflush(stdout);
  EndProgram();
}
