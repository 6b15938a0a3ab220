// A built document read as data by the builder, its integrity record
// checked from outside and from inside, and builds that give the same bytes.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

#include "program_layout.h"
#include "support/process.h"
#include "support/temp_tree.h"
#include "support/tmux.h"

namespace {

// The builder under test; every test runs it, through SetUp if not directly.
const std::string Virdmake = VIRD_BIN_DIR "/virdmake";
// Three lines with CRLF between them and none after the last: 7 + 13 + 11 = 31 bytes, and both
// longer lines are 11 characters.
const std::string Text = "first\r\nsecond line\r\nno line end";
// ANSI colour sequences around a non-ASCII letter, so an extracted logo must keep escapes and
// UTF-8 bytes exactly.
const std::string Logo = "\x1b[1;33;44mHELLO é\n\x1b[0mplain\n\x1b[31mred";

struct Outcome {
  ProcessResult result;
  std::string errors;
};

class DocumentQueries : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.AddFile("notes.txt", Text);
    tree.AddFile("logo.ans", Logo);
    // Built once per test with no date stamp, so a rebuild from the same inputs can match it byte
    // for byte; whole keeps those bytes as the reference that later checks compare against or
    // alter.
    ASSERT_EQ(Make({"notes.txt", "/TITLE=Two words", "/LOGO=logo.ans", "/DATE=NONE"}).result.exitCode, 0);
    whole = tree.ReadHost("notes.exe");
  }
  Outcome Make(std::vector<std::string> args, const std::string& env = "") {
    args.insert(args.begin(), Virdmake);
    // A setting such as SOURCE_DATE_EPOCH=... goes through /usr/bin/env so it reaches only this
    // run; the command becomes env, setting, virdmake, then the words.
    if (!env.empty()) args.insert(args.begin(), {"/usr/bin/env", env});
    Outcome r;
    // Standard error lands in errors and the rest in result.output, so each stream can be checked
    // on its own.
    r.result = RunCaptured(args, "", &r.errors);
    return r;
  }
  // A copy of the document with `bytes` at `at`.
  void Tampered(const std::string& name, size_t at, const std::string& bytes) {
    // The copy keeps its length: replace overwrites bytes.size() bytes in place, so only the bytes
    // at `at` differ from whole.
    tree.AddFile(name, std::string(whole).replace(at, bytes.size(), bytes));
    // Made executable so the copy can be started as a program, as the viewer test does in tmux.
    chmod((tree.Path() + "/" + name).c_str(), 0755);
  }
  TempTree tree;
  std::string whole;
};

}  // namespace

TEST_F(DocumentQueries, InfoTellsWhatTheDocumentIs) {
  Outcome r = Make({"--info", "notes.exe"});
  EXPECT_EQ(r.result.exitCode, 0) << r.errors;
  // Lines counts the unterminated last line as the third; the text size counts the CRLFs, 31 bytes
  // for Text.
  EXPECT_EQ(r.result.output,
            "Title:           Two words\n"
            "Date stamp:      none\n"
            "Lines:           3\n"
            "Longest line:    11 characters\n"
            "Text size:       " + std::to_string(Text.size()) + " bytes\n"
            "Logo:            yes\n"
            "Target:          linux-x86_64\n"
            "Viewer version:  " VIRD_VERSION "\n"
            "Integrity:       verified: unchanged since it was built\n");
}

// The text and the logo come out as the builder took them in: built again
// from them, the document is the same to the byte.
TEST_F(DocumentQueries, ExtractGivesWhatBuildsTheSameDocument) {
  // Both extractions name an output file, so nothing is expected on standard output.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--extract", "notes.exe", "back.txt"},
                                                std::vector<std::string>{"--extract-logo", "notes.exe", "back.ans"}}) {
    Outcome r = Make(args);
    EXPECT_EQ(r.result.exitCode, 0) << r.errors;
    EXPECT_EQ(r.result.output, "");
  }
  EXPECT_EQ(tree.ReadHost("back.txt"), Text);
  // With no output name, or with "-", the text goes to standard output, a pipe here.
  for (const std::string out : {"", "-"}) {
    std::vector<std::string> args{"--extract", "notes.exe"};
    if (!out.empty()) args.push_back(out);
    EXPECT_EQ(Make(args).result.output, Text) << out;
  }
  tree.AddDirectory("again");
  const std::string inAgain = tree.Path() + "/again/";
  // Same file name in another folder and other input names (back.txt, back.ans): the bytes match
  // only if none of these names is recorded in the document.
  ASSERT_EQ(Make({"back.txt", inAgain + "notes.exe", "/TITLE=Two words", "/LOGO=back.ans", "/DATE=NONE"}).result.exitCode, 0);
  EXPECT_EQ(tree.ReadHost("again/notes.exe"), whole);
}

