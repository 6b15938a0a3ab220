/*
 * Tests KeyDecoder, which turns terminal bytes into PC-style key events and mouse reports. A key
 * event is a character and scan code, or a code point for characters code page 437 lacks.
 * DecodeBytes takes bytes with a time in milliseconds and appends finished events. Unfinished
 * input waits in d.pending until more bytes arrive or until DecodeTimeout settles it, EscTimeoutMs
 * after its first byte; DecoderWaitMs tells how long remains. Most checks go through
 * ExpectDecodes, which demands the same events however the bytes are cut, and an empty pending
 * buffer afterwards.
 */
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

// Lets gtest print InputEvents in failure messages: keys as character, scan code and code point,
// and mouse reports by their fields.
void PrintTo(const InputEvent& e, std::ostream* os) {
  if (e.kind == InputEvent::Key) {
    *os << "key{" << int(e.key.ch) << "," << int(e.key.scan) << "," << uint32_t(e.key.code) << "}";
    return;
  }
  const MouseReport& m = e.mouse;
  *os << "mouse{button " << m.button << (m.pressed ? " pressed" : "") << (m.motion ? " motion" : "")
      << (m.wheel ? " wheel" : "") << " row " << m.row << " col " << m.col << "}";
}

namespace {

InputEvent Key(int ch, int scan) {
  InputEvent e;
  e.key = {uint8_t(ch), uint8_t(scan)};
  return e;
}

// A typed character code page 437 lacks.
InputEvent Typed(char32_t code) {
  InputEvent e;
  // ch and scan are 0, as the decoder gives them for characters outside code page 437; only the
  // code point tells such characters apart.
  e.key = {0, 0, code};
  return e;
}

// An extended key: character 0 and the scan code alone, as Alt combinations and function keys
// arrive here.
InputEvent Ext(int scan) { return Key(0, scan); }

constexpr int kPressed = 1, kMotion = 2, kWheel = 4;

// The arguments come column first, while MouseReport stores row before column. The flag bits fill
// pressed, motion and wheel, in that order.
InputEvent Mouse(int button, int flags, int col, int row) {
  InputEvent e;
  e.kind = InputEvent::Mouse;
  e.mouse = {button, bool(flags & kPressed), bool(flags & kMotion), bool(flags & kWheel), row, col};
  return e;
}

using Events = std::vector<InputEvent>;

// Makes byte strings readable in traces: Esc as "ESC " with a trailing space, printable bytes as
// they are, and everything else as \xNN.
std::string Show(std::string_view bytes) {
  std::string s;
  for (unsigned char c : bytes) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02x", c);
    s += c == 0x1B ? std::string("ESC ") : std::isprint(c) ? std::string(1, char(c)) : std::string(hex);
  }
  return s;
}

// Feeds the bytes in pieces cut at the given offsets, 1 ms apart.
Events FeedInPieces(KeyDecoder& d, std::string_view bytes, const std::vector<size_t>& cuts) {
  // Each piece is fed 1 ms after the one before, so even the longest strings here stay far below
  // EscTimeoutMs and no piece is settled early by time passing. The last piece goes in at a time
  // equal to the number of cuts.
  Events out;
  size_t from = 0;
  int64_t now = 0;
  for (size_t to : cuts) {
    DecodeBytes(d, bytes.data() + from, to - from, now++, out);
    from = to;
  }
  DecodeBytes(d, bytes.data() + from, bytes.size() - from, now, out);
  return out;
}

Events Feed(KeyDecoder& d, std::string_view bytes, int64_t now) {
  Events out;
  DecodeBytes(d, bytes.data(), bytes.size(), now, out);
  return out;
}

Events Timeout(KeyDecoder& d, int64_t now) {
  Events out;
  DecodeTimeout(d, now, out);
  return out;
}

