/*
 * Answers the document query commands by opening a named built document, checking that its program
 * image carries a title marker and that its layout reads as whole, and then running the command
 * that matches. A QueriedDocument holds the path, the open handle and the layout; every command
 * reads through it, and AnswerDocumentQueries closes the handle afterwards. Info and Verify print
 * through the text stream. The two extract commands go through Write, which picks standard output
 * or a replacement file and hands its handle to a fill function. Every refusal ends the build in
 * one line, with the document's path in front.
 */
#include "document_queries.h"

#include <string>
#include <vector>

#include "build_failure.h"
#include "dos_helpers.h"
#include "file_io.h"
#include "integrity.h"
#include "logo.h"
#include "platform/arriving_input.h"
#include "platform/dos_files.h"
#include "platform/dos_system.h"
#include "platform/text_stream.h"
#include "program_layout.h"
#include "string_ops.h"
#include "targets.h"

namespace {

// No viewer image comes near this; a header that claims more is not ours.
constexpr int64_t LargestImage = 64 << 20;
constexpr const char* NotOurs = "it is not a program built by virdmake";

struct QueriedDocument {
  std::string path;  // as typed
  int handle = -1;
  DocumentLayout layout;
};

// Never returns, so callers go on after it as if the check had passed.
[[noreturn]] void Refuse(const QueriedDocument& doc, const std::string& why) { BuildFailure(doc.path + ": " + why); }

// Reads the whole program image from offset 0 into memory. The length is checked against
// LargestImage before the string is sized, so a header claiming more allocates nothing.
std::string ImageOf(const QueriedDocument& doc) {
  int64_t length = 0;
  std::string why, image;
  if (!ImageTarget(doc.handle)) Refuse(doc, NotOurs);
  if (!ProgramImageLength(doc.handle, length, why)) Refuse(doc, why);
  if (length > LargestImage) Refuse(doc, "its program image is implausibly large");
  image.assign(size_t(length), '\0');
  int32_t got = 0;
  if (int error = ReadAt(doc.handle, 0, image.data(), int32_t(length), got)) Refuse(doc, FileErrorReport("it cannot be read", error));
  return image;
}

// The title marker is checked before the layout is read. A file that is not a built document is
// therefore refused with NotOurs rather than with a layout error.
QueriedDocument OpenDocumentFile(const std::string& path) {
  QueriedDocument doc;
  doc.path = path;
  std::string cause, why;
  if (DosOpenHostInput(path, doc.handle, cause)) BuildFailure("cannot read " + path + ": " + cause);
  std::string title;
  if (!FindMarkerContent(ImageOf(doc), TitleMarkerField, title)) Refuse(doc, NotOurs);
  if (ReadDocumentLayout(doc.handle, doc.layout, why) != DocumentState::Whole) Refuse(doc, why);
  return doc;
}

// Trailing spaces are trimmed. Content that is all spaces makes find_last_not_of return npos, and
// npos + 1 wraps to 0, so the result is empty; Info then shows "none" for the date.
std::string MarkerText(const std::string& image, const MarkerField& field) {
  std::string content;
  if (!FindMarkerContent(image, field, content)) return "(not found)";
  content.erase(content.find_last_not_of(' ') + 1);
  return content;
}

// Stopped and Unreadable return no words: the query ends with the read error reported for the
// document.
std::string IntegrityWords(const QueriedDocument& doc, Integrity result, int error) {
  switch (result) {
    case Integrity::Verified: return "verified: unchanged since it was built";
    case Integrity::Changed: return "changed since it was built";
    case Integrity::NoRecord: return "none: built before documents kept an integrity record";
    case Integrity::Stopped: break;
    case Integrity::Unreadable: break;
  }
  Refuse(doc, FileErrorReport("it cannot be read", error));
}

Integrity Check(const QueriedDocument& doc, int& error) {
  return CheckIntegrity(doc.handle, doc.layout.integrity, nullptr, error);
}

// Integrity is checked before any row is built, so an unreadable document fails before anything is
// printed.
void Info(const QueriedDocument& doc) {
  const std::string image = ImageOf(doc);
  const DocumentLayout& l = doc.layout;
  const Target* target = ImageTarget(doc.handle);
  const std::string date = MarkerText(image, DateMarkerField);
  int error = 0;
  const Integrity integrity = Check(doc, error);
  const std::pair<const char*, std::string> rows[] = {
      {"Title", MarkerText(image, TitleMarkerField)},
      {"Date stamp", date.empty() ? "none" : date},
      {"Lines", std::to_string(l.header.LineCt)},
      {"Longest line", std::to_string(l.header.MaxLen) + " characters"},
      {"Text size", std::to_string(l.textLength) + " bytes"},
      {"Logo", l.logo.empty() ? "no" : "yes"},
      {"Target", target ? target->name : "unknown"},
      {"Viewer version", l.integrity.offset < 0 ? "unknown" : l.integrity.version},
      {"Integrity", IntegrityWords(doc, integrity, error)},
  };
  for (const auto& [label, value] : rows) {
    std::string line = std::string(label) + ":";
    // Each label and its colon are padded to 17 columns: "Title:" has 6 characters, so 11 spaces
    // follow before the value.
    StreamPrintLine(line.append(17 - line.size(), ' ') + value);
  }
}

// Any result but Verified ends the build with the same words, so only a verified document is
// printed and reaches exit code 0.
void Verify(const QueriedDocument& doc) {
  int error = 0;
  const Integrity result = Check(doc, error);
  const std::string words = IntegrityWords(doc, result, error);
  if (result != Integrity::Verified) Refuse(doc, words);
  StreamPrintLine(doc.path + ": " + words);
}

// Standard output, unless it is a terminal: a document's bytes could act on it.
int StandardOutputForBytes() {
  if (StdoutIsTerminal()) BuildFailure("will not write a document's bytes to a terminal; name an output file or redirect");
  return DosStandardOutput;
}

// An empty name or "-" means standard output. Otherwise the output may not be the document itself.
// It is written to a replacement that is registered as the build output while fill runs and
// finished only after fill returns.
void Write(const std::string& out, void (*fill)(const QueriedDocument&, int), const QueriedDocument& doc) {
  if (out.empty() || out == "-") {
    fill(doc, StandardOutputForBytes());
    return;
  }
  RememberTypedName(out);
  if (SameFile(UpperCaseName(out), doc.path)) BuildFailure(out + " is the document itself.  Name another output file.");
  Replacement target;
  if (int error = BeginReplacement(UpperCaseName(out), target)) FileFailure("cannot create", UpperCaseName(out), error);
  SetBuildOutput(target);
  fill(doc, target.handle);
  SetBuildOutput(Replacement{});
  if (int error = FinishReplacement(target)) FileFailure("cannot finish", UpperCaseName(out), error);
}

// Copies textLength bytes from textBase. A copy that stops short without an error means the file
// ends inside the text. The error report tells a read failure from a write failure.
void FillText(const QueriedDocument& doc, int output) {
  CopyResult copied = CopyPieces(doc.handle, doc.layout.textBase, doc.layout.textLength, output);
  if (copied.error) {
    BuildFailure(copied.reading ? FileErrorReport("cannot read " + doc.path, copied.error)
                                : FileErrorReport("cannot write the text", copied.error));
  }
  if (copied.copied != doc.layout.textLength) Refuse(doc, "its file ends inside its text");
}

// Writes the stored logo back out as a logo file; a document without a logo is refused.
void FillLogo(const QueriedDocument& doc, int output) {
  if (doc.layout.logo.empty()) Refuse(doc, "it has no logo screen");
  if (int error = WriteAll(output, LogoFileText(doc.layout.logo))) BuildFailure(FileErrorReport("cannot write the logo", error));
}

// most is how many words may follow the document's name; a command with 1 takes an optional output
// name.
struct Command {
  const char* word;
  int most;  // words after the document
  void (*run)(const QueriedDocument&, const std::string& out);
};

const Command Commands[] = {
    {"--info", 0, [](const QueriedDocument& d, const std::string&) { Info(d); }},
    {"--verify", 0, [](const QueriedDocument& d, const std::string&) { Verify(d); }},
    {"--extract", 1, [](const QueriedDocument& d, const std::string& out) { Write(out, FillText, d); }},
    {"--extract-logo", 1, [](const QueriedDocument& d, const std::string& out) { Write(out, FillLogo, d); }},
};

}  // namespace

// words[0] is the command, words[1] the document and words[2] any output. For "--extract DOC.EXE"
// the output is "", so the text goes to standard output. For "--info DOC.EXE x" there are 3 words,
// more than 2 + 0, so the build is refused, naming "x". EndProgram ends the run after a match;
// with no match the function returns.
void AnswerDocumentQueries() {
  const std::vector<std::string> words = HostProgramArguments();
  if (words.empty()) return;
  for (const Command& c : Commands) {
    if (words[0] != c.word) continue;
    if (words.size() < 2) BuildFailure(std::string(c.word) + " needs the name of a built document");
    if (words.size() > size_t(2 + c.most)) BuildFailure("unexpected word after " + std::string(c.word) + ": " + words[size_t(2 + c.most)]);
    const QueriedDocument doc = OpenDocumentFile(words[1]);
    c.run(doc, words.size() > 2 ? words[2] : "");
    DosClose(doc.handle);
    if (StreamOutputFailed()) BuildFailure("cannot write to standard output");
    SetExitCode(0);
    EndProgram();
  }
}
