#include "debug_log.h"

#include "file_io.h"
#include "platform/dos_files.h"

namespace {
int Log = -1;
}

void OpenDebugLog() {
  if (DosCreate(DebugLogFile, Log) != DosOk) Log = -1;
}

bool Debugging() { return Log >= 0; }

// A log that cannot be written must not stop the build it describes.
void DebugLine(const std::string& line) {
  if (Log >= 0) WriteAll(Log, line + "\r\n");
}