// The bytes give exactly these events without waiting for the time-out:
// whole, cut in two at every boundary, and one byte at a time.
void ExpectDecodes(std::string_view bytes, const Events& expected) {
  // cutSets starts with no cut, then adds one cut at every inner boundary, then all of them
  // together: for a 3-byte string that is {}, {1}, {2} and {1,2}. A fresh decoder per run keeps
  // the runs independent, and the empty pending buffer shows that nothing is left waiting for the
  // time-out.
  SCOPED_TRACE(Show(bytes));
  std::vector<std::vector<size_t>> cutSets{{}};
  std::vector<size_t> everyByte;
  for (size_t i = 1; i < bytes.size(); ++i) {
    cutSets.push_back({i});
    everyByte.push_back(i);
  }
  cutSets.push_back(everyByte);
  for (const auto& cuts : cutSets) {
    KeyDecoder d;
    EXPECT_EQ(FeedInPieces(d, bytes, cuts), expected) << "cut before byte " << (cuts.empty() ? 0 : cuts[0])
                                                      << " of " << cuts.size() << " cuts";
    EXPECT_EQ(d.pending, "");
  }
}

struct KeyCase {
  const char* terminal;
  std::string bytes;
  InputEvent key;
};

// Sequences grouped by the terminal that sends them; each must give its single event at once,
// whole or in any pieces, with no time-out. Plain control bytes keep their character, as Ctrl-A
// gives 1 with the A key's scan code 30. Esc before a control byte gives the Alt form as an
// extended key.
const KeyCase kKeyCases[] = {
    {"ascii", "\r", Key(13, 28)},
    {"ascii", "\n", Key(10, 36)},
    {"ascii", "\177", Key(8, 14)},
    {"ascii", "\b", Key(8, 14)},
    {"ascii", "\t", Key(9, 15)},
    {"ascii", std::string(1, '\0'), Key(0, 3)},
    {"ascii", "\001", Key(1, 30)},
    {"ascii", "\003", Key(3, 46)},
    {"ascii", "\032", Key(26, 44)},
    {"ascii", "\034", Key(28, 43)},
    {"ascii", "\035", Key(29, 27)},
    {"ascii", "\036", Key(30, 7)},
    {"ascii", "\037", Key(31, 12)},
    {"alt", "\033\r", Ext(28)},
    {"alt", "\033\177", Ext(14)},
    {"alt", "\033\003", Ext(46)},
    // xterm, and tmux with the same terminfo
    {"xterm", "\033OA", Ext(72)},
    {"xterm", "\033OB", Ext(80)},
    {"xterm", "\033OC", Ext(77)},
    {"xterm", "\033OD", Ext(75)},
    {"xterm", "\033OH", Ext(71)},
    {"xterm", "\033OF", Ext(79)},
    {"xterm", "\033[A", Ext(72)},
    {"xterm", "\033[B", Ext(80)},
    {"xterm", "\033[C", Ext(77)},
    {"xterm", "\033[D", Ext(75)},
    {"xterm", "\033[H", Ext(71)},
    {"xterm", "\033[F", Ext(79)},
    {"xterm", "\033[2~", Ext(82)},
    {"xterm", "\033[3~", Ext(83)},
    {"xterm", "\033[5~", Ext(73)},
    {"xterm", "\033[6~", Ext(81)},
    {"xterm", "\033OP", Ext(59)},
    {"xterm", "\033OQ", Ext(60)},
    {"xterm", "\033OR", Ext(61)},
    {"xterm", "\033OS", Ext(62)},
    {"xterm", "\033[15~", Ext(63)},
    {"xterm", "\033[17~", Ext(64)},
    {"xterm", "\033[18~", Ext(65)},
    {"xterm", "\033[19~", Ext(66)},
    {"xterm", "\033[20~", Ext(67)},
    {"xterm", "\033[21~", Ext(68)},
    {"xterm", "\033[23~", Ext(133)},
    {"xterm", "\033[24~", Ext(134)},
    {"xterm", "\033[Z", Ext(15)},
    {"xterm", "\033OM", Key(13, 28)},
    {"xterm", "\033[1;2P", Ext(84)},
    {"xterm", "\033[1;2Q", Ext(85)},
    {"xterm", "\033[1;2R", Ext(86)},
    {"xterm", "\033[1;2S", Ext(87)},
    {"xterm", "\033[15;2~", Ext(88)},
    {"xterm", "\033[17;2~", Ext(89)},
    {"xterm", "\033[18;2~", Ext(90)},
    {"xterm", "\033[19;2~", Ext(91)},
    {"xterm", "\033[20;2~", Ext(92)},
    {"xterm", "\033[21;2~", Ext(93)},
    {"xterm", "\033[1;5P", Ext(94)},
    {"xterm", "\033[1;5S", Ext(97)},
    {"xterm", "\033[15;5~", Ext(98)},
    {"xterm", "\033[21;5~", Ext(103)},
    {"xterm", "\033[1;3P", Ext(104)},
    {"xterm", "\033[1;3Q", Ext(105)},
    {"xterm", "\033[15;3~", Ext(108)},
    {"xterm", "\033[21;3~", Ext(113)},
    {"xterm", "\033[23;2~", Ext(135)},
    {"xterm", "\033[24;5~", Ext(138)},
    {"xterm", "\033[23;3~", Ext(139)},
    {"xterm", "\033[1;5D", Ext(115)},
    {"xterm", "\033[1;5C", Ext(116)},
    {"xterm", "\033[1;5F", Ext(117)},
    {"xterm", "\033[6;5~", Ext(118)},
    {"xterm", "\033[1;5H", Ext(119)},
    {"xterm", "\033[5;5~", Ext(132)},
    {"xterm", "\033[1;5A", Ext(141)},
    {"xterm", "\033[1;5B", Ext(145)},
    {"xterm", "\033[1;3H", Ext(151)},
    {"xterm", "\033[1;3A", Ext(152)},
    {"xterm", "\033[5;3~", Ext(153)},
    {"xterm", "\033[1;3D", Ext(155)},
    {"xterm", "\033[1;3C", Ext(157)},
    {"xterm", "\033[1;3F", Ext(159)},
    {"xterm", "\033[1;3B", Ext(160)},
    {"xterm", "\033[6;3~", Ext(161)},
    {"xterm", "\033[2;3~", Ext(162)},
    {"xterm", "\033[3;3~", Ext(163)},
    {"xterm", "\033\033OP", Ext(104)},
    // no PC code for the combination: the plain key, or the strongest modifier the PC knows
    {"xterm", "\033[1;2A", Ext(72)},
    {"xterm", "\033[3;2~", Ext(83)},
    {"xterm", "\033[1;2F", Ext(79)},
    {"xterm", "\033[1;6D", Ext(115)},
    {"xterm", "\033[1;6P", Ext(94)},
    {"xterm", "\033[3;7~", Ext(163)},
    {"xterm", "\033[1;4P", Ext(104)},
    {"tmux/screen", "\033[1~", Ext(71)},
    {"tmux/screen", "\033[4~", Ext(79)},
    {"linux", "\033[[A", Ext(59)},
    {"linux", "\033[[B", Ext(60)},
    {"linux", "\033[[C", Ext(61)},
    {"linux", "\033[[D", Ext(62)},
    {"linux", "\033[[E", Ext(63)},
    {"linux", "\033\t", Ext(15)},
    {"linux", "\033[25~", Ext(86)},
    {"linux", "\033[26~", Ext(87)},
    {"linux", "\033[28~", Ext(88)},
    {"linux", "\033[29~", Ext(89)},
    {"linux", "\033[31~", Ext(90)},
    {"linux", "\033[32~", Ext(91)},
    {"linux", "\033[33~", Ext(92)},
    {"linux", "\033[34~", Ext(93)},
    {"rxvt", "\033[7~", Ext(71)},
    {"rxvt", "\033[8~", Ext(79)},
    {"rxvt", "\033[11~", Ext(59)},
    {"rxvt", "\033[12~", Ext(60)},
    {"rxvt", "\033[13~", Ext(61)},
    {"rxvt", "\033[14~", Ext(62)},
    {"rxvt", "\033[7$", Ext(71)},
    {"rxvt", "\033[2$", Ext(82)},
    {"rxvt", "\033[23$", Ext(135)},
    {"rxvt", "\033[a", Ext(72)},
    {"rxvt", "\033[b", Ext(80)},
    {"rxvt", "\033[c", Ext(77)},
    {"rxvt", "\033[d", Ext(75)},
    {"rxvt", "\033[11^", Ext(94)},
    {"rxvt", "\033[21^", Ext(103)},
    {"rxvt", "\033[23^", Ext(137)},
    {"rxvt", "\033[5^", Ext(132)},
    {"rxvt", "\033[6^", Ext(118)},
    {"rxvt", "\033[7^", Ext(119)},
    {"rxvt", "\033[8^", Ext(117)},
    {"rxvt", "\033[3^", Ext(147)},
    {"rxvt", "\033[3@", Ext(147)},
    {"rxvt", "\033Oa", Ext(141)},
    {"rxvt", "\033Ob", Ext(145)},
    {"rxvt", "\033Oc", Ext(116)},
    {"rxvt", "\033Od", Ext(115)},
    {"rxvt", "\033\033[11~", Ext(104)},
    {"rxvt", "\033\033[21~", Ext(113)},
    {"rxvt", "\033\033[7~", Ext(151)},
    {"rxvt", "\033\033[A", Ext(152)},
    {"rxvt", "\033\033[5~", Ext(153)},
    {"rxvt", "\033\033[D", Ext(155)},
    {"rxvt", "\033\033[C", Ext(157)},
    {"rxvt", "\033\033[8~", Ext(159)},
    {"rxvt", "\033\033[B", Ext(160)},
    {"rxvt", "\033\033[6~", Ext(161)},
    {"rxvt", "\033\033[2~", Ext(162)},
    {"rxvt", "\033\033[3~", Ext(163)},
};

