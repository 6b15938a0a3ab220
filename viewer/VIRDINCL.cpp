// The viewer: the program inside every self-viewing document.
#include "LoadDocument.h"
#include "dos_helpers.h"
#include "markers.h"
#include "platform/terminal.h"
#include "platform/text_stream.h"
#include "startup.h"
#include "viewer_state.h"

namespace {

[[noreturn]] void Fail(const std::string& why) {
  StreamError(State.ProgramName + ": cannot show its document: " + why + ".");
  SetExitCode(1);
  EndProgram();
}

}  // namespace

int main() {
  State.ProgramName = NameMarkerContent();
  std::string error;
  if (!OpenDocument(ProgramPath(), error)) Fail(error);
  if (OutputRedirected()) {
    ReadViewerOptions(CommandTail());
    CopyDocumentText();
    EndProgram();
  }
  if (!TerminalAvailable()) Fail("there is no terminal to show it on");
  StartViewer(CommandTail());
  RunViewer();
  EndProgram();
}
