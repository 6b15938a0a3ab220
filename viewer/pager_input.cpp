/*
 * Takes the pager's text from a file named among the program's arguments, or from standard input.
 * A file of known length becomes State.ProgramFile as it is. Other input is held in Input, and
 * once KeepArrivingText has made a scratch file the ProgramFile, MoreText appends each piece to
 * it, raises State.TextLength and lets DecideLineEnd settle the line end.
 */
#include "pager_input.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "ShowPage.h"
#include "document_line.h"
#include "file_io.h"
#include "keyboard_mouse.h"
#include "line_index.h"
#include "platform/arriving_input.h"
#include "platform/dos_files.h"
#include "platform/dos_system.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "platform/scratch_file.h"
#include "program_layout.h"
#include "startup.h"
#include "viewer_state.h"

namespace {

int Input = -1;              // input read once, until its end; -1 when none arrives
std::string InputName;       // as messages and the status row show it
int64_t UndecidedFrom = 0;   // the first piece that may still decide the line end
std::vector<char> Arrived;

// A word is a file unless it starts with /, + or -, and "-" names standard input. A word starting
// with / counts only when the host has that path, so /CP437 stays an option while an existing
// /tmp/notes is a file.
bool IsFileWord(const std::string& word) {
  if (word.empty()) return false;
  return word == "-" || std::string_view("/+-").find(word[0]) == std::string_view::npos ||
         (word[0] == '/' && HostPathExists(word));
}

[[noreturn]] void FailWhileViewing(const std::string& report) {
  ExitSequence();
  EndViewerWithError(report);
}

void UseLineEnd(const std::string& eol) {
  State.EOL = eol;
  State.EolLength = int(eol.size());
  State.EolFirst = eol.substr(0, 1);
  StartLineIndex({int64_t(1 - State.EolLength)}, 0);
}

// As the builder decides it: each piece of PieceSize from the start decides
// afresh until one holds its line end. A piece still arriving decides at
// once, unless its first line end is a CR that an LF may yet follow.
void DecideLineEnd() {
  std::string piece(size_t(PieceSize), '\0');
  // While EolFirst is empty the line index scans nothing, so this runs again after every piece
  // kept until a line end is set.
  while (State.EolFirst.empty() && UndecidedFrom < State.TextLength) {
    int32_t want = int32_t(std::min<int64_t>(PieceSize, State.TextLength - UndecidedFrom)), got = 0;
    if (int error = ReadAt(State.ProgramFile, UndecidedFrom, piece.data(), want, got)) EndOnReadError(error);
    std::string_view bytes(piece.data(), size_t(got));
    const bool whole = got == PieceSize || !TextArriving();
    const size_t first = bytes.find_first_of("\r\n");
    const std::string eol = LineEndOf(bytes);
    if (bytes.find(eol[0]) != std::string_view::npos) {
      // An arriving piece whose only line end is a trailing CR, as in "abc\r", stays undecided,
      // because a following LF may change the choice; the next call reads that piece again.
      if (whole || first + 1 < bytes.size() || bytes[first] == '\n') UseLineEnd(eol);
      return;
    }
    if (!whole) return;
    UndecidedFrom += PieceSize;
  }
  // No line end anywhere: the builder's choice for a piece without one.
  if (State.EolFirst.empty() && !TextArriving() && State.TextLength > 0) UseLineEnd(LineEndOf(""));
}

void EndInput() {
  if (Input != DosStandardInput) DosClose(Input);
  Input = -1;
}

// A document stops at the longest one the line index can hold.
void Keep(int32_t got, bool ended) {
  // A piece is cut to the room left under MaxDocumentLength. Once the length reaches that limit
  // the input is closed and the rest is never read.
  got = int32_t(std::min<int64_t>(got, MaxDocumentLength - State.TextLength));
  int error = DosSeek(State.ProgramFile, State.TextLength);
  if (!error) error = WriteAll(State.ProgramFile, Arrived.data(), size_t(got));
  if (error) FailWhileViewing(FileErrorReport("cannot copy " + InputName + " to the temporary directory", error));
  State.TextLength += got;
  if (ended || State.TextLength == MaxDocumentLength) EndInput();
  DecideLineEnd();
}

// The status row's count shows how far the input has come.
bool AwaitArrival() {
  ShowStatus(State.TopLine);
  WakeOnArrival(Input);
  PumpInput(UntilInput);
  return !EscPressed();
}

bool OpenNamed(const std::string& name) {
  int handle = -1;
  std::string cause;
  if (DosOpenHostInput(name, handle, cause)) EndViewerWithError("cannot read " + name + ": " + cause);
  // Input with no known length is read as it arrives; otherwise the opened file itself is the
  // document, and nothing is copied.
  if (!DosHasKnownLength(handle)) {
    Input = handle;
    return true;
  }
  State.ProgramFile = handle;
  if (int error = FileLength(handle, State.TextLength)) {
    EndViewerWithError(FileErrorReport("cannot read " + name, error));
  }
  if (State.TextLength > MaxDocumentLength) {
    EndViewerWithError(name + " is too large: " + std::to_string(State.TextLength) +
                       " bytes, and a document holds at most " + std::to_string(MaxDocumentLength));
  }
  return true;
}

}  // namespace

