/*
 * Looks for VIRD.INI in three places unless secure mode is wanted, reads the first found, and
 * hands each line to ReadLine. Only /COLOR acts, setting the logo's starting colours, so a later
 * /COLOR line overrides an earlier one.
 */
#include "ReadIniDirect.h"

#include "RINSTR.h"
#include "build_failure.h"
#include "dos_helpers.h"
#include "file_io.h"
#include "options.h"
#include "platform/dos_files.h"
#include "platform/text_stream.h"
#include "settings_file.h"
#include "string_ops.h"

namespace {

std::string FindSettingsFile() {
  std::string beside = ProgramPath();
  int slash = 0;
  RINSTR(beside, "\\", slash);
  // The first name that exists wins: the drive root, then the current directory, then the
  // program's path cut at slash.
  for (const std::string& name : {std::string("C:\\VIRD.INI"), std::string("VIRD.INI"),
                                  beside.substr(0, size_t(slash)) + "VIRD.INI"}) {
    if (FileExists(name)) return name;
  }
  return "";
}

void ReadLine(const std::string& raw, BuilderState& state) {
  std::string line = TrimBlanks(raw);
  if (line.empty() || line[0] == ':' || line[0] == ';' || line[0] == '\'' || line.rfind("/*", 0) == 0) return;
  size_t eq = line.find('=');
  if (eq == std::string::npos) return;
  std::string key = UpperCase(line.substr(0, eq));
  std::string value = line.substr(eq + 1);
  value.erase(0, value.find_first_not_of(' ') == std::string::npos ? value.size() : value.find_first_not_of(' '));
  if (key == "/COLOR") {
    // Padding lets a short value still be cut: "7" becomes "7  ", whose first two columns give the
    // foreground and whose third gives the background.
    value.resize(3, ' ');
    state.logoFore = int(ValueOf(value.substr(0, 2)));
    state.logoBack = int(ValueOf(value.substr(2, 1)));
  }
}

}  // namespace

void ReadIniDirect(BuilderState& state) {
  std::string name = SecureWanted("") ? "" : FindSettingsFile();
  if (name.empty()) return;
  StreamPrintLine("Using " + ShownName(name) + "...");
  std::string text;
  int error = ReadSettingsFile(name, text);
  if (error == FileTooLarge) StreamPrintLine(TooLargeNotice(name));
  else if (error) FileFailure("cannot read", name, error);
  size_t start = 0;
  while (start < text.size()) {
    // A CR LF pair ends a line and yields an empty one, which ReadLine skips.
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    ReadLine(text.substr(start, end - start), state);
    start = end + 1;
  }
}
