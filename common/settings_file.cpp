#include "settings_file.h"

#include <cstdio>

#include "code_strings.h"
#include "file_io.h"
#include "options.h"
#include "platform/dos_files.h"
#include "platform/dos_system.h"

namespace {

// Nine short lines are a few hundred bytes.
constexpr int64_t SettingsFileLimit = 1 << 20;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "\nnn" or "&H": the decoding turns it into other bytes.
bool StartsCode(const std::string& v, size_t i) {
  if (v[i] == '&') return i + 1 < v.size() && (v[i + 1] == 'H' || v[i + 1] == 'h');
  return v[i] == '\\' && i + 3 < v.size() && IsDigit(v[i + 1]) && IsDigit(v[i + 2]) && IsDigit(v[i + 3]);
}

// Changed by the reading before any decoding: line and word breaks,
// %NAME% references, words that act anywhere in the option text, and the
// closing parenthesis the viewer splits off the end of a word.
bool BreaksReading(const std::string& v, size_t i) {
  unsigned char c = static_cast<unsigned char>(v[i]);
  return c <= ' ' || c == '%' || (c == ')' && i + 1 == v.size()) || StartsTextWideWord(v, i);
}

// Bytes as a code string that every reader turns back into them.
std::string CodeForm(const std::string& bytes) {
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (!BreaksReading(bytes, i) && !StartsCode(bytes, i)) {
      out += bytes[i];
      continue;
    }
    char code[5];
    std::snprintf(code, sizeof code, "\\%03d", static_cast<unsigned char>(bytes[i]));
    out += code;
  }
  return out;
}

// A code string as typed, unless the reading would change it before it
// is decoded; then its bytes in a form that survives.
std::string WrittenCode(const std::string& code) {
  for (size_t i = 0; i < code.size(); ++i) {
    if (!BreaksReading(code, i)) continue;
    std::string form = CodeForm(DecodeCodeString(code));
    return form.empty() ? "NULL" : form;
  }
  return code;
}

std::string Stamp() {
  int year, month, day, hour, minute, second;
  HostNow(year, month, day, hour, minute, second);
  char text[64];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d at %02d:%02d:%02d", month, day, year, hour, minute, second);
  return text;
}

// The match pair is written only when it is not the one derived from Find,
// so that documents whose viewer knows five pairs read the file as before.
std::string ColorGroups(const ViewerSettings& s) {
  std::string groups;
  const ColorPair match = s.Colors[MatchRole], derived = MatchColorsOf(s);
  const bool written = !IsUnset(match) && (match.Fore != derived.Fore || match.Back != derived.Back);
  for (int role = TextRole; role < (written ? ColorRoles : MatchRole); ++role) {
    const ColorPair& pair = s.Colors[role];
    char group[16];
    std::snprintf(group, sizeof group, "%02d%d ", pair.Fore, pair.Back);
    groups += group;
  }
  groups.pop_back();
  return groups;
}

}  // namespace

std::string SettingsFileText(const ViewerSettings& s, const std::string& printerType) {
  std::string type = printerType.substr(0, printerType.find_last_not_of(' ') + 1);
  const std::string lines[] = {
      "; VIRD.INI file created on " + Stamp() + " by VIRDINIT program",
      "[VIRD]",
      "/PORT=" + CodeForm(s.Port),
      "/PTYPE=" + type,
      "/INITT=" + WrittenCode(s.InitT),
      "/INITW=" + WrittenCode(s.InitW),
      "/AFTERP=" + WrittenCode(s.AfterP),
      "/AFTERF=" + WrittenCode(s.AfterF),
      "/COLOR=" + ColorGroups(s),
  };
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

bool SettingsFileHolds(ColorRole role, const ColorPair& pair) {
  return role == TextRole || pair.Fore != 0 || pair.Back != 0;
}

int ReadSettingsFile(const std::string& name, std::string& text) {
  return ReadWholeFile(name, text, SettingsFileLimit);
}

std::string TooLargeNotice(const std::string& name) {
  return "Init file " + ShownName(name) + " is larger than 1 MB.  Skipping.";
}

std::string SettingsFileIn(const std::string& saveDir) { return saveDir + "VIRD.INI"; }

int WriteSettings(const std::string& saveDir, const ViewerSettings& settings, const std::string& printerType) {
  Replacement file;
  if (int error = BeginReplacement(SettingsFileIn(saveDir), file)) return error;
  if (int error = WriteAll(file.handle, SettingsFileText(settings, printerType))) {
    AbandonReplacement(file);
    return error;
  }
  return FinishReplacement(file);
}
