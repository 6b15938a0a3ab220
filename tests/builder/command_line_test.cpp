/*
 * Table tests of ReadBuilderCommandLine. The first test feeds each command tail into a fresh
 * BuilderState, expects Ok, and compares eight fields with another fresh state changed by the
 * case's lambda. The second checks tails that end in Help, Unexpected or UnknownTarget, and the
 * word reported back in `bad`.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "command_line.h"

namespace {

// A tuple of references, so one EXPECT_EQ compares the eight fields in order; fields outside it go
// unchecked.
auto Fields(const BuilderState& s) {
  return std::tie(s.inputFile, s.outputFile, s.logoFile, s.overwriteMode, s.dateMode, s.title, s.debug, s.target);
}

}  // namespace

// File names come back upper-cased. An unquoted /TITLE takes one word, so "words" becomes the
// input and notes.txt the output. A later option replaces an earlier one (/DATE=NONE then
// /DATE=TODAY gives "T"; /OVERASK clears /OVERWRITE). A lone "-" is a file name.
TEST(ReadBuilderCommandLine, SetsStateFromWords) {
  struct Case {
    std::string tail;
    void (*want)(BuilderState&);  // applied to a fresh state
  } cases[] = {
      {"", [](BuilderState&) {}},
      {" notes.txt out.exe ", [](BuilderState& s) { s.inputFile = "NOTES.TXT"; s.outputFile = "OUT.EXE"; }},
      {" /TITLE=\"Two words\" notes.txt",
       [](BuilderState& s) { s.inputFile = "NOTES.TXT"; s.title = "Two words"; }},
      {" /TITLE=Two words notes.txt",
       [](BuilderState& s) { s.inputFile = "WORDS"; s.outputFile = "NOTES.TXT"; s.title = "Two"; }},
      {"-title=\"Mixed Case\"", [](BuilderState& s) { s.title = "Mixed Case"; }},
      {"/overwrite", [](BuilderState& s) { s.overwriteMode = "O"; }},
      {"-OVERWRITE", [](BuilderState& s) { s.overwriteMode = "O"; }},
      {"/-OVERWRITE", [](BuilderState& s) { s.overwriteMode = "N"; }},
      {"--OVERWRITE", [](BuilderState& s) { s.overwriteMode = "N"; }},
      {"/OVERWRITE /OVERASK", [](BuilderState& s) { s.overwriteMode = ""; }},
      {"/date=file", [](BuilderState& s) { s.dateMode = "F"; }},
      {"/DATE=NONE /DATE=TODAY", [](BuilderState& s) { s.dateMode = "T"; }},
      {"/DATE=NONE", [](BuilderState& s) { s.dateMode = "N"; }},
      {"/logo=Logo.ans", [](BuilderState& s) { s.logoFile = "LOGO.ANS"; }},
      {"/DEBUG", [](BuilderState& s) { s.debug = true; }},
      {"-debug", [](BuilderState& s) { s.debug = true; }},
      {"/ENV /-ENV a", [](BuilderState& s) { s.inputFile = "A"; }},
      {"- a", [](BuilderState& s) { s.inputFile = "-"; s.outputFile = "A"; }},
      // Host paths: with a directory in them, or naming what exists.
      {"/usr/share/common-licenses/GPL-3 /tmp/gpl.exe",
       [](BuilderState& s) { s.inputFile = "/USR/SHARE/COMMON-LICENSES/GPL-3"; s.outputFile = "/TMP/GPL.EXE"; }},
      {"/nowhere/notes.txt /DATE=NONE /tmp", [](BuilderState& s) {
         // A leading "/" is read as a path here because of the inner slash, or because /tmp
         // exists, not as an option.
         s.inputFile = "/NOWHERE/NOTES.TXT"; s.dateMode = "N"; s.outputFile = "/TMP"; }},
      {"/TITLE /x/y", [](BuilderState& s) { s.title = "/x/y"; }},
      {"bär.txt Été /logo=Logö.ans",
       [](BuilderState& s) { s.inputFile = "BÄR.TXT"; s.outputFile = "ÉTÉ"; s.logoFile = "LOGÖ.ANS"; }},
      // The target by name in any letter case; its name is no file name.
      {"/target=LINUX-ARMHF a", [](BuilderState& s) { s.inputFile = "A"; s.target = TargetNamed("linux-armhf"); }},
      {"a --target Linux-RiscV64 b",
       [](BuilderState& s) { s.inputFile = "A"; s.outputFile = "B"; s.target = TargetNamed("linux-riscv64"); }},
      // Only seven words are read: the eighth would be a third file.
      {"a b /DEBUG /ENV /ENV /ENV /ENV c",
       [](BuilderState& s) { s.inputFile = "A"; s.outputFile = "B"; s.debug = true; }},
  };
  // Each case starts from a fresh state, and the tail goes into any failure message.
  for (const auto& c : cases) {
    BuilderState state;
    std::string bad;
    EXPECT_EQ(ReadBuilderCommandLine(c.tail, state, bad), CommandLineResult::Ok) << c.tail;
    BuilderState want;
    c.want(want);
    EXPECT_EQ(Fields(state), Fields(want)) << c.tail;
  }
}

// The third file name, an unknown option, "/0" with no such file, and "-tmp/x" are each Unexpected
// and are returned as typed. A target value that is unknown is UnknownTarget with that value; a
// missing one gives an empty word.
TEST(ReadBuilderCommandLine, StopsAtHelpAndUnexpectedWords) {
  struct Case {
    std::string tail;
    CommandLineResult result;
    std::string badWord;
  } cases[] = {
      {"/?", CommandLineResult::Help, ""},
      {"notes.txt /help", CommandLineResult::Help, ""},
      {"help", CommandLineResult::Help, ""},
      {"-?", CommandLineResult::Help, ""},
      {"/TITLE HELP", CommandLineResult::Help, ""},  // an option word is never the title
      {"/Bogus", CommandLineResult::Unexpected, "/Bogus"},
      {"/DATE=Files", CommandLineResult::Unexpected, "/DATE=Files"},
      {"a b c", CommandLineResult::Unexpected, "c"},
      {"-notes.txt", CommandLineResult::Unexpected, "-notes.txt"},
      {"notes.txt /0", CommandLineResult::Unexpected, "/0"},  // no such file in the root
      {"-tmp/x", CommandLineResult::Unexpected, "-tmp/x"},  // only "/" starts a path
      {"a /TARGET=Linux-Sparc", CommandLineResult::UnknownTarget, "Linux-Sparc"},
      {"--target arm64 a", CommandLineResult::UnknownTarget, "arm64"},
      {"a --target", CommandLineResult::UnknownTarget, ""},
  };
  for (const auto& c : cases) {
    BuilderState state;
    std::string bad;
    EXPECT_EQ(ReadBuilderCommandLine(c.tail, state, bad), c.result) << c.tail;
    // `bad` is checked for Help cases too, where it must stay empty.
    EXPECT_EQ(bad, c.badWord) << c.tail;
  }
}
