/*
 * Turns code strings into bytes and prints the table of all 256 codes. DecodeCodeString scans left
 * to right with a hex mode: "&H" turns it on, hex digit pairs are taken while it is on, "\nnn" is
 * taken anywhere, and any other character ends the mode. Only after decoding is the whole result
 * compared with the words that stand for nothing. HexTable prints the introduction, then three
 * screenfuls of 100 codes each (five columns of twenty), then the special codes, and ends the
 * program.
 */
#include "code_strings.h"

#include <cctype>
#include <cstdio>

#include "MorePause.h"
#include "dos_helpers.h"
#include "option_output.h"
#include "platform/console.h"
#include "platform/video.h"
#include "string_ops.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDigit(c) || (c >= 'A' && c <= 'F'); }
// Expects an upper-case digit, which callers ensure by passing UpperAt's result.
int HexValue(char c) { return IsDigit(c) ? c - '0' : c - 'A' + 10; }

char UpperAt(const std::string& s, size_t i) {
  // Reading past the end gives a blank, so look-ahead never leaves the string and never matches a
  // digit.
  return i < s.size() ? char(std::toupper(static_cast<unsigned char>(s[i]))) : ' ';
}

// "\nnn" with a value a byte can hold; \300 to \999 stay ordinary text.
bool DecimalCode(const std::string& s, size_t i, int& value) {
  char c2 = UpperAt(s, i + 1), c3 = UpperAt(s, i + 2), c4 = UpperAt(s, i + 3);
  if (s[i] != '\\' || !IsDigit(c2) || !IsDigit(c3) || !IsDigit(c4)) return false;
  // "\061" gives 61; "\300" is rejected and its backslash is copied as text.
  value = (c2 - '0') * 100 + (c3 - '0') * 10 + (c4 - '0');
  return value <= 255;
}

void TableRow(int screenRow, const std::string& left, const std::string& middle, const std::string& right,
              const std::string& fill) {
  std::string row = left;
  // The left corner, then fill plus a middle joint four times, then fill plus the right corner:
  // one row of border for five fields.
  for (int field = 0; field < 5; ++field) row += fill + (field < 4 ? middle : right);
  OptionGlyphRow(screenRow, row);
}

std::string Cell(int code) {
  // The third part runs up to code 299, so codes above 255 are blank cells.
  if (code > 255) return "\xB3" + std::string(13, ' ');
  // As a byte, so the compiler knows the text fits.
  unsigned char byte = static_cast<unsigned char>(code);
  char text[16];
  // Code 61 gives " \061 &H3D ", followed by the character itself.
  std::snprintf(text, sizeof text, " \\%03d &H%02X ", byte, byte);
  return "\xB3" + std::string(text) + char(byte) + " ";
}

constexpr const char* Intro[] = {
    "The following table shows the hexadecimal and decimal codes for all characters",
    "in the IBM character set.  Hexadecimal codes consist of sets of two characters",
    "preceded by &H.  Decimal codes are entered as a three-digit number preceded by",
    "a backslash (\\).  For example, the code for an equal sign can be entered into",
    "this program either by &H3D or \\061.",
};

constexpr const char* SpecialCodes[] = {
    "  Tab                  \\009  &H09", "  Line feed            \\010  &H0A",
    "  Carriage return      \\013  &H0D", "  Page eject           \\012  &H0C",
    "  End of file          \\026  &H1A", "  Escape               \\027  &H1B",
    "  Null                 \\000  &H00", "  Space                \\032  &H20",
    "  Invisible space      \\255  &HFF",
};

}  // namespace

std::string DecodeCodeString(const std::string& code) {
  std::string out;
  bool hex = false;
  for (size_t i = 0; i < code.size();) {
    int value = 0;
    // Hex mode stays on across pairs: "&H1B40" gives the bytes 1B and 40.
    if (code[i] == '&' && UpperAt(code, i + 1) == 'H') {
      hex = true;
      i += 2;
    } else if (DecimalCode(code, i, value)) {
      out += char(value);
      i += 4;
    } else if (hex && IsHex(UpperAt(code, i)) && IsHex(UpperAt(code, i + 1))) {
      out += char(16 * HexValue(UpperAt(code, i)) + HexValue(UpperAt(code, i + 1)));
      i += 2;
    } else {
      // A single blank after hex pairs is dropped as it ends the mode, so "&H1B &H40" gives two
      // bytes with nothing between them.
      if (!hex || code[i] != ' ') out += code[i];
      hex = false;
      ++i;
    }
  }
  std::string upper = UpperCase(out);
  // Compared without regard to case, so "none" and "(Null)" also decode to nothing.
  bool nothing = upper == "NULL" || upper == "NONE" || upper == "(NULL)" || upper == "(NONE)";
  return nothing ? "" : out;
}

void HexTable(bool mono, std::string& emblemText) {
  LoadStandardGlyphs();
  emblemText.clear();
  // The table's layout needs exactly 25 text rows.
  if (TextRows() != 25) SetTextRows(25);
  for (const char* line : Intro) AnswerPrintLine(line);
  AnswerPrintLine("");
  MorePause("--more--  The three-part table follows", true, mono, emblemText);
  for (int part = 0; part < 3; ++part) {
    TableRow(1, "\xDA", "\xC2", "\xBF", std::string(13, '\xC4'));
    TableRow(2, "\xB3", "\xB3", "\xB3", " dec  hex ch ");
    TableRow(3, "\xC3", "\xC5", "\xB4", std::string(13, '\xC4'));
    for (int r = 0; r < 20; ++r) {
      std::string row;
      // Column c of row r shows code 100*part + 20*(c-1) + r: part 1, column 3, row 5 is code 145.
      for (int c = 1; c <= 5; ++c) row += Cell(100 * part + 20 * (c - 1) + r);
      OptionGlyphRow(r + 4, row + "\xB3");
    }
    // The pause line goes on row 24, under the table's 23 rows.
    if (!OutputRedirected()) ConsoleLocate(24, 1);
    MorePause("--more-- ", true, mono, emblemText);
  }
  AnswerPrintLine("Note:  Special codes:");
  AnswerPrintLine("");
  for (const char* line : SpecialCodes) AnswerPrintLine(line);
  // The table always ends the program, with exit code 255.
  SetExitCode(255);
  EndProgram();
}