TEST(KeyDecoder, TerminalKeySequences) {
  for (const KeyCase& c : kKeyCases) {
    SCOPED_TRACE(c.terminal);
    ExpectDecodes(c.bytes, {c.key});
  }
}

// The names the programs know keys by stand for what those keys decode to.
TEST(KeyDecoder, NamedKeysAreTheDecodedOnes) {
  // Each byte string must give exactly one event whose KeyCode is the named constant. This ties
  // the names the programs use to the scan codes in the table above.
  const std::pair<std::string_view, int> cases[] = {
      {"\b", KeyBackspace},     {"\t", KeyTab},           {"\r", KeyEnter},         {"\003", KeyCtrlC},
      {"\005", KeyCtrlE},       {"\006", KeyCtrlF},       {"\020", KeyCtrlP},       {"\021", KeyCtrlQ},
      {"\022", KeyCtrlR},       {"\030", KeyCtrlX},       {"\032", KeyCtrlZ},       {"\033[H", KeyHome},
      {"\033[A", KeyUp},        {"\033[5~", KeyPgUp},     {"\033[D", KeyLeft},      {"\033[C", KeyRight},
      {"\033[F", KeyEnd},       {"\033[B", KeyDown},      {"\033[6~", KeyPgDn},     {"\033[2~", KeyIns},
      {"\033[3~", KeyDel},      {"\033[Z", KeyShiftTab},  {"\033[1;5D", KeyCtrlLeft}, {"\033[1;5C", KeyCtrlRight},
      {"\033[6;5~", KeyCtrlPgDn}, {"\033[5;5~", KeyCtrlPgUp}, {"\033OP", KeyF1},     {"\033OQ", KeyF2},
      {"\033OR", KeyF3},        {"\033OS", KeyF4},        {"\033[15~", KeyF5},      {"\033[17~", KeyF6},
      {"\033[18~", KeyF7},      {"\033[19~", KeyF8},      {"\033[20~", KeyF9},      {"\033[21~", KeyF10},
      {"\033[1;3P", KeyAltF1},  {"\033e", KeyAltE},       {"\033r", KeyAltR},       {"\033u", KeyAltU},
      {"\033p", KeyAltP},       {"\033d", KeyAltD},       {"\033g", KeyAltG},       {"\033j", KeyAltJ},
      {"\033c", KeyAltC},       {"\033b", KeyAltB},       {"\033m", KeyAltM},
  };
  for (const auto& [bytes, key] : cases) {
    KeyDecoder d;
    Events out = Feed(d, bytes, 0);
    ASSERT_EQ(out.size(), 1u) << Show(bytes);
    EXPECT_EQ(KeyCode(out[0].key), key) << Show(bytes);
  }
  // A lone Esc gives nothing until the time-out, then KeyEsc.
  KeyDecoder d;
  Feed(d, "\033", 0);
  Events esc = Timeout(d, EscTimeoutMs);
  ASSERT_EQ(esc.size(), 1u);
  EXPECT_EQ(KeyCode(esc[0].key), KeyEsc);
}

