#include "debug_log.h"

#include "platform/dos_files.h"

namespace {
int Log = -1;
}

void OpenDebugLog() {
  if (DosCreate("VIRD.DBG", Log) != DosOk) Log = -1;
}

bool Debugging() { return Log >= 0; }

void DebugLine(const std::string& line) {
  if (Log < 0) return;
  std::string text = line + "\r\n";
  int32_t written = 0;
  DosWrite(Log, text.data(), int32_t(text.size()), written);
}
