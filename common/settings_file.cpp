#include "settings_file.h"

#include <cstdio>

#include "file_io.h"
#include "platform/dos_files.h"
#include "platform/dos_system.h"

namespace {

std::string Escaped(const std::string& value) {
  std::string out;
  for (char c : value) {
    if (c == ' ' || c == '\r' || c == '\n' || c == '\x1a') {
      char code[5];
      std::snprintf(code, sizeof code, "\\%03d", static_cast<unsigned char>(c));
      out += code;
    } else {
      out += c;
    }
  }
  return out;
}

std::string Stamp() {
  int year, month, day, hour, minute, second;
  HostNow(year, month, day, hour, minute, second);
  char text[64];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d at %02d:%02d:%02d", month, day, year, hour, minute, second);
  return text;
}

std::string ColorGroups(const ViewerSettings& s) {
  std::string groups;
  for (const auto& pair : s.Colors) {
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
      "/PORT=" + Escaped(s.Port),
      "/PTYPE=" + type,
      "/INITT=" + Escaped(s.InitT),
      "/INITW=" + Escaped(s.InitW),
      "/AFTERP=" + Escaped(s.AfterP),
      "/AFTERF=" + Escaped(s.AfterF),
      "/COLOR=" + ColorGroups(s),
  };
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

bool SettingsFileHolds(ColorRole role, const ColorPair& pair) {
  return role == TextRole || pair.Fore != 0 || pair.Back != 0;
}

int WriteSettings(const std::string& saveDir, const ViewerSettings& settings, const std::string& printerType) {
  int file = -1;
  if (int error = DosCreate(saveDir + "VIRD.INI", file)) return error;
  int error = WriteAll(file, SettingsFileText(settings, printerType));
  int closed = DosClose(file);
  return error ? error : closed;
}