// The US keyboard row by row: unshifted and shifted characters, scan codes
// counting on from the first key.
struct KeyRow {
  // Scan codes run on by one across a row: the i-th key's code is firstScan + i, so e in the
  // second row is 16 + 2 = 18.
  const char* plain;
  const char* shifted;
  int firstScan;
};
constexpr KeyRow kKeyboard[] = {
    {"1234567890-=", "!@#$%^&*()_+", 2}, {"qwertyuiop[]", "QWERTYUIOP{}", 16},
    {"asdfghjkl;'`", "ASDFGHJKL:\"~", 30}, {"\\", "|", 43},
    {"zxcvbnm,./", "ZXCVBNM<>?", 44},    {" ", " ", 57},
};

TEST(KeyDecoder, EveryPrintableKeyPlainWithAltAndWithCtrl) {
  for (const KeyRow& row : kKeyboard) {
    for (int i = 0; row.plain[i]; ++i) {
      int scan = row.firstScan + i;
      for (char c : {row.plain[i], row.shifted[i]}) {
        ExpectDecodes(std::string(1, c), {Key(uint8_t(c), scan)});
        // these start sequences; the time-out settles them alone
        if (std::string_view("[O]P_^").find(c) != std::string_view::npos) continue;
        // Alt with a key sends Esc before it and decodes as an extended key with the same scan
        // code. Space is an exception and stays a plain space. The digit row is another: its Alt
        // codes sit 118 higher, so Alt-1 is 2 + 118 = 120.
        InputEvent alt = c == ' ' ? Key(32, 57) : Ext(row.firstScan == 2 ? scan + 118 : scan);
        ExpectDecodes(std::string("\033") + c, {alt});
      }
      // ^H, ^I and ^M are Backspace, Tab and Enter
      char letter = row.plain[i];
      // Ctrl with a letter is the letter masked to its low five bits, with the letter's scan code,
      // as a gives 1 with scan 30.
      if (std::isalpha(letter) && std::string_view("him").find(letter) == std::string_view::npos)
        ExpectDecodes(std::string(1, char(letter & 0x1F)), {Key(letter & 0x1F, scan)});
    }
  }
}