bool OpenPagerInput() {
  const std::vector<std::string> words = HostProgramArguments();
  auto word = std::find_if(words.begin(), words.end(), IsFileWord);
  const bool standard = word == words.end() || *word == "-";
  // A terminal holds no text to page. With no file word the program is not a pager and false is
  // returned; with "-" the program ends with an error.
  if (DosHandleIsTerminal(DosStandardInput) && standard) {
    if (word == words.end()) return false;
    EndViewerWithError("standard input is a terminal: name a file, or send text through a pipe");
  }
  // Pager is set before UseLineEnd because StartLineIndex leaves the scan open for a pager.
  State.Pager = true;
  InputName = standard ? "standard input" : *word;
  State.DocTitle = InputName;
  if (standard) Input = DosStandardInput;
  else OpenNamed(*word);
  UseLineEnd("");
  DecideLineEnd();
  ForgetDocumentLines();
  return true;
}

void KeepArrivingText() {
  if (Input < 0) return;
  // This must come before any MoreText, because Keep writes through ProgramFile and reads into
  // Arrived, which is sized here.
  if (int error = DosCreateScratch(State.ProgramFile)) {
    EndViewerWithError(FileErrorReport("cannot copy " + InputName + " to the temporary directory", error));
  }
  Arrived.resize(size_t(StreamPieceSize));
}

bool TextArriving() { return Input >= 0; }

bool TextWaiting() { return Input >= 0 && DosInputWaiting(Input); }

bool MoreText(bool wait) {
  while (Input >= 0) {
    int32_t got = 0;
    bool ended = false;
    // The read itself does not wait; with wait, AwaitArrival sleeps until input or a key comes,
    // and Esc makes this return false.
    if (int error = DosReadArrived(Input, Arrived.data(), StreamPieceSize, got, ended, 0)) {
      FailWhileViewing(FileErrorReport("cannot read " + InputName, error));
    }
    if (got > 0 || ended) {
      Keep(got, ended);
      return true;
    }
    if (!wait || !AwaitArrival()) return false;
  }
  return false;
}

// True once p bytes are held or the input has ended; false only when Esc cuts a wait short.
bool AwaitText(int64_t p) {
  while (State.TextLength < p && Input >= 0) {
    if (!MoreText(true)) return false;
  }
  return true;
}

void WakeOnArrivingText() {
  if (Input >= 0) WakeOnArrival(Input);
}

bool CopyArrivingText(std::string& report) {
  std::vector<char> piece(static_cast<size_t>(StreamPieceSize));
  for (;;) {
    int32_t got = 0;
    bool ended = false;
    if (int error = DosReadArrived(Input, piece.data(), StreamPieceSize, got, ended, UntilInput)) {
      report = FileErrorReport("cannot read " + InputName, error);
      return false;
    }
    if (ended) return true;
    if (int error = WriteAll(DosStandardOutput, piece.data(), size_t(got))) {
      report = FileErrorReport("cannot write to standard output", error);
      return false;
    }
  }
}
