// The viewer: the program inside every self-viewing document.
#include "LoadDocument.h"
#include "dos_helpers.h"
#include "marker_fields.h"
#include "platform/terminal.h"
#include "startup.h"
#include "viewer_state.h"

namespace {

// Options come before the document, so their help answers even without one.
void OpenOrEnd(bool onScreen) {
  std::string error;
  if (OpenDocument(ProgramPath(), error)) return;
  if (onScreen) ExitSequence();
  EndViewerWithError("cannot show its document: " + error + ".");
}

}  // namespace

int main() {
  State.ProgramName = NameMarkerContent();
  if (OutputRedirected()) {
    ReadViewerOptions(CommandTail());
    OpenOrEnd(false);
    std::string report;
    if (!CopyDocumentText(report)) EndViewerWithError(report);
    EndProgram();
  }
  if (!TerminalAvailable()) EndViewerWithError("cannot show its document: there is no terminal to show it on.");
  StartViewer(CommandTail());
  OpenOrEnd(true);
  RunViewer();
  EndProgram();
}
