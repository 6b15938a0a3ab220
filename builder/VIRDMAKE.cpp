// The builder: turns a text file into a program that shows it.
#include <string>
#include <utility>

#include "ReadIniDirect.h"
#include "ReplaceInFile.h"
#include "build_failure.h"
#include "builder_state.h"
#include "command_line.h"
#include "dates.h"
#include "debug_log.h"
#include "document_copy.h"
#include "document_input.h"
#include "dos_helpers.h"
#include "file_io.h"
#include "help_and_version.h"
#include "document_queries.h"
#include "integrity_record.h"
#include "output_name.h"
#include "platform/dos_files.h"
#include "platform/dos_system.h"
#include "platform/keys.h"
#include "platform/text_stream.h"
#include "program_layout.h"
#include "string_ops.h"
#include "target_viewer.h"
#include "text_columns.h"
#include "usage.h"

namespace {

constexpr const char* GenericTitle = "Text file viewer";
constexpr size_t TitleWithDate = 29;  // what the status line has room for beside a date

[[noreturn]] void Finish(int code) {
  SetExitCode(code);
  EndProgram();
}

[[noreturn]] void UsageAndEnd() {
  PrintBuilderUsage();
  Finish(255);
}

// Neither the input nor the running builder may be replaced by the output.
void RefuseKeptFiles(const BuilderState& state) {
  const std::pair<std::string, const char*> kept[] = {{state.inputFile, "the input file itself"},
                                                      {ProgramPath(), "this program itself"}};
  for (const auto& [name, what] : kept) {
    if (IsStandardInput(name) || !SameFile(name, state.outputFile)) continue;
    StreamPrintLine("Output file " + ShownName(state.outputFile) + " is " + what + ".  Name another output file.");
    Finish(255);
  }
}

void CheckOutputFile(const BuilderState& state) {
  if (!FileExists(state.outputFile)) return;
  RefuseKeptFiles(state);
  char answer = 'O';
  if (state.overwriteMode == "N") {
    StreamPrintLine("Output file already exists.  Specify /OVERWRITE next time");
    Finish(255);
  }
  while (state.overwriteMode.empty()) {
    StreamPrintLine("Output file " + ShownName(state.outputFile) + " already exists.");
    StreamPrint("Overwrite or Quit (O,Q)? ");
    // Standard input may be the document itself, which no answer may eat.
    int key = IsStandardInput(state.inputFile) ? StreamReadTerminalKey() : StreamReadKey();
    answer = key == KeyEsc || key < 0 ? 'Q' : char(UpperChar(uint8_t(key)));
    if (answer == 'O') {
      StreamBlankRows(2);
      break;
    }
    StreamPrintLine(std::string(1, answer));
    if (answer == 'Q' || answer == 'N') break;
  }
  if (answer != 'O') Finish(255);
}

std::string Stamp(int year, int month, int day, int hour, int minute, int second) {
  std::string time = "xx:xx";
  TimeText(hour, minute, second, time);
  return FormatShortDate(FixDate(year, month, day)) + " " + time;
}

// A reproducible build stamps its agreed time for the clock's and the file's.
bool SourceDateStamp(std::string& stamp) {
  int year, month, day, hour, minute, second;
  switch (HostSourceDate(year, month, day, hour, minute, second)) {
    case SourceDate::Unset: return false;
    case SourceDate::Malformed: BuildFailure("SOURCE_DATE_EPOCH must be a whole number of seconds since 1970");
    case SourceDate::Set: break;
  }
  stamp = Stamp(year, month, day, hour, minute, second);
  return true;
}

std::string TodayStamp() {
  std::string stamp;
  if (SourceDateStamp(stamp)) return stamp;
  int year, month, day, hour, minute, second;
  HostNow(year, month, day, hour, minute, second);
  return Stamp(year, month, day, hour, minute, second);
}

std::string FileStamp(const std::string& name) {
  std::string stamp;
  if (SourceDateStamp(stamp)) return stamp;
  int month = 1, day = 1, year = 1980, hour = 0, minute = 0, second = 0;
  FileDate(name, month, day, year);
  FileTime(name, hour, minute, second);
  return Stamp(year, month, day, hour, minute, second);
}

// A file that is not there was misnamed on the command line; one that is
// there and cannot be read ends the build with the host's cause.
bool Readable(const std::string& name) {
  int handle = -1;
  int error = DosOpen(name, DosAccess::Read, handle);
  if (error == DosOk) DosClose(handle);
  if (error != DosOk && error != DosFileNotFound && error != DosPathNotFound) FileFailure("cannot read", name, error);
  return error == DosOk;
}

// The document is looked for without being opened: it is opened once, to
// be read, since a named pipe opened and closed here would lose its writer.
// A directory cannot be read; any other cause shows at that opening.
bool Present(const std::string& name) {
  bool isDirectory = false;
  int error = DosFindEntry(name, isDirectory);
  if (error == DosOk && isDirectory) error = DosAccessDenied;
  if (error != DosOk && error != DosFileNotFound && error != DosPathNotFound) FileFailure("cannot read", name, error);
  return error == DosOk;
}

// The output as the user will meet it: the name typed, or the input's own
// spelling, with the extension made EXE; its spelling is kept so that the
// file is created so.
void SettleOutputName(BuilderState& state) {
  const std::string input = ShownName(state.inputFile);
  std::string spelled = OutputNameFor(state.outputFile.empty() ? input : ShownName(state.outputFile), input);
  RememberTypedName(spelled);
  state.outputFile = UpperCaseName(spelled);
}

void ReadCommandLine(BuilderState& state) {
  std::string bad;
  switch (ReadBuilderCommandLine(CommandTail(), state, bad)) {
    case CommandLineResult::Help: UsageAndEnd();
    case CommandLineResult::Unexpected:
      StreamPrintLine("Unexpected parameter \"" + bad + "\"");
      UsageAndEnd();
    case CommandLineResult::UnknownTarget: BuildFailure(UnknownTargetLine(bad));
    case CommandLineResult::Ok: break;
  }
  // A target without its viewer stops the build before anything is read.
  DosClose(OpenTargetViewer(*state.target).handle);
  if (state.inputFile.empty()) {
    StreamPrint("Enter infile specification to process? ");
    if (!StreamReadLine(state.inputFile) || TrimBlanks(state.inputFile).empty()) UsageAndEnd();
    state.inputFile = TrimBlanks(state.inputFile);
  }
  StreamPrintLine("Input file:           " + InputShownAs(state.inputFile));
  if (!IsStandardInput(state.inputFile) && !Present(state.inputFile)) {
    StreamPrintLine(ShownName(state.inputFile) + " not found.");
    UsageAndEnd();
  }
  if (!state.logoFile.empty()) {
    StreamPrintLine("Logo file:            " + ShownName(state.logoFile));
    if (!Readable(state.logoFile)) {
      StreamPrintLine("Could not find the logo file.");
      UsageAndEnd();
    }
  }
  if (IsStandardInput(state.inputFile) && TakesInputName(state.outputFile)) {
    StreamPrintLine("Standard input gives no name for the output file.  Name the output file too");
    UsageAndEnd();
  }
  SettleOutputName(state);
  StreamPrintLine("Output file:          " + ShownName(state.outputFile));
  CheckOutputFile(state);
  if (state.debug) OpenDebugLog();
  state.baseName = BaseNameOf(state.outputFile);
}

// Input read to its end has no date of its own: it is as new as that reading.
void SettleTitleAndDate(BuilderState& state, const DocumentInput& document) {
  const bool today = state.dateMode == "T" || (state.dateMode == "F" && document.readToItsEnd);
  state.dateStamp = today ? TodayStamp() : state.dateMode == "F" ? FileStamp(state.inputFile) : "";
  size_t limit = state.dateStamp.empty() ? TitleMarkerField.width : TitleWithDate;
  if (state.title.size() > TitleMarkerField.width || size_t(TextColumns(state.title)) > limit) {
    StreamPrintLine("Title cannot exceed " + std::to_string(limit) + ".  Yours will be truncated");
    state.title = CutToColumns(state.title, TitleMarkerField.width, int(limit));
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

// Appends everything from `from` to the end of the source.
void CopyRestOfFile(int source, int64_t from, const std::string& sourceName, int output,
                    const std::string& outputName) {
  CopyResult copied = CopyPieces(source, from, -1, output);
  if (copied.error) {
    FileFailure(copied.reading ? "cannot read" : "cannot write", copied.reading ? sourceName : outputName, copied.error);
  }
}

void PatchMarkers(const BuilderState& state, int output) {
  const std::pair<const MarkerField&, const std::string&> patches[] = {
      {NameMarkerField, state.baseName}, {TitleMarkerField, state.title}, {DateMarkerField, state.dateStamp}};
  for (const auto& [field, content] : patches) {
    bool found = false;
    if (int error = ReplaceInFile(output, MarkerPattern(field), FilledMarker(field, content), found)) {
      FileFailure("cannot patch", state.outputFile, error);
    }
    if (!found) {
      StreamPrintLine("Internal problems finding original string " + MarkerPattern(field));
      BuildStopped(254);
    }
  }
}

// The output is written beside the target and takes its place only when
// whole, so a build that fails leaves the old program as it was.
void Build(const BuilderState& state, const DocumentInput& document) {
  const TargetViewer viewer = OpenTargetViewer(*state.target);
  int64_t end = 0;
  Replacement target;
  if (int error = BeginReplacement(state.outputFile, target, true)) {
    FileFailure("cannot create", state.outputFile, error);
  }
  SetBuildOutput(target);
  const int output = target.handle;
  CopyRestOfFile(viewer.handle, viewer.start, viewer.file, output, state.outputFile);
  DosClose(viewer.handle);
  PatchMarkers(state, output);
  int error = FileLength(output, end);
  if (!error) error = DosSeek(output, end);
  if (error) FileFailure("cannot write", state.outputFile, error);
  TrailingDigest digest;
  AppendDocument(state, document, output, end, digest);
  DosClose(document.handle);
  AppendIntegrityRecord(output, state.outputFile, digest);
  SetBuildOutput(Replacement{});
  if ((error = FinishReplacement(target))) FileFailure("cannot finish", state.outputFile, error);
}

}  // namespace

int main() {
  AnswerHelpAndVersion(PrintBuilderUsage);
  AnswerDocumentQueries();
  AnswerTargetList();
  if (!OutputRedirected()) StreamClearScreen();
  PrintBanner();
  BuilderState state;
  ReadCommandLine(state);
  const DocumentInput document = OpenDocument(state.inputFile);
  SettleTitleAndDate(state, document);
  ReadIniDirect(state);
  Build(state, document);
  StreamPrintLine("Done.");
  Finish(0);
}
