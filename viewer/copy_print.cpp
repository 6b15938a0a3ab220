#include "copy_print.h"

#include <algorithm>

#include "EXTFSPEC.h"
#include "GetKey.h"
#include "commands.h"
#include "dos_helpers.h"
#include "file_io.h"
#include "keyboard_mouse.h"
#include "line_index.h"
#include "notice.h"
#include "platform/console.h"
#include "platform/devices.h"
#include "platform/dos_files.h"
#include "platform/keys.h"
#include "screen.h"
#include "string_ops.h"
#include "viewer_state.h"
#include "visible_page.h"
#include "wrapped_page.h"

namespace {

// A file as the user knows it, in the screen's characters; a device by
// its DOS name.
std::string Shown(const std::string& destination) {
  return IsDeviceName(destination) ? destination : PcText(ShownName(destination));
}

void ReportWriteFailure(const std::string& destination, int error) {
  ReportNotice("Cannot write to " + Shown(destination) + " (" + DosErrorCause(destination, error) + ")");
}

// A row of the dialogue: blanked from column 1, then the question; the
// brief form where the full one leaves no room on the row.
void Ask(int row, const std::string& question, const std::string& brief = "") {
  ConsoleLocate(row, 1);
  ClearToEndOfLine();
  ConsolePrint(brief.empty() || int(question.size()) < PageColumns() ? question : brief);
}

uint8_t WaitKeyUpper() {
  int ch = 0, scan = 0, left = 0, right = 0;
  WaitKeyOrClick(false, ch, scan, left, right);
  return UpperChar(uint8_t(ch));
}

// Where the lines go, and what a failed copy must give back.
struct Destination {
  std::string name;
  WriteMode mode;
  Replacement file{};  // a new file is written beside the old one
  bool existed = true;
  int64_t oldLength = 0;
};

int OpenDestination(Destination& d) {
  if (IsDeviceName(d.name)) return DosOpenDevice(d.name, d.file.handle);
  if (d.mode == WriteMode::Overwrite) return BeginReplacement(d.name, d.file);
  d.existed = FileExists(d.name);
  if (int error = DosOpenAppend(d.name, d.file.handle)) return error;
  int error = FileLength(d.file.handle, d.oldLength);
  if (error) DosClose(d.file.handle);
  return error;
}

// After a failure a file is as it was: a new one goes, an appended one gets
// its old length back. A device keeps what it got.
int CloseDestination(Destination& d, bool failed) {
  if (IsDeviceName(d.name)) return DosCloseDevice(d.file.handle);
  if (d.mode == WriteMode::Overwrite) {
    if (!failed) return FinishReplacement(d.file);
    AbandonReplacement(d.file);
    return DosOk;
  }
  if (failed && d.existed) DosSetLength(d.file.handle, d.oldLength);
  int closed = DosClose(d.file.handle);
  if (failed && !d.existed) DosDelete(d.name);
  return closed;
}

// The F, M or S answer (upper-cased), or 0 for Esc.
uint8_t AskWhat(CopyPrintMode command) {
  bool marked = State.MarkTop != 0;
  SetRoleColors(StatRole);
  const std::string verb = command == CopyPrintMode::Copy ? "COPY" : "PRINT";
  Ask(2, verb + (marked ? " <F>ile, <M>arked text, or <S>creen (F, M, S, or Esc)? " : " <F>ile or <S>creen (F, S, or Esc)? "),
      verb + (marked ? " <F>ile, <M>arked, <S>creen? " : " <F>ile or <S>creen? "));
  for (;;) {
    uint8_t key = WaitKeyUpper();
    if (key == KeyEsc) return 0;
    if (key == 'F' || key == 'S' || (key == 'M' && marked)) return key;
    ConsoleBeep();
  }
}

void RefuseName() {
  ConsoleLocate(4, 1);
  ConsoleBeep();
  ClearToEndOfLine();
  ConsolePrintLine("Invalid file name; try Alt-C again with new name");
  GetKey(50);
}

bool NamesDirectory(const std::string& name) {
  return DirectoryExists(name) || name.back() == '/' || name.back() == '\\';
}

// The file to copy to and the mode, or false when the user stops.
bool AskFile(std::string& destination, WriteMode& mode) {
  Ask(3, "Enter file name to write to? ");
  std::string name = ConsoleInputLine();
  if (NoAnswer(name)) return false;
  mode = WriteMode::Overwrite;
  if (FileExists(name)) {
    Ask(4, "File already exists (A=append, O=overwrite, Esc=stop)? ", "Exists: A=append, O=overwrite? ");
    for (uint8_t key = WaitKeyUpper(); key != 'O'; key = WaitKeyUpper()) {
      if (key == KeyEsc) return false;
      if (key == 'A') {
        mode = WriteMode::Append;
        break;
      }
    }
  }
  int status = 0;
  EXTFSPEC(name, "", destination, status);
  if (status == FspecValid && !NamesDirectory(name)) return true;
  // A directory, one that is not there, or a name DOS could not hold.
  if (status == FspecValid) ReportWriteFailure(name, DosAccessDenied);
  else if (status == FspecNoSuchDirectory) ReportWriteFailure(destination, DosPathNotFound);
  else RefuseName();
  return false;
}

}  // namespace

