// The viewer: the program inside every self-viewing document.
#include "LoadDocument.h"
#include "dos_helpers.h"
#include "marker_fields.h"
#include "platform/terminal.h"
#include "startup.h"
#include "viewer_state.h"

int main() {
  State.ProgramName = NameMarkerContent();
  std::string error;
  if (!OpenDocument(ProgramPath(), error)) EndViewerWithError("cannot show its document: " + error + ".");
  if (OutputRedirected()) {
    ReadViewerOptions(CommandTail());
    if (!CopyDocumentText(error)) EndViewerWithError(error);
    EndProgram();
  }
  if (!TerminalAvailable()) EndViewerWithError("cannot show its document: there is no terminal to show it on.");
  StartViewer(CommandTail());
  RunViewer();
  EndProgram();
}
