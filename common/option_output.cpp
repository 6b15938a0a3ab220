/*
 * Each routine checks OutputRedirected on every call. Text goes to the console when output is a
 * terminal, otherwise to standard error for option messages and to standard output for answers and
 * glyph rows.
 */
#include "option_output.h"

#include "dos_helpers.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/text_stream.h"
#include "screen.h"

void OptionPrintLine(const std::string& line) {
  if (OutputRedirected()) StreamError(line);
  else ConsolePrintLine(line);
}

void OptionPrint(const std::string& text) {
  if (OutputRedirected()) StreamError(text);
  else ConsolePrint(text);
}

void AnswerPrintLine(const std::string& line) {
  if (OutputRedirected()) StreamPrintLine(line);
  else ConsolePrintLine(line);
}

void OptionGlyphRow(int row, const std::string& bytes) {
  if (!OutputRedirected()) {
    PutChars(bytes, row, 1, 0, true);
    return;
  }
  std::string text;
  // Each byte is converted through the CP437 table to UTF-8, so the glyphs show on a UTF-8
  // terminal.
  for (char c : bytes) text += Cp437Utf8(static_cast<unsigned char>(c));
  StreamPrintLine(text);
}

std::string OptionReadLine() {
  if (!OutputRedirected()) return ConsoleInputLine();
  std::string line;
  // A failed read yields an empty line.
  return StreamReadLine(line) ? line : "";
}