// Esc at 100 leaves 50 ms to wait. The [ at 130 does not restart the clock: 20 ms remain, and none
// at 170. A completes Esc [ A, and the trailing Esc starts its own 50 ms, so nothing comes at 189
// and the Esc key comes at 190. After that, -1 means nothing is pending.
TEST(KeyDecoder, LoneEscWaitsForTheTimeOutFromItsFirstByte) {
  KeyDecoder d;
  EXPECT_EQ(DecoderWaitMs(d, 0), -1);
  EXPECT_EQ(Feed(d, "\033", 100), Events{});
  EXPECT_EQ(DecoderWaitMs(d, 100), 50);
  EXPECT_EQ(Feed(d, "[", 130), Events{});
  EXPECT_EQ(DecoderWaitMs(d, 130), 20);
  EXPECT_EQ(DecoderWaitMs(d, 170), 0);
  EXPECT_EQ(Feed(d, "A\033", 140), Events{Ext(72)});
  EXPECT_EQ(DecoderWaitMs(d, 140), 50);  // the new Esc waits its own time
  EXPECT_EQ(Timeout(d, 189), Events{});
  EXPECT_EQ(Timeout(d, 190), Events{Key(27, 1)});
  EXPECT_EQ(DecoderWaitMs(d, 190), -1);

  // bytes that come after a time-out nobody acted on do not join the Esc
  EXPECT_EQ(Feed(d, "\033", 200), Events{});
  // At 300 the Esc fed at 200 is 100 ms old, past its time-out, so DecodeBytes settles it first
  // and [ and A come as plain keys.
  EXPECT_EQ(Feed(d, "[A", 300), (Events{Key(27, 1), Key('[', 26), Key('A', 30)}));
}

