/*
 * Checks the open program file against the document's integrity record, polling Esc through
 * KeepVerifying between pieces, and reports each outcome on the status row. A bare pager file has
 * nothing to check, and an unreadable file ends the program.
 */
#include "verify_document.h"

#include "integrity.h"
#include "keyboard_mouse.h"
#include "notice.h"
#include "startup.h"
#include "viewer_state.h"

namespace {
bool KeepVerifying() { return !EscPressed(); }
}  // namespace

void VerifyDocument() {
  if (State.Pager) {
    ShowNotice("Nothing to verify: this is no built document");
    return;
  }
  ShowOnStatusRow("Verifying the document (Esc stops)...");
  int error = 0;
  switch (CheckIntegrity(State.ProgramFile, State.Integrity, KeepVerifying, error)) {
    case Integrity::Verified: ShowOnStatusRow("Verified: unchanged since it was built"); break;
    case Integrity::Changed: ShowNotice("Changed since it was built: do not trust what it shows"); break;
    case Integrity::NoRecord: ShowNotice("Cannot verify: built before documents kept an integrity record"); break;
    case Integrity::Stopped: ShowNotice("Verification stopped"); break;
    // EndOnReadError never returns, so this case needs no break.
    case Integrity::Unreadable: EndOnReadError(error);
  }
}