TEST_F(DocumentQueries, VerifySaysWhetherTheDocumentIsWholeAndUnchanged) {
  // Offsets count back from the end, where the test takes the integrity record to be last and the
  // text just before it; 200 bytes further back lands in the viewer.
  const size_t image = whole.size() - IntegrityRecordSize - Text.size() - 200;  // well inside the viewer
  Tampered("changed.exe", image, "X");
  // Two bytes before the record: the second-to-last byte of the text.
  Tampered("text.exe", whole.size() - IntegrityRecordSize - 2, "X");
  // Five bytes short, so the file ends within its integrity record.
  tree.AddFile("cut.exe", whole.substr(0, whole.size() - 5));
  tree.AddFile("plain.txt", "just text");
  // As a builder before integrity records made it: the length's top bit clear, no record.
  const size_t lengthTop = whole.size() - IntegrityRecordSize - Text.size() - 4 * 4 - 1;
  // The offset the test takes for the length's top byte sits before the text and four 4-byte
  // fields; that byte is zeroed and the record cut off.
  tree.AddFile("older.exe", std::string(whole).replace(lengthTop, 1, std::string(1, '\0')).substr(0, whole.size() - IntegrityRecordSize));
  // strip writes a copy without symbols, which the builder must report as damage.
  ASSERT_EQ(RunCaptured({"/usr/bin/strip", "-o", tree.Path() + "/stripped.exe", tree.Path() + "/notes.exe"}).exitCode, 0);
  struct Case {
    std::string file;
    int code;
    std::string says;
  } cases[] = {
      {"notes.exe", 0, "notes.exe: verified: unchanged since it was built\n"},
      {"changed.exe", 1, "VIRDMAKE: changed.exe: changed since it was built\n"},
      {"text.exe", 1, "VIRDMAKE: text.exe: changed since it was built\n"},
      {"cut.exe", 1, "VIRDMAKE: cut.exe: this document is damaged: its file ends inside its integrity record, " },
      {"stripped.exe", 1, "VIRDMAKE: stripped.exe: this document is damaged: "},
      {"older.exe", 1, "VIRDMAKE: older.exe: none: built before documents kept an integrity record\n"},
      {"plain.txt", 1, "VIRDMAKE: plain.txt: it is not a program built by virdmake\n"},
      {"missing.exe", 1, "VIRDMAKE: cannot read missing.exe: "},
  };
  for (const Case& c : cases) {
    Outcome r = Make({"--verify", c.file});
    EXPECT_EQ(r.result.exitCode, c.code) << c.file;
    // rfind(says, 0) == 0 is a prefix test, so cases whose message goes on with a reason give only
    // its start; success is read from standard output, failure from the errors.
    EXPECT_EQ((c.code == 0 ? r.result.output : r.errors).rfind(c.says, 0), 0u) << c.file << ": " << r.errors;
  }
}

// Nothing of a hostile document acts on the terminal: its title shows as
// glyphs, and its bytes go only to a file or a pipe.
TEST_F(DocumentQueries, NothingOfTheDocumentReachesTheTerminalAsControl) {
  // The title carries an OSC title-setting sequence ended by BEL.
  ASSERT_EQ(Make({"notes.txt", "evil.exe", "/TITLE=a\x1b]0;pwned\x07z", "/DATE=NONE"}).result.exitCode, 0);
  // Run with its output on a terminal, where escapes would take effect.
  ProcessResult info = RunOnTerminal({Virdmake, "--info", "evil.exe"});
  EXPECT_EQ(info.exitCode, 0);
  EXPECT_EQ(info.output.find('\x1b'), std::string::npos) << info.output;
  // ESC must show as ← and BEL as •, visible but inert.
  EXPECT_NE(info.output.find("Title:           a←]0;pwned•z"), std::string::npos) << info.output;
  ProcessResult text = RunOnTerminal({Virdmake, "--extract", "evil.exe"});
  // Extracting to a terminal is refused outright with status 1.
  EXPECT_EQ(text.exitCode, 1);
  EXPECT_NE(text.output.find("will not write a document's bytes to a terminal"), std::string::npos) << text.output;
}

