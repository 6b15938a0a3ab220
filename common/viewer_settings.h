// The viewer's settings: printer and colours. The settings editor holds the
// same record plus the printer type.
#pragma once

#include <string>

struct ColorPair {
  int Fore;  // 0-31; 16-31 blink
  int Back;  // 0-7
};

enum ColorRole { TextRole, StatRole, MarkRole, FindRole, HighlightRole, ColorRoles };

struct ViewerSettings {
  std::string Port = "LPT1:";
  std::string InitT;             // decoded bytes sent before a print of narrow lines
  std::string InitW;             // ... of lines wider than 80
  std::string AfterP = "\x0c";   // after printing part of the document
  std::string AfterF = "\x0c";   // after printing all of it
  bool Mono = false;
  bool Cp437 = false;            // every line byte by byte, UTF-8 or not
  ColorPair Colors[ColorRoles] = {{15, 0}, {15, 1}, {15, 7}, {14, 3}, {0, 0}};
};

// Used when monochrome is asked for and no colours were given.
constexpr ColorPair MonoColors[ColorRoles] = {{15, 0}, {0, 7}, {15, 7}, {8, 7}, {0, 0}};
