/*
 * Builds the given text into a program with the real builder, opens that program in this process
 * on the in-memory screen and starts the viewer. Row, Attrs and ResizeTerminal then read or resize
 * that screen, and the destructor closes any program file still open.
 */
#include "viewer/viewer_fixture.h"

#include <cstdlib>

#include "LoadDocument.h"
#include "platform/backend.h"
#include "platform/dos_files.h"
#include "platform/memory_backend.h"
#include "startup.h"
#include "support/process.h"
#include "viewer_state.h"

namespace {

// A copy of the active backend whose rows and columns report the sizes below; it is copied only
// when not already in use, so repeated resizes keep the rest of the first backend.
PlatformBackend Resized;
int ResizedRows = 25, ResizedColumns = 80;

}  // namespace

ViewerTest::~ViewerTest() {
  if (State.ProgramFile >= 0) DosClose(State.ProgramFile);
  State.ProgramFile = -1;
}

void ViewerTest::Open(const std::string& content, const std::vector<std::string>& builderArgs,
                      int terminalRows, bool mouse, const std::string& options) {
  tree.AddFile("doc.txt", content);
  std::vector<std::string> argv{VIRD_BIN_DIR "/virdmake", "doc.txt", "/OVERWRITE"};
  argv.insert(argv.end(), builderArgs.begin(), builderArgs.end());
  ASSERT_EQ(RunCaptured(argv).exitCode, 0);
  UseMemoryBackend(terminalRows, 80, mouse);
  State = ViewerState{};
  Settings = ViewerSettings{};
  State.ProgramName = "DOC";
  // Reading places go to the test's own tree, never the user's.
  setenv("XDG_STATE_HOME", (tree.Path() + "/state").c_str(), 1);
  std::string error;
  ASSERT_EQ(OpenDocument("DOC.EXE", error), DocumentState::Whole) << error;
  StartViewer(options);
}

void ViewerTest::ResizeTerminal(int rows, int columns) {
  if (&Backend() != &Resized) Resized = Backend();
  ResizedRows = rows;
  ResizedColumns = columns;
  Resized.rows = [] { return ResizedRows; };
  Resized.columns = [] { return ResizedColumns; };
  UseBackend(&Resized);
}

std::string ViewerTest::Row(int row) {
  std::string text = ScreenText(row);
  // An all-blank row gives npos, and npos + 1 wraps to 0, so the whole row is erased to an empty
  // string.
  return text.erase(text.find_last_not_of(' ') + 1);
}

std::string ViewerTest::Attrs(int row) { return ScreenAttrs(row); }

std::string NumberedLines(int count, const std::string& tail) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "Line " + std::to_string(i) + tail + "\r\n";
  return text;
}
