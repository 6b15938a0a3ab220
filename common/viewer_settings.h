// The viewer's settings: printer and colours. The settings editor holds the
// same record plus the printer type.
#pragma once

#include <string>

struct ColorPair {
  int Fore;  // 0-31; 16-31 blink
  int Back;  // 0-7
};

// MatchRole, the search's other hits, came last: a settings file without it
// still reads, and its colours then follow Find's (MatchColorsOf).
enum ColorRole { TextRole, StatRole, MarkRole, FindRole, HighlightRole, MatchRole, ColorRoles };

// MatchRole's pair when none was given.
constexpr ColorPair Unset = {-1, -1};

struct ViewerSettings {
  std::string Port = "LPT1:";
  std::string InitT;             // decoded bytes sent before a print of narrow lines
  std::string InitW;             // ... of lines wider than 80
  std::string AfterP = "\x0c";   // after printing part of the document
  std::string AfterF = "\x0c";   // after printing all of it
  bool Mono = false;
  bool Cp437 = false;            // every line byte by byte, UTF-8 or not
  ColorPair Colors[ColorRoles] = {{15, 0}, {15, 1}, {15, 7}, {14, 3}, {0, 0}, Unset};
};

// Used when monochrome is asked for and no colours were given.
constexpr ColorPair MonoColors[ColorRoles] = {{15, 0}, {0, 7}, {15, 7}, {8, 7}, {0, 0}, Unset};

// The other hits: Find's foreground on the text's background; on a
// monochrome screen underlined (foreground 1 on black, bright as text is)
// beside the current hit's reverse.
inline ColorPair MatchColorsOf(const ViewerSettings& s) {
  if (s.Mono) return {9, 0};
  return {s.Colors[FindRole].Fore, s.Colors[TextRole].Back};
}
inline bool IsUnset(const ColorPair& pair) { return pair.Fore == Unset.Fore && pair.Back == Unset.Back; }
