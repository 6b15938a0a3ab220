/*
 * Opens the running program's own file, reads the layout the builder appended, and copies its
 * header fields, text position and line index into the shared State. CopyDocumentText then streams
 * the text using the ProgramFile, TextBase and TextLength that OpenDocument set, unless pager text
 * is arriving.
 */
#include "LoadDocument.h"

#include "document_line.h"
#include "file_io.h"
#include "line_index.h"
#include "pager_input.h"
#include "platform/dos_files.h"
#include "viewer_state.h"

DocumentState OpenDocument(const std::string& programFile, std::string& error) {
  int file = -1;
  if (programFile.empty() || DosOpen(programFile, DosAccess::Read, file) != DosOk) {
    error = "it cannot open its own program file";
    return DocumentState::Unreadable;
  }
  State.ProgramFile = file;
  DocumentLayout layout;
  // Any state but Whole returns with State.ProgramFile already open but no document fields filled
  // in.
  if (DocumentState state = ReadDocumentLayout(file, layout, error); state != DocumentState::Whole) return state;
  State.LogoData = std::move(layout.logo);
  State.MaxLen = layout.header.MaxLen;
  State.EOL = layout.header.EOL;
  State.EolLength = int(State.EOL.size());
  State.EolFirst = State.EOL.substr(0, 1);
  State.TextBase = layout.textBase;
  State.TextLength = layout.textLength;
  State.Integrity = layout.integrity;
  StartLineIndex(layout.lineEnd, layout.textBase);
  ForgetDocumentLines();
  return DocumentState::Whole;
}

bool CopyDocumentText(std::string& report) {
  if (TextArriving()) return CopyArrivingText(report);
  CopyResult copied = CopyPieces(State.ProgramFile, State.TextBase, State.TextLength, DosStandardOutput);
  if (!copied.error) return true;
  report = FileErrorReport(copied.reading ? "cannot read its program file" : "cannot write to standard output",
                           copied.error);
  return false;
}
