// The builder: turns a text file into a program that shows it.
#include <string>

#include "ReadIniDirect.h"
#include "ReplaceInFile.h"
#include "builder_state.h"
#include "command_line.h"
#include "dates.h"
#include "debug_log.h"
#include "dos_helpers.h"
#include "indexer.h"
#include "platform/dos_files.h"
#include "platform/dos_system.h"
#include "platform/text_stream.h"
#include "program_file.h"
#include "string_ops.h"
#include "usage.h"

namespace {

constexpr int32_t PieceSize = 6000;
constexpr const char* GenericTitle = "Text file viewer";

[[noreturn]] void Finish(int code) {
  SetExitCode(code);
  EndProgram();
}

[[noreturn]] void UsageAndEnd() {
  PrintBuilderUsage();
  Finish(255);
}

// A file error no message covers ends the build, as the file layer would.
[[noreturn]] void FileFailure(const std::string& what, int error) {
  StreamError("VIRDMAKE: " + what + ": DOS error" + ConsoleNumber(error));
  Finish(1);
}

std::string Padded(const std::string& text, size_t width) {
  return text.size() >= width ? text.substr(0, width) : text + std::string(width - text.size(), ' ');
}

std::string OutputNameFor(const std::string& name) {
  size_t dot = name.find('.');
  return dot == std::string::npos ? name + ".EXE" : name.substr(0, dot + 1) + "EXE";
}

std::string BaseNameOf(const std::string& output) {
  std::string base = output.substr(output.find_last_of('\\') == std::string::npos ? 0 : output.find_last_of('\\') + 1);
  return base.substr(0, base.size() >= 4 ? base.size() - 4 : 0);
}

// Two names for one file: the input must never be deleted to make room for
// the output.
bool SameFile(const std::string& a, const std::string& b) {
  std::string hostA, hostB;
  return HostPath(a, false, hostA) == DosOk && HostPath(b, false, hostB) == DosOk &&
         SameHostFile(hostA, hostB);
}

void CheckOutputFile(const BuilderState& state) {
  if (!FileExists(state.outputFile)) return;
  if (SameFile(state.inputFile, state.outputFile)) {
    StreamPrintLine("Output file " + state.outputFile + " is the input file itself.  Name another output file.");
    Finish(255);
  }
  char answer = 'O';
  if (state.overwriteMode == "N") {
    StreamPrintLine("Output file already exists.  Specify /OVERWRITE next time");
    Finish(255);
  }
  while (state.overwriteMode.empty()) {
    StreamPrintLine("Output file " + state.outputFile + " already exists.");
    StreamPrint("Overwrite or Quit (O,Q)? ");
    int key = StreamReadKey();
    answer = key == 27 || key < 0 ? 'Q' : char(UpperChar(uint8_t(key)));
    if (answer == 'O' || answer == 'A') {
      StreamBlankRows(2);
      answer = 'O';
      break;
    }
    StreamPrintLine(std::string(1, answer));
    if (answer == 'Q' || answer == 'N') break;
  }
  if (answer != 'O') Finish(255);
  int error = 0;
  DeleteFile(state.outputFile, error);
}

std::string TodayStamp() {
  int year, month, day, hour, minute, second;
  HostNow(year, month, day, hour, minute, second);
  std::string time = "xx:xx";
  TimeText(hour, minute, second, time);
  return FormatShortDate(FixDate(year, month, day)) + " " + time;
}

std::string FileStamp(const std::string& name) {
  int month = 1, day = 1, year = 1980, hour = 0, minute = 0, second = 0;
  FileDate(name, month, day, year);
  FileTime(name, hour, minute, second);
  std::string time = "xx:xx";
  TimeText(hour, minute, second, time);
  return FormatShortDate(FixDate(year, month, day)) + " " + time;
}

void ReadCommandLine(BuilderState& state) {
  std::string bad;
  switch (ReadBuilderCommandLine(CommandTail(), state, bad)) {
    case CommandLineResult::Help: UsageAndEnd();
    case CommandLineResult::Unexpected:
      StreamPrintLine("Unexpected parameter \"" + bad + "\"");
      UsageAndEnd();
    case CommandLineResult::Ok: break;
  }
  if (state.inputFile.empty()) {
    StreamPrint("Enter infile specification to process? ");
    if (!StreamReadLine(state.inputFile) || TrimBlanks(state.inputFile).empty()) UsageAndEnd();
    state.inputFile = TrimBlanks(state.inputFile);
  }
  StreamPrintLine("Input file:           " + state.inputFile);
  if (!FileExists(state.inputFile)) {
    StreamPrintLine(state.inputFile + " not found.");
    UsageAndEnd();
  }
  if (!state.logoFile.empty()) {
    StreamPrintLine("Logo file:            " + state.logoFile);
    if (!FileExists(state.logoFile)) {
      StreamPrintLine("Could not find the logo file.");
      UsageAndEnd();
    }
  }
  state.outputFile = OutputNameFor(state.outputFile.empty() ? state.inputFile : state.outputFile);
  StreamPrintLine("Output file:          " + state.outputFile);
  CheckOutputFile(state);
  if (state.debug) {
    OpenDebugLog();
    StreamPrintLine("DEBUG:  Writing DEBUG results to VIRD.DBG");
  }
  state.baseName = BaseNameOf(state.outputFile);
}

void SettleTitleAndDate(BuilderState& state) {
  state.dateStamp = state.dateMode == "T" ? TodayStamp() : state.dateMode == "F" ? FileStamp(state.inputFile) : "";
  size_t limit = state.dateStamp.empty() ? 44 : 29;
  if (state.title.size() > limit) {
    StreamPrintLine("Title cannot exceed " + std::to_string(limit) + ".  Yours will be truncated");
    state.title.resize(limit);
  }
  if (state.title.empty()) {
    StreamPrintLine("File will be identified with generic title (/TITLE title):");
    state.title = GenericTitle;
  } else {
    StreamPrintLine("File title (/TITLE) will be shown as:");
  }
  StreamPrintLine("  " + state.title);
  if (state.dateStamp.empty()) {
    StreamPrintLine("File will be displayed without a date/time stamp (/DATE=NONE)");
  } else {
    StreamPrintLine("File will be displayed with date/time stamp of: " + state.dateStamp);
  }
}

// Appends everything from `from` to the end of the open file.
void CopyRestOfFile(int source, int64_t from, int output, const std::string& what) {
  std::string piece(PieceSize, '\0');
  for (int32_t got; (got = ReadAt(source, from, piece.data(), PieceSize)) > 0; from += got) {
    int32_t written = 0;
    int error = DosWrite(output, piece.data(), got, written);
    if (error != DosOk || written != got) FileFailure("cannot write " + what, error ? error : DosDiskFull);
  }
}

void PatchMarkers(const BuilderState& state, int output) {
  const std::pair<std::string, std::string> patches[] = {
      {"<0>=<<..", "<0>=<<" + Padded(state.baseName, 8) + ">>"},
      {"<1>=<<..", "<1>=<<" + Padded(state.title, 44) + ">>"},
      {"<2>=<<..", "<2>=<<" + Padded(state.dateStamp, 14) + ">>"},
  };
  for (const auto& [pattern, replacement] : patches) {
    if (!ReplaceInFile(output, pattern, replacement)) {
      StreamPrintLine("Internal problems finding original string " + pattern);
      Finish(254);
    }
  }
}

void Build(const BuilderState& state) {
  int self = -1, output = -1, input = -1;
  int64_t image = 0;
  if (int error = DosOpen(ProgramPath(), DosAccess::Read, self)) FileFailure("cannot read its own program file", error);
  if (!ProgramImageLength(self, image)) FileFailure("its own program file is damaged", DosGeneralFailure);
  if (int error = DosCreate(state.outputFile, output, true)) FileFailure("cannot create " + state.outputFile, error);
  CopyRestOfFile(self, image, output, state.outputFile);
  DosClose(self);
  PatchMarkers(state, output);
  if (int error = DosSeek(output, FileLength(output))) FileFailure("cannot write " + state.outputFile, error);
  if (!IndexDocument(state, output)) Finish(254);
  if (int error = DosOpen(state.inputFile, DosAccess::Read, input)) FileFailure("cannot read " + state.inputFile, error);
  CopyRestOfFile(input, 0, output, state.outputFile);
  DosClose(input);
  if (int error = DosClose(output)) FileFailure("cannot finish " + state.outputFile, error);
}

}  // namespace

int main() {
  if (!OutputRedirected()) StreamClearScreen();
  PrintBanner();
  BuilderState state;
  ReadCommandLine(state);
  SettleTitleAndDate(state);
  ReadIniDirect(state);
  Build(state);
  StreamPrintLine("Done.");
  Finish(0);
}
