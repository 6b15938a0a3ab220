// The viewer at work on a document made from the input, on the in-memory
// screen, driven by keys and clicks from the same input.
//
// Input: 12 bytes of document shape (viewer_document.h), a screen byte
// (bits 0-1 rows 25, 43, 50 or 30; bits 2-3 columns 80, 40, 132 or 100;
// bit 4 no mouse), an option byte (bit 0 /MONO, 1 /CP437, 2 /VGA, 3 /-DOS,
// 4 a start line, picked by the next byte), a start-line byte, the
// script's length in one byte, the script (viewer_script.h), then the text.

#include <cstdlib>
#include <filesystem>
#include <iterator>

#include "LoadDocument.h"
#include "platform/dos_files.h"
#include "platform/memory_backend.h"
#include "startup.h"
#include "viewer_document.h"
#include "viewer_script.h"
#include "viewer_state.h"

namespace {

namespace fs = std::filesystem;

// Copies land here and the printer ports are redirected here; emptied
// before each input, gone when the run ends.
fs::path ScratchDirectory;

void RemoveScratchDirectory() { fs::remove_all(ScratchDirectory); }

void EmptyScratchDirectory() {
  for (const auto& entry : fs::directory_iterator(ScratchDirectory)) fs::remove_all(entry.path());
}

struct ViewerRun {
  int rows = 25, columns = 80;
  bool mouse = true;
  std::string options = "/-I";
};

ViewerRun TakeViewerRun(FuzzInput& in) {
  static constexpr int Rows[] = {25, 43, 50, 30}, Columns[] = {80, 40, 132, 100};
  static const char* const StartLines[] = {"1", "2", "16000", "16001", "32768", "2147483647", "2147483648", "1e10"};
  ViewerRun run;
  uint8_t screen = TakeByte(in), options = TakeByte(in), startLine = TakeByte(in);
  run.rows = Rows[screen & 3];
  run.columns = Columns[(screen >> 2) & 3];
  run.mouse = (screen & 0x10) == 0;
  static const char* const Words[] = {" /MONO", " /CP437", " /VGA", " /-DOS"};
  for (size_t bit = 0; bit < std::size(Words); ++bit) {
    if (options & (1 << bit)) run.options += Words[bit];
  }
  if (options & 0x10) run.options += std::string(" /") + StartLines[startLine % std::size(StartLines)];
  return run;
}

// As the viewer's main does, less what needs a terminal and the process's
// own program file; every piece of the viewer's state starts afresh.
void View(const std::string& programFile, const ViewerRun& run, FuzzInput script) {
  UseMemoryBackend(run.rows, run.columns, run.mouse);
  ScriptViewerInput(script, ScratchDirectory.string());
  State = ViewerState{};
  Settings = ViewerSettings{};
  State.ProgramName = "DOC";
  ForgetTypedNames();
  std::string error;
  if (OpenDocument(programFile, error) == DocumentState::Whole) {
    try {
      StartViewer(run.options);
      RunViewer();
    } catch (const ScriptExhausted&) {
    }
  }
  if (State.ProgramFile >= 0) DosClose(State.ProgramFile);
  State.ProgramFile = -1;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string dir = (fs::temp_directory_path() / "vird-viewer-fuzz-XXXXXX").string();
  FUZZ_CHECK(mkdtemp(dir.data()) != nullptr);
  ScratchDirectory = dir;
  std::atexit(RemoveScratchDirectory);
  // Every printer port, PRN: too, goes to a file: no spooler, no device.
  const std::string printer = (ScratchDirectory / "printer.out").string();
  for (const char* port : {"PRN", "LPT1", "LPT2", "LPT3", "LPT4", "COM1", "COM2", "COM3", "COM4", "AUX"}) {
    setenv((std::string("VIRD_") + port).c_str(), printer.c_str(), 1);
  }
  unsetenv("VIRD");
  // Reading places too stay in the scratch directory.
  setenv("XDG_STATE_HOME", (ScratchDirectory / "state").c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in{data, size};
  DocumentShape shape = TakeDocumentShape(in);
  ViewerRun run = TakeViewerRun(in);
  FuzzInput script = TakeBytes(in, TakeByte(in));
  std::string file = MakeProgramFile(shape, Rest(in));
  EmptyScratchDirectory();
  View(FillScratchFile(file), run, script);
  return 0;
}