void WriteLines(int first, int last, const std::string& destination, WriteMode mode) {
  int lastLine = std::min(last, State.LineCt);
  int64_t from = LineEnd(first - 1) + State.EolLength;
  int64_t to = std::min(LineEnd(lastLine) + State.EolLength - 1, State.TextLength);
  int64_t count = std::max<int64_t>(0, to - from + 1);
  Destination out{destination, mode};
  if (int error = OpenDestination(out)) {
    ReportWriteFailure(destination, error);
    return;
  }
  ShowOnStatusRow("Copying " + std::to_string(count) + " bytes to " + Shown(destination));
  const int handle = out.file.handle;
  bool printer = IsDeviceName(destination) && destination == Settings.Port;
  int error = DosOk;
  if (printer) error = WriteAll(handle, State.MaxLen > 80 ? Settings.InitW : Settings.InitT);
  CopyResult copied;
  if (!error) copied = CopyPieces(State.ProgramFile, State.TextBase + from - 1, count, handle);
  if (!error) error = copied.error;
  if (printer && !error) error = WriteAll(handle, first == 1 && last == State.LineCt ? Settings.AfterF : Settings.AfterP);
  int closed = CloseDestination(out, error != DosOk);
  if (copied.reading) {
    ReportNotice("Cannot read " + State.ProgramName + " (" + DosErrorText(copied.error) + ")");
  } else if (error || closed) {
    ReportWriteFailure(destination, error ? error : closed);
  }
}

void CopyPrint(CopyPrintMode command) {
  if (command == CopyPrintMode::Copy && State.Secure) {
    ReportNotice("Copying to a file is off in secure mode");
    return;
  }
  uint8_t what = AskWhat(command);
  if (what == 0) return;
  std::string destination = Settings.Port;
  WriteMode mode = WriteMode::Append;
  if (command == CopyPrintMode::Copy && !AskFile(destination, mode)) return;
  if (what == 'F') FindAllLines();
  int first = what == 'F' ? 1 : what == 'M' ? State.MarkTop : State.TopLine;
  int last = what == 'F' ? State.LineCt : what == 'M' ? State.MarkBottom : BottomLineShown();
  WriteLines(first, last, destination, mode);
}

void PageEject() {
  Destination port{Settings.Port, WriteMode::Append};
  int error = OpenDestination(port);
  if (!error) {
    error = WriteAll(port.file.handle, "\x0c\r\n");
    int closed = CloseDestination(port, error != DosOk);
    if (!error) error = closed;
  }
  if (error) ReportWriteFailure(Settings.Port, error);
}
