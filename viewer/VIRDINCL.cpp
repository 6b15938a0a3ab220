// The viewer: the program inside every self-viewing document.
#include "LoadDocument.h"
#include "dos_helpers.h"
#include "help_and_version.h"
#include "marker_fields.h"
#include "pager_input.h"
#include "platform/dos_system.h"
#include "platform/terminal.h"
#include "program_layout.h"
#include "startup.h"
#include "viewer_options.h"
#include "viewer_state.h"

namespace {

void PrintHelp() { PrintViewerHelp(NameMarkerContent()); }

// Options come before the document's fault, so their help answers even
// without one; the fault then ends the program before the screen is used.
void OpenOrEnd() {
  std::string error;
  DocumentState state = OpenDocument(ProgramPath(), error);
  if (state == DocumentState::Whole) return;
  ReadViewerOptions(CommandTail());
  switch (state) {
    case DocumentState::Absent:
      if (OpenPagerInput()) return;
      EndViewerWithError("the VIRD viewer, with no document in it; make one with: virdmake FILE; "
                         "show a file with: vird FILE, or: COMMAND | vird");
    case DocumentState::Damaged: EndWithError(HostProgramName() + ": " + error, 1);
    default: EndViewerWithError("cannot show its document: " + error + ".");
  }
}

}  // namespace

int main() {
  AnswerHelpAndVersion(PrintHelp);
  State.ProgramName = NameMarkerContent();
  OpenOrEnd();
  if (OutputRedirected()) {
    ReadViewerOptions(CommandTail());
    std::string report;
    if (!CopyDocumentText(report)) EndViewerWithError(report);
    EndProgram();
  }
  if (!TerminalAvailable()) EndViewerWithError("cannot show its document: there is no terminal to show it on.");
  KeepArrivingText();
  StartViewer(CommandTail());
  RunViewer();
  EndProgram();
}
