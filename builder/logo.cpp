#include "logo.h"

#include <cmath>
#include <cstdlib>

#include "REPLACST.h"
#include "build_failure.h"
#include "platform/cp437.h"
#include "platform/utf8.h"
#include "debug_log.h"
#include "file_io.h"
#include "platform/dos_files.h"
#include "platform/text_stream.h"
#include "program_layout.h"
#include "screen.h"
#include "string_ops.h"
#include "text_columns.h"

namespace {

constexpr char Esc = 27;
// A logo is one screen: 4000 cells, each with a colour sequence at most.
constexpr int64_t LogoFileLimit = 64 << 10;

struct LogoColours {
  int f, b, g;  // foreground 0-7, brightness 0 or 8, background
};

LogoColours Initial(int fore, int back) {
  return fore > 8 ? LogoColours{fore - 8, 8, back} : LogoColours{fore, 0, back};
}

// The numeric value of a parameter's digits, rounded as a number is read.
int NumberOf(const std::string& digits) {
  return int(std::lround(ValueOf(digits)));
}

void Apply(const std::string& param, LogoColours& c, const LogoColours& reset) {
  if (param.empty()) return;
  if (param[0] == '3') c.f = NumberOf(param.substr(1));
  else if (param[0] == '4') c.g = NumberOf(param.substr(1));
  else if (param == "1") c.b = 8;
  else if (param == "0") c = reset;
}

std::string ColourCode(const LogoColours& c) {
  return std::string(1, '\0') + char(MakeAttr(c.b + c.f, c.g));
}

void Replace(std::string& text, const std::string& find, const std::string& with) {
  bool replaced = false, bad = false;
  REPLACST(text, find, with, replaced, bad);
}

// Every line end becomes the CR that starts a row: CR LF from the PC, a
// lone LF as Linux writes it, a lone CR. The end-of-file mark and trailing
// line ends go; characters 30 and 31 become 24 and 25; every sequence
// starts with a lone ESC.
void Normalise(std::string& text) {
  Replace(text, "\r\n", "\r");
  Replace(text, "\n", "\r");
  text = text.substr(0, text.find('\x1a'));
  text.erase(text.find_last_not_of('\r') + 1);
  Replace(text, "\x1e", "\x18");
  Replace(text, "\x1f", "\x19");
  Replace(text, "$e[", std::string(1, Esc));
  Replace(text, std::string(1, Esc) + "[", std::string(1, Esc));
}

// A UTF-8 logo becomes the PC character set the logo block holds: ASCII
// stays, so its sequences and line ends keep their meaning; a character
// the set lacks shows as "?".
std::string InPcCharacters(const std::string& text) {
  if (!ReadsAsUtf8(text)) return text;
  std::string out;
  char32_t c = 0;
  for (size_t at = 0; NextUtf8(text, at, c);) {
    int code = c < 0x80 ? int(c) : Cp437FromUnicode(c);
    out += code < 0 ? '?' : char(code);
  }
  return out;
}

}  // namespace

bool ConvertLogo(std::string text, int defaultFore, int defaultBack, std::string& stored,
                 std::string& badSequence) {
  text = InPcCharacters(text);
  Normalise(text);
  bool startsWithSequence = !text.empty() && text[0] == Esc;
  const LogoColours reset = Initial(defaultFore, defaultBack);
  LogoColours c = reset;
  std::string out;
  for (size_t esc = text.find(Esc); esc != std::string::npos; esc = text.find(Esc)) {
    out += text.substr(0, esc);
    text.erase(0, esc);
    size_t m = text.find('m');
    if (m == std::string::npos) {
      badSequence = text.substr(0, 10);
      return false;
    }
    std::string params = text.substr(1, m - 1) + ";";
    text.erase(0, m + 1);
    for (size_t start = 0, semi; (semi = params.find(';', start)) != std::string::npos; start = semi + 1) {
      Apply(params.substr(start, semi - start), c, reset);
    }
    out += ColourCode(c);
  }
  stored = out + text;
  // Text before the first sequence shows in the starting colours, as on
  // any ANSI screen; a zero byte in that text is no colour code.
  if (!startsWithSequence) stored = ColourCode(reset) + stored;
  return true;
}

bool BuildLogo(const BuilderState& state, std::string& stored) {
  stored.clear();
  if (!state.logoFile.empty()) {
    std::string text;
    int error = ReadWholeFile(state.logoFile, text, LogoFileLimit);
    if (error == FileTooLarge) BuildFailure(ShownName(state.logoFile) + " is too large for a logo screen (over 64 KB)");
    if (error) FileFailure("cannot read", state.logoFile, error);
    StreamPrintLine("Processing logo file:" + ConsoleNumber(int64_t(text.size())) + "characters in length");
    std::string bad;
    if (!ConvertLogo(text, state.logoFore, state.logoBack, stored, bad)) {
      StreamBell();
      StreamPrintLine("Error in ANSI code sequence for " + bad);
      return false;
    }
  }
  if (stored.empty()) DebugLine("DEBUG: No logo screen");
  else DebugLine("DEBUG: Adding logo screen (length " + ConsoleNumber(int64_t(BlockLengthSize + stored.size())) + ")");
  return true;
}

// Each colour code as one sequence that sets it whatever came before:
// brightness on, and the foreground counted down from bright ("3-5" where
// a dark colour is meant).
std::string LogoFileText(const std::string& stored) {
  std::string out;
  for (size_t at = 0; at < stored.size(); ++at) {
    const uint8_t c = uint8_t(stored[at]);
    if (c == 0 && at + 1 < stored.size()) {
      const uint8_t attr = uint8_t(stored[++at]);
      out += "\x1b[1;3" + std::to_string(int(attr & 15) - 8) + ";4" + std::to_string(attr >> 4) + "m";
    } else if (c == '\r') {
      out += '\n';
    } else if (c < 0x80) {
      out += char(c);
    } else {
      out += Utf8Of(Cp437Glyph(c));
    }
  }
  return out + "\n";
}
