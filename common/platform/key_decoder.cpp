#include "platform/key_decoder.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/char_width.h"
#include "platform/cp437.h"

namespace {

constexpr uint8_t kEsc = 0x1B;
// Past these lengths a sequence is garbage rather than something to wait for.
constexpr size_t kMaxSequence = 64;
constexpr size_t kMaxString = 4096;

// Modifier bits as xterm counts them (its parameter is one more).
constexpr int kShift = 1, kAlt = 2, kCtrl = 4;

// The US keyboard key of every ASCII byte. Control bytes are typed with Ctrl
// and a letter, except those that have keys of their own (Backspace, Tab,
// Enter, Esc); Ctrl-@ is Ctrl-2. DEL is the Backspace key.
constexpr uint8_t kAsciiScan[128] = {
    3,  30, 48, 46, 32, 18, 33, 34, 14, 15, 36, 37, 38, 28, 49, 24,  // ^@ ^A..^O
    25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44, 1,  43, 27, 7,  12,  // ^P..^Z Esc ^\ ^] ^^ ^_
    57, 2,  40, 4,  5,  6,  8,  40, 10, 11, 9,  13, 51, 12, 52, 53,  // space ! " # $ % & ' ( ) * + , - . /
    11, 2,  3,  4,  5,  6,  7,  8,  9,  10, 39, 39, 51, 13, 52, 53,  // 0..9 : ; < = > ?
    3,  30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50, 49, 24,  // @ A..O
    25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44, 26, 43, 27, 7,  12,  // P..Z [ \ ] ^ _
    41, 30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50, 49, 24,  // ` a..o
    25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44, 26, 43, 27, 41, 14,  // p..z { | } ~ DEL
};

KeyPair PlainKey(uint8_t byte) {
  return byte == 0x7F ? KeyPair{8, 14} : KeyPair{byte, kAsciiScan[byte]};
}

// With Alt the BIOS drops the character; the digit row has codes of its own,
// and Space stays Space.
KeyPair AltKey(KeyPair key) {
  if (key.ch == 0 || key.ch == ' ') return key;
  if (key.scan >= 2 && key.scan <= 13) return {0, uint8_t(key.scan + 118)};
  return {0, key.scan};
}

KeyPair TypedKey(uint8_t byte, bool alt) {
  return alt ? AltKey(PlainKey(byte)) : PlainKey(byte);
}

enum Named : uint8_t {
  Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, Tab, Enter,
};

// The PC codes of keys that terminals send as sequences; 0: the PC has no
// such combination, and the key goes as if unmodified.
struct NamedCodes {
  KeyPair plain;
  uint8_t shift, ctrl, alt;
};
constexpr NamedCodes kNamed[] = {
    {{0, 72}, 0, 141, 152},  {{0, 80}, 0, 145, 160},  {{0, 75}, 0, 115, 155},
    {{0, 77}, 0, 116, 157},  {{0, 71}, 0, 119, 151},  {{0, 79}, 0, 117, 159},
    {{0, 73}, 0, 132, 153},  {{0, 81}, 0, 118, 161},  {{0, 82}, 0, 146, 162},
    {{0, 83}, 0, 147, 163},  {{0, 59}, 84, 94, 104},  {{0, 60}, 85, 95, 105},
    {{0, 61}, 86, 96, 106},  {{0, 62}, 87, 97, 107},  {{0, 63}, 88, 98, 108},
    {{0, 64}, 89, 99, 109},  {{0, 65}, 90, 100, 110}, {{0, 66}, 91, 101, 111},
    {{0, 67}, 92, 102, 112}, {{0, 68}, 93, 103, 113}, {{0, 133}, 135, 137, 139},
    {{0, 134}, 136, 138, 140}, {{9, 15}, 15, 148, 165}, {{13, 28}, 0, 0, 28},
};

// The BIOS looks at Alt first, then Ctrl, then Shift.
KeyPair NamedKey(Named key, int mods) {
  const NamedCodes& codes = kNamed[key];
  const std::pair<int, uint8_t> order[] = {{kAlt, codes.alt}, {kCtrl, codes.ctrl}, {kShift, codes.shift}};
  for (auto [bit, code] : order)
    if ((mods & bit) && code) return {0, code};
  return codes.plain;
}

// Keys named by the final byte of `CSI` or `SS3`; rxvt's lower-case cursor
// keys are Shift after CSI and Ctrl after SS3.
struct LetterKey {
  char final;
  Named key;
  int csiMods, ss3Mods;
};
constexpr LetterKey kLetterKeys[] = {
    {'A', Up, 0, 0},           {'B', Down, 0, 0},         {'C', Right, 0, 0},
    {'D', Left, 0, 0},         {'H', Home, 0, 0},         {'F', End, 0, 0},
    {'P', F1, 0, 0},           {'Q', F2, 0, 0},           {'R', F3, 0, 0},
    {'S', F4, 0, 0},           {'a', Up, kShift, kCtrl},  {'b', Down, kShift, kCtrl},
    {'c', Right, kShift, kCtrl}, {'d', Left, kShift, kCtrl}, {'Z', Tab, kShift, kShift},
    {'M', Enter, 0, 0},
};

// Keys numbered in `CSI n ~`. rxvt and the Linux console go on past F12 with
// Shift-F3 (their Shift-F1 and Shift-F2 are F11 and F12 themselves).
struct NumberedKey {
  int number;
  Named key;
  int mods;
};
constexpr NumberedKey kNumberedKeys[] = {
    {1, Home, 0},       {2, Ins, 0},        {3, Del, 0},        {4, End, 0},
    {5, PgUp, 0},       {6, PgDn, 0},       {7, Home, 0},       {8, End, 0},
    {11, F1, 0},        {12, F2, 0},        {13, F3, 0},        {14, F4, 0},
    {15, F5, 0},        {17, F6, 0},        {18, F7, 0},        {19, F8, 0},
    {20, F9, 0},        {21, F10, 0},       {23, F11, 0},       {24, F12, 0},
    {25, F3, kShift},   {26, F4, kShift},   {28, F5, kShift},   {29, F6, kShift},
    {31, F7, kShift},   {32, F8, kShift},   {33, F9, kShift},   {34, F10, kShift},
};

// rxvt marks modifiers of numbered keys by the final byte instead.
struct NumberFinal {
  char final;
  int mods;
};
constexpr NumberFinal kNumberFinals[] = {{'~', 0}, {'$', kShift}, {'^', kCtrl}, {'@', kCtrl | kShift}};

template <typename Table, typename Match>
const auto* Find(const Table& table, Match match) {
  auto it = std::find_if(std::begin(table), std::end(table), match);
  return it == std::end(table) ? nullptr : &*it;
}

int ModifierBits(int parameter) { return parameter > 1 ? (parameter - 1) & (kShift | kAlt | kCtrl) : 0; }

InputEvent KeyEvent(KeyPair key) {
  InputEvent event;
  event.key = key;
  return event;
}

using MaybeEvent = std::optional<InputEvent>;

// Button bits as xterm sends them: the low two pick the button (3: none),
// 32 is motion, 64 the wheel (button 0 up, 1 down), 128 the extra buttons a
// PC mouse lacks; the modifier bits mean nothing here.
MaybeEvent MouseEvent(int bits, bool released, int col, int row) {
  if (bits & 128) return std::nullopt;
  InputEvent event;
  event.kind = InputEvent::Mouse;
  MouseReport& m = event.mouse;
  m.wheel = bits & 64;
  m.motion = bits & 32;
  bool noButton = (bits & 3) == 3 && !m.wheel;
  m.button = noButton ? -1 : bits & 3;
  m.pressed = !released && !noButton;
  m.row = row;
  m.col = col;
  return event;
}

bool IsNumeric(std::string_view s) { return s.find_first_not_of("0123456789;") == std::string_view::npos; }

std::vector<int> Parameters(std::string_view s) {
  if (s.empty()) return {};
  std::vector<int> values{0};
  for (char c : s) {
    if (c == ';')
      values.push_back(0);
    else
      values.back() = std::min(values.back() * 10 + (c - '0'), 99999);
  }
  return values;
}

MaybeEvent SgrMouse(std::string_view body, char final) {
  if ((final != 'M' && final != 'm') || !IsNumeric(body)) return std::nullopt;
  std::vector<int> p = Parameters(body);
  if (p.size() != 3) return std::nullopt;
  return MouseEvent(p[0], final == 'm', p[1], p[2]);
}

// `CSI X` or `CSI 1 ; m X`.
MaybeEvent LetterEvent(const LetterKey& letter, const std::vector<int>& p, int mods) {
  if (p.size() == 2 && p[0] <= 1)
    mods |= ModifierBits(p[1]);
  else if (!p.empty())
    return std::nullopt;
  return KeyEvent(NamedKey(letter.key, letter.csiMods | mods));
}

// `CSI n ~` or `CSI n ; m ~`, and rxvt's other finals.
MaybeEvent NumberEvent(const NumberFinal& final, const std::vector<int>& p, int mods) {
  if (p.empty() || p.size() > 2) return std::nullopt;
  auto* key = Find(kNumberedKeys, [&](const NumberedKey& k) { return k.number == p[0]; });
  if (!key) return std::nullopt;
  mods |= key->mods | final.mods | (p.size() == 2 ? ModifierBits(p[1]) : 0);
  return KeyEvent(NamedKey(key->key, mods));
}

// Anything not known here (replies to queries, focus reports) comes to nothing.
MaybeEvent CsiEvent(std::string_view body, char final, int mods) {
  if (!body.empty() && body[0] == '<') return SgrMouse(body.substr(1), final);
  if (!IsNumeric(body)) return std::nullopt;
  std::vector<int> p = Parameters(body);
  if (auto* letter = Find(kLetterKeys, [&](const LetterKey& k) { return k.final == final; }))
    return LetterEvent(*letter, p, mods);
  if (auto* number = Find(kNumberFinals, [&](const NumberFinal& f) { return f.final == final; }))
    return NumberEvent(*number, p, mods);
  return std::nullopt;
}

// How far one key, report or swallowed sequence reaches; 0 while the bytes
// so far do not settle it.
struct Step {
  size_t length = 0;
  MaybeEvent event;
};

struct Input {
  std::string_view bytes;
  bool timedOut;  // no more bytes are coming for what is unfinished
};

Step KeyStep(size_t length, KeyPair key) { return {length, KeyEvent(key)}; }

bool IsSequenceByte(uint8_t b) { return b >= 0x20 && b <= 0x7E; }
bool IsFinalByte(uint8_t b) { return b >= 0x40 && b <= 0x7E; }
bool IsParameterByte(uint8_t b) { return b >= 0x20 && b <= 0x3F; }  // or an intermediate

// rxvt ends `CSI n $` (Shift) where xterm would still expect a final.
bool IsRxvtShiftFinal(std::string_view body, char c) {
  return c == '$' && body.find_first_not_of("0123456789") == std::string_view::npos;
}

Step Overlong(size_t length, size_t limit) { return length >= limit ? Step{length, std::nullopt} : Step{}; }

// `ESC [`, `ESC O`, `ESC P`...: with nothing after it in time, or a byte that
// cannot go on, the introducer was typed with Alt.
std::optional<Step> LoneIntroducer(const Input& in, size_t pos, bool (*goesOn)(uint8_t)) {
  if (pos + 2 == in.bytes.size()) {
    if (!in.timedOut) return Step{};
  } else if (goesOn(in.bytes[pos + 2])) {
    return std::nullopt;
  }
  return KeyStep(2, AltKey(PlainKey(in.bytes[pos + 1])));
}

// `ESC [ M` and three bytes, each value + 32.
Step X10Mouse(std::string_view s, size_t pos) {
  if (s.size() < pos + 6) return Step{};
  auto byte = [&](size_t i) { return int(uint8_t(s[pos + i])) - 32; };
  return {6, MouseEvent(byte(3), false, byte(4), byte(5))};
}

// The Linux console's F1-F5: `ESC [ [ A`..`E`.
Step LinuxFunctionKey(std::string_view s, size_t pos, int mods) {
  if (s.size() < pos + 4) return Step{};
  char c = s[pos + 3];
  if (c >= 'A' && c <= 'E') return KeyStep(4, NamedKey(Named(F1 + (c - 'A')), mods));
  return {size_t(IsSequenceByte(c) ? 4 : 3), std::nullopt};
}

Step Csi(const Input& in, size_t pos, int mods) {
  if (auto alone = LoneIntroducer(in, pos, IsSequenceByte)) return *alone;
  std::string_view s = in.bytes;
  if (s[pos + 2] == 'M') return X10Mouse(s, pos);
  if (s[pos + 2] == '[') return LinuxFunctionKey(s, pos, mods);
  size_t i = pos + 2;
  for (; i < s.size() && i - pos < kMaxSequence; ++i) {
    std::string_view body = s.substr(pos + 2, i - pos - 2);
    if (IsFinalByte(s[i]) || IsRxvtShiftFinal(body, s[i])) return {i - pos + 1, CsiEvent(body, s[i], mods)};
    if (!IsParameterByte(s[i])) return {i - pos, std::nullopt};  // broken off: go on from here
  }
  return Overlong(i - pos, kMaxSequence);
}

Step Ss3(const Input& in, size_t pos, int mods) {
  if (auto alone = LoneIntroducer(in, pos, IsSequenceByte)) return *alone;
  char c = in.bytes[pos + 2];
  auto* letter = Find(kLetterKeys, [&](const LetterKey& k) { return k.final == c; });
  return {3, letter ? MaybeEvent(KeyEvent(NamedKey(letter->key, letter->ss3Mods | mods))) : std::nullopt};
}

// OSC, DCS, APC and PM strings, up to BEL or `ESC \`. The replies that
// terminals send start with a parameter byte; anything else after `ESC P`
// is Alt-P being typed.
Step ControlString(const Input& in, size_t pos) {
  if (auto alone = LoneIntroducer(in, pos, IsParameterByte)) return *alone;
  std::string_view s = in.bytes;
  size_t i = pos + 2;
  for (; i < s.size() && i - pos < kMaxString; ++i) {
    if (s[i] == '\a') return {i - pos + 1, std::nullopt};
    if (uint8_t(s[i]) != kEsc) continue;
    if (i + 1 == s.size()) return Step{};
    return {i - pos + (s[i + 1] == '\\' ? 2 : 0), std::nullopt};  // another ESC cuts the string short
  }
  return Overlong(i - pos, kMaxString);
}

// A typed character beyond ASCII, as its code page 437 byte if it has one,
// else carried as its code point.
Step Utf8(std::string_view s, size_t pos) {
  auto lead = uint8_t(s[pos]);
  if (lead < 0xC2 || lead > 0xF4) return {1, std::nullopt};
  size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  char32_t c = lead & (0x3F >> (length - 1));
  for (size_t i = 1; i < length; ++i) {
    if (pos + i == s.size()) return Step{};
    auto b = uint8_t(s[pos + i]);
    if ((b & 0xC0) != 0x80) return {i, std::nullopt};
    c = c << 6 | (b & 0x3F);
  }
  constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  bool valid = c >= kShortest[length] && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
  // Typed text keeps an invisible character; it shows as the mark.
  if (!valid || (CharWidth(c) < 0 && !Invisible(c))) return {length, std::nullopt};
  int code = Cp437FromUnicode(c);
  return {length, MaybeEvent(KeyEvent(code < 0 ? KeyPair{0, 0, c} : KeyPair{uint8_t(code), 0}))};
}

Step Decode(const Input& in, size_t pos, bool alt);

// altPrefix: this ESC follows another, which makes whatever it starts Alt.
Step Escape(const Input& in, size_t pos, bool altPrefix) {
  std::string_view s = in.bytes;
  if (pos + 1 == s.size()) return in.timedOut ? KeyStep(1, TypedKey(kEsc, altPrefix)) : Step{};
  int mods = altPrefix ? kAlt : 0;
  switch (s[pos + 1]) {
    case '[': return Csi(in, pos, mods);
    case 'O': return Ss3(in, pos, mods);
    case 'P': case ']': case '_': case '^': return ControlString(in, pos);
    case '\t': return KeyStep(2, NamedKey(Tab, kShift | mods));  // Linux console Shift-Tab
    default: break;
  }
  if (altPrefix) return KeyStep(1, TypedKey(kEsc, true));
  Step inner = Decode(in, pos + 1, true);
  if (inner.length) ++inner.length;
  return inner;
}

Step Decode(const Input& in, size_t pos, bool alt) {
  auto b = uint8_t(in.bytes[pos]);
  if (b == kEsc) return Escape(in, pos, alt);
  if (b >= 0x80) return Utf8(in.bytes, pos);
  return KeyStep(1, TypedKey(b, alt));
}

// Returns how many bytes were used up; once timed out, all of them.
size_t DecodeAll(const Input& in, std::vector<InputEvent>& out) {
  size_t pos = 0;
  while (pos < in.bytes.size()) {
    Step step = Decode(in, pos, false);
    if (step.length == 0) return in.timedOut ? in.bytes.size() : pos;
    if (step.event) out.push_back(*step.event);
    pos += step.length;
  }
  return pos;
}

}  // namespace

void DecodeBytes(KeyDecoder& decoder, const char* bytes, size_t count, int64_t nowMs,
                 std::vector<InputEvent>& out) {
  DecodeTimeout(decoder, nowMs, out);  // the caller may have slept through it
  bool wasIdle = decoder.pending.empty();
  decoder.pending.append(bytes, count);
  size_t used = DecodeAll({decoder.pending, false}, out);
  decoder.pending.erase(0, used);
  if (wasIdle || used > 0) decoder.pendingSinceMs = nowMs;
}

void DecodeTimeout(KeyDecoder& decoder, int64_t nowMs, std::vector<InputEvent>& out) {
  if (decoder.pending.empty() || nowMs - decoder.pendingSinceMs < EscTimeoutMs) return;
  DecodeAll({decoder.pending, true}, out);
  decoder.pending.clear();
}

int DecoderWaitMs(const KeyDecoder& decoder, int64_t nowMs) {
  if (decoder.pending.empty()) return -1;
  return int(std::clamp<int64_t>(decoder.pendingSinceMs + EscTimeoutMs - nowMs, 0, EscTimeoutMs));
}
