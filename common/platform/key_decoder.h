// Terminal input bytes → the keys and mouse reports a PC would have seen.
// Knows the sequences of xterm and its family, tmux and screen, the Linux
// console and rxvt, without terminfo.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/keys.h"

// One xterm mouse report, in 1-based terminal cells.
struct MouseReport {
  int button = 0;        // 0 left, 1 middle, 2 right; -1 "released" without a button (X10)
  bool pressed = false;  // false: a release
  bool motion = false;   // moved while a button is held
  bool wheel = false;    // a wheel notch: button 0 up, 1 down, 2 and 3 sideways
  int row = 1;
  int col = 1;
  bool operator==(const MouseReport&) const = default;
};

struct InputEvent {
  enum Kind { Key, Mouse } kind = Key;
  KeyPair key;
  MouseReport mouse;
  bool operator==(const InputEvent&) const = default;
};

// How long a lone Esc waits for the rest of a sequence.
constexpr int EscTimeoutMs = 50;

// Bytes of an unfinished sequence and when the first of them arrived.
struct KeyDecoder {
  std::string pending;
  int64_t pendingSinceMs = 0;
};

// Feeds bytes that arrived at nowMs; appends every event they complete.
void DecodeBytes(KeyDecoder& decoder, const char* bytes, size_t count, int64_t nowMs,
                 std::vector<InputEvent>& out);
// To be called when no byte came: once the Esc time-out has passed, a lone
// Esc becomes the Esc key, Esc + one character an Alt key, and an unfinished
// sequence is dropped whole.
void DecodeTimeout(KeyDecoder& decoder, int64_t nowMs, std::vector<InputEvent>& out);
// Milliseconds until DecodeTimeout has something to do; -1 when nothing waits.
int DecoderWaitMs(const KeyDecoder& decoder, int64_t nowMs);
