#include "logo_screen.h"

#include "GetKey.h"
#include "platform/console.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "platform/video.h"
#include "screen.h"
#include "viewer_state.h"

namespace {

void SetColorsFrom(uint8_t attr) {
  if (Settings.Mono) return;
  int fg = 0, bg = 0;
  SplitAttr(fg, bg, attr);
  ConsoleColor(fg, bg);
}

// Text goes out a character at a time; a CR starts a new row.
void WriteLogoText(const std::string& text) {
  for (char c : text) {
    if (c == '\r') ConsolePrint("\r\n");
    else ConsolePrintGlyphs(std::string(1, c));
  }
}

}  // namespace

// The picture is made for the PC's 80 x 25 page, so it gets that page; a
// larger window shows it at its top left.
bool ShowLogo(const std::string& payload) {
  SetTextRows(25);
  if (!Settings.Mono) SetRoleColors(TextRole);
  if (payload.empty() || payload[0] != '\0') {
    ConsoleBeep();
    ConsolePrintLine("Error in Logo screen--no initial color setting");
    GetKey(50);
    return false;
  }
  SetColorsFrom(uint8_t(payload.size() > 1 ? payload[1] : 0));
  ConsoleClear();
  std::string rest = payload.substr(std::min<size_t>(2, payload.size()));
  for (size_t code; (code = rest.find('\0')) != std::string::npos;) {
    WriteLogoText(rest.substr(0, code));
    SetColorsFrom(uint8_t(code + 1 < rest.size() ? rest[code + 1] : 0));
    rest.erase(0, code + 2);
  }
  WriteLogoText(rest);
  while (KeyWaiting()) TakeKey();
  PutText(std::string(22, ' ') + "Press a key to continue, Esc to quit" + std::string(22, ' '), 25, 1,
          State.StatAttr, 0, true);
  return CommandCode(GetKey(0)) != KeyEsc;
}
