// Keys by name. A key is one number: the character it types, or, for a key
// that types none (the BIOS gives character 0 and a scan code), minus its
// scan code. 0 is no key. Programs compare keys and carry commands in this
// form, so a mouse click can stand for the key it imitates.
#pragma once

#include <cstdint>

// A key as the keyboard BIOS delivers it: character code and scan code.
// Extended keys have character 0 (F1 is {0, 59}). A typed character code
// page 437 lacks comes as {0, 0} with its code point, so a program that
// does not look for it sees no key.
struct KeyPair {
  uint8_t ch = 0;
  uint8_t scan = 0;
  char32_t code = 0;
  bool operator==(const KeyPair&) const = default;
};

constexpr int KeyCode(int ch, int scan) { return ch != 0 ? ch : -scan; }
constexpr int KeyCode(KeyPair key) { return KeyCode(key.ch, key.scan); }

// The pair for a key. A character gets scan code 0: programs read the scan
// code only when the character is 0.
constexpr KeyPair KeyPairOf(int key) {
  return key < 0 ? KeyPair{0, uint8_t(-key)} : KeyPair{uint8_t(key), 0};
}

// Keys that type a character: control characters.
constexpr int KeyCtrlB = 2, KeyCtrlC = 3, KeyCtrlD = 4, KeyCtrlE = 5, KeyCtrlF = 6, KeyBackspace = 8,
              KeyTab = 9, KeyEnter = 13, KeyCtrlP = 16, KeyCtrlQ = 17, KeyCtrlR = 18, KeyCtrlU = 21,
              KeyCtrlX = 24, KeyCtrlZ = 26, KeyEsc = 27;

// Cursor and editing keys.
constexpr int KeyHome = -71, KeyUp = -72, KeyPgUp = -73, KeyLeft = -75, KeyRight = -77, KeyEnd = -79,
              KeyDown = -80, KeyPgDn = -81, KeyIns = -82, KeyDel = -83;
constexpr int KeyShiftTab = -15, KeyCtrlLeft = -115, KeyCtrlRight = -116, KeyCtrlPgDn = -118,
              KeyCtrlPgUp = -132;

// Function keys.
constexpr int KeyF1 = -59, KeyF2 = -60, KeyF3 = -61, KeyF4 = -62, KeyF5 = -63, KeyF6 = -64, KeyF7 = -65,
              KeyF8 = -66, KeyF9 = -67, KeyF10 = -68, KeyAltF1 = -104;

// Alt and a letter: minus the letter key's scan code.
constexpr int KeyAltE = -18, KeyAltR = -19, KeyAltU = -22, KeyAltP = -25, KeyAltD = -32, KeyAltG = -34,
              KeyAltJ = -36, KeyAltC = -46, KeyAltB = -48, KeyAltM = -50;
constexpr int KeyAltW = -17, KeyAltV = -47;
