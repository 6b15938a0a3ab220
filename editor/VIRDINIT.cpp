// The settings editor: menus that write VIRD.INI.
#include "dos_helpers.h"
#include "editor_options.h"
#include "help_and_version.h"
#include "main_menu.h"
#include "platform/terminal.h"
#include "platform/text_stream.h"

int main() {
  AnswerHelpAndVersion(PrintEditorHelp);
  if (OutputRedirected() || !TerminalAvailable()) {
    EditorOptionStep(CommandTail());  // help and the code table still answer
    StreamError(DumbTerminal() ? "VIRDINIT needs a full-screen terminal; TERM=dumb is not one."
                               : "VIRDINIT needs a terminal: run it with its output on the screen.");
    SetExitCode(1);
    EndProgram();
  }
  StartEditor(CommandTail());
  RunMainMenu();
}