TEST(KeyDecoder, TimeOutSettlesWhatIsUnfinished) {
  // Esc followed by a sequence's opening byte settles as the Alt form of that key, as Esc [ gives
  // scan 26 of the [ key. An unfinished control, mouse, string or UTF-8 sequence settles to
  // nothing.
  const std::pair<std::string, Events> cases[] = {
      {"\033", {Key(27, 1)}},
      {"a\033", {Key('a', 30), Key(27, 1)}},
      {"\033\033", {Ext(1)}},
      {"\033[", {Ext(26)}},
      {"\033\033[", {Ext(26)}},
      {"\033O", {Ext(24)}},
      {"\033P", {Ext(25)}},
      {"\033]", {Ext(27)}},
      {"\033_", {Ext(130)}},
      {"\033^", {Ext(125)}},
      {"\033[1;5", {}},
      {"\033[<0;1", {}},
      {"\033[M !", {}},
      {"\033[[", {}},
      {"\033]0;title", {}},
      {"\033]0;title\033", {}},
      {"\xe2\x82", {}},
  };
  for (const auto& [bytes, expected] : cases) {
    SCOPED_TRACE(Show(bytes));
    KeyDecoder d;
    Events got = Feed(d, bytes, 0);
    // One millisecond early, nothing may come out.
    EXPECT_EQ(Timeout(d, EscTimeoutMs - 1), Events{});
    Events late = Timeout(d, EscTimeoutMs);
    got.insert(got.end(), late.begin(), late.end());
    EXPECT_EQ(got, expected);
    // Afterwards the decoder starts clean: x gives its own key, scan 44 + 1 = 45 from the bottom
    // row.
    EXPECT_EQ(Feed(d, "x", 60), Events{Key('x', 45)});
  }
}

TEST(KeyDecoder, ForeignSequencesAreSwallowedWhole) {
  // Replies and reports a terminal sends on its own, with unknown or overlong parameters, and
  // string sequences ended by BEL or by Esc backslash. Each must vanish without leaving a key, so
  // only the x after it comes out.
  const char* replies[] = {
      "\033[?1;2c",       "\033[>0;276;0c", "\033[I",    "\033[O",    "\033[24;80R",
      "\033[200~",        "\033[?1;2$y",    "\033[2 q",  "\033[99~",  "\033[1;2;3A",
      "\033[<1;2M",       "\033Oz",         "\033[[Z",  "\033[1;2$y", "\033[99999999999999999999~",
      "\033]11;rgb:ffff/ffff/ffff\a", "\033]10;rgb:0/0/0\033\\", "\033P1$r0m\033\\",
      "\033_1;x\033\\",   "\033^0;z\a",
  };
  for (const char* reply : replies) ExpectDecodes(std::string(reply) + "x", {Key('x', 45)});
}

TEST(KeyDecoder, BrokenSequencesGiveWayToWhatFollows) {
  // A sequence is dropped when a byte arrives that it cannot take. An Esc starts a new sequence,
  // and UTF-8 decodes on its own. After Esc P, Esc ] or Esc [, the Alt form of the opener is given
  // before the byte.
  const std::pair<std::string, Events> cases[] = {
      {"\033[1;5\033[A", {Ext(72)}},
      {"\033]0;title\033[B", {Ext(80)}},
      {"\033[1;5\xc3\xa9", {Key(0x82, 0)}},
      {"\033Px", {Ext(25), Key('x', 45)}},
      {"\033]x", {Ext(27), Key('x', 45)}},
      {"\033[\001", {Ext(26), Key(1, 30)}},
      {"\033O\r", {Ext(24), Key(13, 28)}},
      {"\033\033x", {Ext(1), Key('x', 45)}},
      {"a\033[Ab", {Key('a', 30), Ext(72), Key('b', 48)}},
  };
  for (const auto& [bytes, expected] : cases) ExpectDecodes(bytes, expected);
}

