#include "LoadDocument.h"

#include "document_line.h"
#include "file_io.h"
#include "line_index.h"
#include "platform/dos_files.h"
#include "program_layout.h"
#include "viewer_state.h"

bool OpenDocument(const std::string& programFile, std::string& error) {
  int file = -1;
  if (programFile.empty() || DosOpen(programFile, DosAccess::Read, file) != DosOk) {
    error = "it cannot open its own program file";
    return false;
  }
  State.ProgramFile = file;
  DocumentLayout layout;
  if (!ReadDocumentLayout(file, layout, error)) return false;
  State.LogoData = std::move(layout.logo);
  State.MaxLen = layout.header.MaxLen;
  State.EOL = layout.header.EOL;
  State.EolLength = int(State.EOL.size());
  State.EolFirst = State.EOL.substr(0, 1);
  State.TextBase = layout.textBase;
  State.TextLength = layout.textLength;
  StartLineIndex(layout.lineEnd, layout.textBase);
  ForgetDocumentLines();
  return true;
}

bool CopyDocumentText(std::string& report) {
  CopyResult copied = CopyPieces(State.ProgramFile, State.TextBase, -1, DosStandardOutput);
  if (!copied.error) return true;
  report = FileErrorReport(copied.reading ? "cannot read its program file" : "cannot write to standard output",
                           copied.error);
  return false;
}
