/*
 * Tests the string helpers: upper-casing single bytes and file names across ASCII, PC bytes and
 * UTF-8, turning UTF-8 into code page 437, left-to-right replacement, last-occurrence search,
 * fixed-length shifts and integer formatting. Each test runs a table of cases through one helper
 * and puts the failing input in its message.
 */
#include <gtest/gtest.h>

#include "REPLACST.h"
#include "RINSTR.h"
#include "platform/utf8.h"
#include "string_ops.h"

// The second half of the table holds bytes that must map to themselves, 0x00 and 0x7F among them,
// so only the listed pairs change.
TEST(UpperCase, FoldsAsciiAndCodePage850Pairs) {
  EXPECT_EQ(UpperCase("abc xyz ABC 09{}"), "ABC XYZ ABC 09{}");
  struct Case {
    unsigned char in, out;
  } cases[] = {{0x81, 0x9A}, {0x82, 0x90}, {0xA4, 0xA5}, {0x87, 0x80}, {0x94, 0x99},
               {0x98, 'Y'},  {0xA6, 'A'},  {0xA7, 'O'},  {0xEC, 0xED}, {0x9A, 0x9A},
               {0xE1, 0xE1}, {0xB0, 0xB0}, {0x7F, 0x7F}, {0x00, 0x00}};
  for (auto c : cases) EXPECT_EQ(UpperChar(c.in), c.out) << std::hex << int(c.in);
}

// Applies UpperChar twice to each of the 256 bytes, so any chain in the folding table where a
// capital maps on to yet another byte fails here.
TEST(UpperCase, IsIdempotentOverAllBytes) {
  for (int c = 0; c < 256; ++c) {
    auto up = UpperChar(static_cast<unsigned char>(c));
    EXPECT_EQ(UpperChar(up), up) << c;
  }
}

TEST(UpperCaseName, KeepsEveryNameFindable) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"notes.txt", "NOTES.TXT"},
      {"bär.txt", "BÄR.TXT"},                  // UTF-8 stays UTF-8
      {"café Été ÿ", "CAFÉ ÉTÉ Ÿ"},
      {"łódź.txt", "ŁÓDŹ.TXT"},                // Latin Extended-A
      {"λόγος", "ΛΌΓΟς"},                      // final sigma has no one capital
      {"отчёт", "ОТЧЁТ"},
      {"straße ıi ×÷ €", "STRAßE ıI ×÷ €"},    // no one-to-one capital, or no letter
      {"b\x84r", "B\x8ER"},                    // the PC's ä from a prompt: its Ä
      {"\x82t\x83\xE0\xE1", "\x90T\x83\xE0\xE1"},  // é has a capital there; â, α and ß none
      {"b\xC3r", "B\xC3R"},                    // a lead byte alone is no UTF-8
  };
  // Each output keeps its input's encoding: UTF-8 names stay UTF-8, and a lone lead byte such as
  // 0xC3 is left in place while the ASCII around it is still upper-cased.
  for (const auto& c : cases) EXPECT_EQ(UpperCaseName(c.in), c.out) << c.in;
}

TEST(UpperCaseName, LowerCasesBackToTheNameTyped) {
  for (const std::string name : {"bär.txt", "été", "łódź", "λόγος", "отчёт.txt"}) {
    // The round trip holds only because UpperCaseName leaves letters without a one-to-one capital,
    // such as the final sigma, exactly as typed.
    EXPECT_EQ(MapLetters(UpperCaseName(name), LowerLetter), name) << name;
  }
}

// Each UTF-8 character without a byte in the target page becomes one '?', so the five Cyrillic
// letters give five. Text that is already PC bytes, and control bytes, pass through unchanged.
TEST(PcText, TakesUtf8ToCodePage437) {
  EXPECT_EQ(PcText("BÄR"), "B\x8ER");
  EXPECT_EQ(PcText("ÉTÉ αß"), "\x90T\x90 \xE0\xE1");
  EXPECT_EQ(PcText("ОТЧЁТ"), "?????");
  EXPECT_EQ(PcText("B\x8ER"), "B\x8ER");  // already the PC's
  EXPECT_EQ(PcText("a\x01"), "a\x01");
}

TEST(REPLACST, ReplacesLeftToRightWithoutRescanning) {
  struct Case {
    std::string text, find, repl, result;
    bool replaced, bad;
  } cases[] = {
      {"aaa", "a", "aa", "aaaaaa", true, false},
      {"aaa", "a", "", "", true, false},
      {"abc", "b", "b", "abc", false, false},
      {"abc", "", "x", "abc", false, true},
      {"abc", "z", "y", "abc", false, false},
      {"%X%", "%X%", "%X%%X%", "%X%%X%", true, false},
      {"a.b.c", ".", "\\", "a\\b\\c", true, false},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    bool replaced = true, bad = true;
    // replaced and bad start as true, so each case shows that REPLACST writes both flags. "aaa"
    // with "a" to "aa" gives six letters, not an endless loop, because inserted text is not
    // searched again. A replacement equal to the match reports nothing replaced, and an empty
    // search string sets bad.
    REPLACST(text, c.find, c.repl, replaced, bad);
    EXPECT_EQ(text, c.result) << c.text << " / " << c.find;
    EXPECT_EQ(replaced, c.replaced) << c.text << " / " << c.find;
    EXPECT_EQ(bad, c.bad) << c.text << " / " << c.find;
  }
}

TEST(RINSTR, FindsTheLastOccurrence) {
  struct Case {
    std::string text, find;
    int position;
  } cases[] = {{"C:\\DOCS\\A.TXT", "\\", 8}, {"C:\\DOCS\\A.TXT", "#", 0}, {"abab", "ab", 3},
               {"aaa", "aa", 2},            {"", "a", 0},                {"a", "abc", 0}};
  for (const auto& c : cases) {
    int position = -1;
    // Positions are 1-based, with 0 for no match: the last backslash of "C:\DOCS\A.TXT" is at 8.
    // "aaa" searched for "aa" gives 2, so overlapping matches count. position starts at -1 to show
    // that it is always written.
    RINSTR(c.text, c.find, position);
    EXPECT_EQ(position, c.position) << c.text << " / " << c.find;
  }
}

TEST(StringEdits, ShiftWithinAFixedLength) {
  struct Case {
    std::string text;
    int position;
    std::string deleted, inserted;
  } cases[] = {{"abcd", 1, "bcd ", " abc"}, {"abcd", 4, "abc ", "abc "},
               {"abcd", 0, "abcd", "abcd"}, {"abcd", 5, "abcd", "abcd"},
               {"", 1, "", ""}};
  for (const auto& c : cases) {
    std::string d = c.text, i = c.text;
    // Both edits keep the length and use 1-based positions: deleting at 1 shifts "bcd" left and
    // pads with a blank, while inserting pushes the last character off. Positions 0 and 5, and an
    // empty string, leave the text as it is.
    DeleteCharAt(d, c.position);
    InsertBlankAt(i, c.position);
    EXPECT_EQ(d, c.deleted) << c.text << " @" << c.position;
    EXPECT_EQ(i, c.inserted) << c.text << " @" << c.position;
  }
  std::string r = "abc";
  ReverseString(r);
  EXPECT_EQ(r, "cba");
}

TEST(IntToText, HasNoLeadingBlank) {
  // The cases cover both 16-bit extremes and zero.
  EXPECT_EQ(IntToText(-5), "-5");
  EXPECT_EQ(IntToText(0), "0");
  EXPECT_EQ(IntToText(32767), "32767");
  EXPECT_EQ(IntToText(-32768), "-32768");
}
