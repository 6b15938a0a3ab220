#include "debug_log.h"

#include "file_io.h"
#include "options.h"
#include "platform/dos_files.h"
#include "platform/text_stream.h"

namespace {
int Log = -1;
}

// The log lies in the current directory, which may be anyone's: it is
// written only as a file of the user's own, never through a link.
void OpenDebugLog() {
  const std::string shown = ShownName(DebugLogFile);
  if (SecureWanted("")) {
    StreamPrintLine("DEBUG:  No DEBUG results written in secure mode (VIRD_SECURE)");
  } else if (DosCreateOwnFile(DebugLogFile, Log) != DosOk) {
    Log = -1;
    StreamPrintLine("DEBUG:  " + shown + " is a link or not a plain file of yours: no DEBUG results written");
  } else {
    StreamPrintLine("DEBUG:  Writing DEBUG results to " + shown);
  }
}

bool Debugging() { return Log >= 0; }

// A log that cannot be written must not stop the build it describes.
void DebugLine(const std::string& line) {
  if (Log >= 0) WriteAll(Log, line + "\r\n");
}