// Words that are missing or left over are one line, and nothing is written.
TEST_F(DocumentQueries, BadWordsAreOneLine) {
  // The last case names the document with ./ and other letter case, and it must still be taken for
  // the document.
  struct Case {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"--info"}, "VIRDMAKE: --info needs the name of a built document\n"},
      {{"--verify", "notes.exe", "more"}, "VIRDMAKE: unexpected word after --verify: more\n"},
      {{"--extract-logo", "notes.exe", "a", "b"}, "VIRDMAKE: unexpected word after --extract-logo: b\n"},
      {{"--extract", "notes.exe", "./NOTES.exe"}, "VIRDMAKE: ./NOTES.exe is the document itself.  Name another output file.\n"},
  };
  for (const Case& c : cases) {
    Outcome r = Make(c.args);
    EXPECT_EQ(r.result.exitCode, 1);
    EXPECT_EQ(r.errors, c.says);
  }
  // None of the failed commands touched the document.
  EXPECT_EQ(tree.ReadHost("notes.exe"), whole);
  // Built without /LOGO, so logo extraction fails and must leave no output file.
  ASSERT_EQ(Make({"notes.txt", "bare.exe", "/DATE=NONE"}).result.exitCode, 0);
  Outcome r = Make({"--extract-logo", "bare.exe", "none.ans"});
  EXPECT_EQ(r.result.exitCode, 1);
  EXPECT_EQ(r.errors, "VIRDMAKE: bare.exe: it has no logo screen\n");
  EXPECT_FALSE(tree.HostExists("none.ans"));
}

// With SOURCE_DATE_EPOCH, builds in two folders at two times, from inputs
// of different ages, are the same to the byte.
TEST_F(DocumentQueries, BuildsWithAnAgreedTimeAreTheSame) {
  for (const std::string folder : {"one", "two"}) {
    tree.AddFile(folder + "/notes.txt", Text);
    tree.AddFile(folder + "/logo.ans", Logo);
  }
  // The two inputs differ in modification time; with SOURCE_DATE_EPOCH set the stamp must not
  // depend on it.
  tree.SetModified("one/notes.txt", 2001, 2, 3, 4, 5, 6);
  tree.SetModified("two/notes.txt", 2021, 7, 8, 9, 10, 11);
  for (const std::string date : {"/DATE=TODAY", "/DATE=FILE"}) {
    std::vector<std::string> built;
    for (const std::string folder : {"one", "two"}) {
      const std::string in = tree.Path() + "/" + folder + "/";
      Outcome r = Make({in + "notes.txt", in + "doc.exe", date, "/LOGO=" + in + "logo.ans", "/OVERWRITE"},
                   "SOURCE_DATE_EPOCH=1700000000");
      ASSERT_EQ(r.result.exitCode, 0) << r.errors;
      // Under both /DATE=TODAY and /DATE=FILE the stamp comes from SOURCE_DATE_EPOCH.
      EXPECT_NE(r.result.output.find("date/time stamp of: 11/14/23 22:13"), std::string::npos) << r.result.output;
      built.push_back(tree.ReadHost(folder + "/doc.exe"));
    }
    // Compared with == so a failure does not print two binaries.
    EXPECT_TRUE(built[0] == built[1]) << date;
  }
  // A value that is not a whole number is refused before anything is written.
  Outcome bad = Make({"notes.txt", "never.exe"}, "SOURCE_DATE_EPOCH=tomorrow");
  EXPECT_EQ(bad.result.exitCode, 1);
  EXPECT_EQ(bad.errors, "VIRDMAKE: SOURCE_DATE_EPOCH must be a whole number of seconds since 1970\n");
  EXPECT_FALSE(tree.HostExists("never.exe"));
}

// Alt-V in the viewer: the same answer as from outside, on the status row.
TEST_F(DocumentQueries, TheViewerVerifiesOnDemand) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  // The same change inside the viewer's bytes as in the verify test.
  Tampered("changed.exe", whole.size() - IntegrityRecordSize - Text.size() - 200, "X");
  struct Case {
    std::string file, says;
  } cases[] = {
      {"notes.exe", "Verified: unchanged since it was built"},
      {"changed.exe", "Changed since it was built: do not trust what it shows"},
  };
  for (const Case& c : cases) {
    Tmux tmux;
    tmux.Start(tree.Path() + "/" + c.file);
    ASSERT_TRUE(WaitFor([&] { return tmux.Shows("HELLO"); })) << tmux.Capture();
    tmux.Keys("Enter");  // past the logo
    ASSERT_TRUE(WaitFor([&] { return tmux.Shows("Line     1:"); })) << tmux.Capture();
    // Alt-V asks the running viewer for its integrity check.
    tmux.Keys("M-v");
    EXPECT_TRUE(WaitFor([&] { return tmux.Shows(c.says); })) << c.file << tmux.Capture();
    // Escape leaves the viewer before the next case starts its own tmux.
    tmux.Keys("Escape");
  }
}