TEST(KeyDecoder, Utf8BecomesCodePage437OrItsCodePoint) {
  // Characters in code page 437 come as their byte with scan code 0; others come as their code
  // point, invisible ones included. C1 controls, stray or missing continuation bytes, overlong
  // forms, surrogates and values past U+10FFFF are dropped, and the x after each shows that
  // decoding goes on.
  const std::pair<std::string, Events> cases[] = {
      {"\xc3\xa9", {Key(0x82, 0)}},          // é
      {"\xc3\xbc", {Key(0x81, 0)}},          // ü
      {"\xc2\xa3", {Key(0x9C, 0)}},          // £
      {"\xe2\x96\x91", {Key(0xB0, 0)}},      // light shade
      {"\033\xc3\xa9", {Key(0x82, 0)}},      // Alt cannot make it a PC key
      {"\xe3\x81\x82x", {Typed(0x3042), Key('x', 45)}},  // no code page 437 form
      {"\xf0\x9f\x98\x80x", {Typed(0x1F600), Key('x', 45)}},
      {"\xc2\x85x", {Key('x', 45)}},       // a C1 control is no key
      {"\xe2\x80\x8cx", {Typed(0x200C), Key('x', 45)}},  // invisible, yet kept
      {"\xe2\x80\xaex", {Typed(0x202E), Key('x', 45)}},
      {"\x83\xa9x", {Key('x', 45)}},         // stray continuation bytes
      {"\xc3x", {Key('x', 45)}},
      {"\xffx", {Key('x', 45)}},
      {"\xc0\xafx", {Key('x', 45)}},         // overlong
      {"\xe0\x80\xafx", {Key('x', 45)}},
      {"\xed\xa0\x80x", {Key('x', 45)}},     // surrogate
      {"\xf4\x90\x80\x80x", {Key('x', 45)}}, // past U+10FFFF
  };
  for (const auto& [bytes, expected] : cases) ExpectDecodes(bytes, expected);
}

std::string X10(int button, int col, int row) {
  // X10 sends button, column and row as single bytes offset by 32, so column 10 is byte 42; values
  // from 96 up produce bytes past 7Fh.
  return std::string("\033[M") + char(button + 32) + char(col + 32) + char(row + 32);
}

TEST(KeyDecoder, MouseReports) {
  // In SGR reports, M is a press and m a release. 21 is 16 + 4 + 1, button 1 with modifier bits.
  // 32 adds motion, and 35 is motion with no button, reported as -1. 64 and up is the wheel, 81
  // being 64 + 16 + 1. An X10 button value of 3 is a release with no button named.
  const std::pair<std::string, InputEvent> cases[] = {
      {"\033[<0;10;5M", Mouse(0, kPressed, 10, 5)},
      {"\033[<0;10;5m", Mouse(0, 0, 10, 5)},
      {"\033[<2;1;1M", Mouse(2, kPressed, 1, 1)},
      {"\033[<21;3;4M", Mouse(1, kPressed, 3, 4)},  // Shift and Ctrl bits ignored
      {"\033[<32;11;5M", Mouse(0, kPressed | kMotion, 11, 5)},
      {"\033[<35;7;8M", Mouse(-1, kMotion, 7, 8)},
      {"\033[<64;3;4M", Mouse(0, kPressed | kWheel, 3, 4)},
      {"\033[<65;3;4M", Mouse(1, kPressed | kWheel, 3, 4)},
      {"\033[<81;3;4M", Mouse(1, kPressed | kWheel, 3, 4)},  // with Ctrl, still the wheel
      {"\033[<66;3;4M", Mouse(2, kPressed | kWheel, 3, 4)},  // sideways
      {"\033[<67;3;4M", Mouse(3, kPressed | kWheel, 3, 4)},
      {"\033[<0;300;120M", Mouse(0, kPressed, 300, 120)},
      {X10(0, 10, 5), Mouse(0, kPressed, 10, 5)},
      {X10(3, 10, 5), Mouse(-1, 0, 10, 5)},
      {X10(2, 1, 1), Mouse(2, kPressed, 1, 1)},
      {X10(32, 11, 5), Mouse(0, kPressed | kMotion, 11, 5)},
      {X10(64, 3, 4), Mouse(0, kPressed | kWheel, 3, 4)},
      {X10(65, 3, 4), Mouse(1, kPressed | kWheel, 3, 4)},
      {X10(0, 200, 100), Mouse(0, kPressed, 200, 100)},  // bytes past 7Fh are not UTF-8 here
  };
  for (const auto& [bytes, report] : cases) ExpectDecodes(bytes, {report});
  // Buttons 8 to 11 (back, forward...) are none of a PC mouse's.
  for (const std::string& extra : {std::string("\033[<128;3;4M"), std::string("\033[<129;3;4m"), X10(131, 3, 4)}) {
    // Values of 128 and up give no event; the x after each shows that nothing else is lost.
    ExpectDecodes(extra + "x", {Key('x', 45)});
  }
}

