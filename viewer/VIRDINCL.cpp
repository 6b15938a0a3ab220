// The viewer: the program inside every self-viewing document.
#include "LoadDocument.h"
#include "dos_helpers.h"
#include "markers.h"
#include "platform/text_stream.h"
#include "viewer_state.h"

ViewerState State;

int main() {
  State.ProgramName = NameMarkerContent();
  std::string error;
  if (!OpenDocument(error)) {
    StreamError(State.ProgramName + ": cannot show its document: " + error + ".");
    SetExitCode(1);
    EndProgram();
  }
  State.DocTitle = TitleMarkerContent();
  State.DocDate = DateMarkerContent();
  CopyDocumentText();
  EndProgram();
}
