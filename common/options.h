// The option text a program starts with: its settings file, the
// environment variable named after it, and its command line, in that order
// (later words win), with %NAME% references resolved.
#pragma once

#include <string>
#include <vector>

// The settings file that was read (its completed name), or empty.
extern std::string IniFileName;

// The option text, and where in it the environment variable's words and
// the command line's begin.
struct OptionText {
  std::string text;
  size_t variableAt = 0;
  size_t commandAt = 0;
  bool secure = false;    // SecureWanted: no settings file was read
  bool fileHere = false;  // the settings file is the current directory's, not the program's own
  std::string notice;     // why a settings file found was not read
};

// defaultIni is "VIRD.INI": it names the settings file and, before its
// dot, the environment variable; commandTail is the command line as typed.
// The text is "/?" or "/MONO /?", all of it the command line's, for a help
// request on the command line; shows the code table and ends for /?HEX.
// commandLineOnly leaves out the settings file and the variable.
OptionText CollectOptions(const std::string& defaultIni, const std::string& commandTail, bool mono,
                          std::string& emblemText, bool commandLineOnly = false);

// The slot at which the words from text[at] on begin when `split` cuts the
// text into words[1..slots]; slots + 1 when they begin past the last slot.
using WordSplitter = void (*)(const std::string& text, std::vector<std::string>& words);
int FirstSlotAt(const std::string& text, size_t at, WordSplitter split, int slots);

// NO_COLOR is set and not empty: the programs show monochrome, as if /MONO
// stood between the settings file's words and the environment variable's,
// so the file's colours lose and the variable or the command line may
// still ask for colour.
bool NoColorWanted();

// Secure mode, as less has it: VIRD_SECURE set and not empty, or the word
// /SECURE among `words` (the command line and the VIRD variable). No
// settings file is read, no shell started, nothing printed or copied to a
// file.
bool SecureWanted(const std::string& words);

// The first of: the current directory, the program's directory, each
// directory of PATH, that holds the file; its name there, or "".
std::string FindOnPath(const std::string& name);

// Splits at the delimiter into words[1..n] (runs of blanks count as one);
// what is left goes to words[0].
void SplitWords(const std::string& text, char delim, std::vector<std::string>& words);

// The option lines of a settings file's text, each followed by a blank.
std::string SettingsFileOptions(const std::string& fileText, const std::string& section);

// Words that act wherever they stand in the option text, inside a value too.
inline constexpr const char* NoEnvironmentWord = "/-ENV";
inline constexpr const char* DebugWord = "/DEBUG";
inline constexpr const char* CodeTableWords[] = {"/?&H", "/?HEX"};
// Whether one of them, in any letter case, starts at text[at].
bool StartsTextWideWord(const std::string& text, size_t at);