TEST(KeyDecoder, PendingInputStaysBounded) {
  // After an opening that never closes, 20000 digits arrive. pending may never pass 4096 bytes,
  // and after the time-out the next arrow key decodes normally.
  for (std::string start : {"\033[", "\033]0;"}) {
    SCOPED_TRACE(Show(start));
    KeyDecoder d;
    Feed(d, start, 0);
    for (int i = 0; i < 200; ++i) {
      Feed(d, std::string(100, '1'), 0);
      ASSERT_LE(d.pending.size(), 4096u);
    }
    Timeout(d, EscTimeoutMs);
    EXPECT_EQ(Feed(d, "\033[A", 100), Events{Ext(72)});
  }
}

TEST(KeyDecoder, ByteSoupDecodesAlikeInAnyPiecesAndLeavesNoTrace) {
  std::mt19937 rng(1989);
  const std::string likely = "\033\033\033[[O;;<M~^$@0123456789PZ]_\a\\aA\t\r\177\xc3\xa9\xe2\x80";
  auto soup = [&] {
    // Random mixes, up to 39 bytes long, of arbitrary bytes and bytes that often start, continue
    // or end sequences.
    std::string s(rng() % 40, '\0');
    for (char& c : s) c = rng() % 2 ? likely[rng() % likely.size()] : char(rng());
    return s;
  };
  // settled feeds the bytes and then times out at 1000 ms, well past every byte's time, so the
  // cuts must not change the events.
  auto settled = [](std::string_view bytes, const std::vector<size_t>& cuts) {
    KeyDecoder d;
    Events out = FeedInPieces(d, bytes, cuts);
    DecodeTimeout(d, 1000, out);
    return out;
  };
  // live receives every soup in turn without a reset, with time stepping 1 ms or sometimes 100 ms,
  // so leftovers from one soup meet the next. Only the bound on pending is checked each round.
  KeyDecoder live;
  int64_t now = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string bytes = soup();
    std::vector<size_t> cuts;
    for (size_t i = 1; i < bytes.size(); ++i)
      if (rng() % 3 == 0) cuts.push_back(i);
    ASSERT_EQ(settled(bytes, cuts), settled(bytes, {})) << Show(bytes);

    now += rng() % 4 == 0 ? 100 : 1;
    Events ignored;
    DecodeTimeout(live, now, ignored);
    DecodeBytes(live, bytes.data(), bytes.size(), now, ignored);
    ASSERT_LE(live.pending.size(), 4096u);
  }
  // Once a final time-out clears what the last soup left, Ctrl-Left must still decode.
  Timeout(live, now + EscTimeoutMs);
  EXPECT_EQ(Feed(live, "\033[1;5D", now + 100), Events{Ext(115)});
}

}  // namespace
