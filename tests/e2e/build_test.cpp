// The builder and the programs it builds, run as real processes on real
// files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sys/stat.h>

#include "program_layout.h"
#include "support/file_faults.h"
#include "support/foreign_targets.h"
#include "support/process.h"
#include "support/temp_tree.h"

namespace {

// ViewerImage is the bare viewer; its size is the offset at which every built program's emblem
// block starts.
const std::string Virdmake = VIRD_BIN_DIR "/virdmake";
const std::string ViewerImage = VIRD_IMAGE_DIR "/vird_image";

// Keeps the builder's exit code and standard output in run, and its standard error apart in
// errors.
struct Built {
  ProcessResult run;
  std::string errors;
};

// args follow the builder's path; input is fed to standard input, so prompts for a file name or an
// overwrite answer can be answered.
Built Make(const std::vector<std::string>& args, const std::string& input = "") {
  std::vector<std::string> argv{Virdmake};
  argv.insert(argv.end(), args.begin(), args.end());
  Built b;
  b.run = RunCaptured(argv, input, &b.errors);
  return b;
}

size_t Count(const std::string& hay, const std::string& needle) {
  size_t n = 0;
  // The search restarts one byte past each hit, so overlapping occurrences also count; the marker
  // tests rely on a count of exactly one.
  for (size_t at = hay.find(needle); at != std::string::npos; at = hay.find(needle, at + 1)) ++n;
  return n;
}

std::string Le32(int32_t v) {
  std::string s;
  // Gives the four little-endian bytes of v, for comparing header and index fields byte for byte.
  AppendLE32(s, v);
  return s;
}

// The length field's top bit: an integrity record follows the text.
constexpr int32_t RecordFollows = INT32_MIN;

// The built programs start with exactly this many bytes of the viewer, so the tests find their
// tail at this offset.
size_t ViewerImageSize() { return size_t(std::filesystem::file_size(ViewerImage)); }

// Each test gets a fresh TempTree; Path names a file in it, and View runs a built program with
// empty input and captures what it prints.
class Builder : public ::testing::Test {
 protected:
  TempTree tree;
  std::string Path(const std::string& name) const { return tree.Path() + "/" + name; }
  ProcessResult View(const std::string& name, std::string* errors = nullptr) const {
    return RunCaptured({Path(name)}, "", errors);
  }
};

}  // namespace

TEST_F(Builder, BuiltProgramsGiveBackTheirDocumentByteForByte) {
  std::string manyLines;
  for (int i = 0; i < 20000; ++i) manyLines += "line " + std::to_string(i) + "\r\n";
  const std::vector<std::pair<std::string, std::string>> docs = {
      {"crlf.txt", "one\r\ntwo\r\nthree\r\n"},
      {"lf.txt", "one\ntwo\nno end"},
      {"empty.txt", ""},
      {"binary.txt", std::string("a\0b\x1a\xff\r\n\x1b[2Jx", 12)},
      {"many.txt", manyLines},
      {"wide.txt", std::string(20000, 'w') + "\n"},
  };
  for (const auto& [name, content] : docs) {
    tree.AddFile(name, content);
    auto b = Make({name});
    ASSERT_EQ(b.run.exitCode, 0) << name << b.run.output << b.errors;
    // The program is named after the text before the file name's first dot: "crlf.txt" becomes
    // "crlf.exe".
    std::string exe = name.substr(0, name.find('.')) + ".exe";
    auto shown = View(exe);
    EXPECT_EQ(shown.exitCode, 0) << name;
    // Even NUL, Ctrl-Z and escape sequences come back unchanged, so the viewer sends the document
    // through rather than drawing it.
    EXPECT_EQ(shown.output, content) << name;
    // Into a new file the host copies; onto the end of one, writes do.
    for (const std::string redirect : {" > ", " >> "}) {
      tree.AddFile("out.txt", "before\n");
      ASSERT_EQ(RunCaptured({"/bin/sh", "-c", Path(exe) + redirect + Path("out.txt")}).exitCode, 0);
      // With ">" the old "before\n" is gone; with ">>" it stays in front of the document.
      EXPECT_EQ(tree.ReadHost("out.txt"), (redirect == " > " ? "" : "before\n") + content) << name << redirect;
    }
    struct stat st {};
    ASSERT_EQ(stat(Path(exe).c_str(), &st), 0);
    // The builder must leave the new program executable by its owner.
    EXPECT_TRUE(st.st_mode & S_IXUSR) << name;
  }
}

// The index holds the first 16000 lines and the program the whole document;
// the builder counts every line. A document whose positions would not fit
// the index is refused in one line before anything is written.
TEST_F(Builder, DocumentsOfAnyLengthUpToTwoGigabytes) {
  std::string lines;
  // 20000 short lines plus a 30-character line past the index's 16000, so both the line count and
  // the longest line come from the unindexed part.
  for (int i = 1; i <= 20000; ++i) lines += std::to_string(i) + "\n";
  lines += std::string(30, 'x') + "\n";
  tree.AddFile("seq.txt", lines);
  auto b = Make({"seq.txt"});
  EXPECT_EQ(b.run.exitCode, 0) << b.errors;
  EXPECT_NE(b.run.output.find("Number of lines in text file:  20001 \nMaximum line length:           30 \n"),
            std::string::npos)
      << b.run.output;
  // No "can't" in the report: a document longer than the index is built without any warning.
  EXPECT_EQ(b.run.output.find("can't"), std::string::npos) << b.run.output;
  EXPECT_EQ(View("seq.exe").output, lines);
  std::string exe = tree.ReadHost("seq.exe");
  // The document's length counts the lines past the index too.
  const std::string header = Le32(16 + 4 * 16001) + Le32(16000).substr(0, 2) + Le32(30) + "\n " +
                             Le32(int32_t(lines.size() | RecordFollows));
  // The header is found by counting back from the end past the record, the text and the 16001
  // four-byte index entries, then 16 more bytes.
  EXPECT_EQ(exe.substr(exe.size() - IntegrityRecordSize - lines.size() - 4 * 16001 - 16, 16), header);

  tree.AddFile("huge.txt", "");
  // One byte over MaxDocumentLength: the error gives 2147483646 against the limit of 2147483645,
  // and the folder shows that no output file was started.
  std::filesystem::resize_file(Path("huge.txt"), uintmax_t(MaxDocumentLength) + 1);  // sparse: no disk taken
  auto huge = Make({"huge.txt"});
  EXPECT_EQ(huge.run.exitCode, 1);
  EXPECT_EQ(huge.errors, "VIRDMAKE: huge.txt is too large: 2147483646 bytes, and a document holds at most 2147483645\n");
  EXPECT_EQ(FilesIn(tree.Path()), (std::set<std::string>{"huge.txt", "seq.exe", "seq.txt"}));
}

TEST_F(Builder, LaysOutMarkersBlocksHeaderIndexAndDocument) {
  tree.AddFile("notes.txt", "ab\r\ncd");
  auto b = Make({"notes.txt", "/TITLE=Two words", "/DATE=NONE"});
  ASSERT_EQ(b.run.exitCode, 0) << b.run.output;
  std::string exe = tree.ReadHost("notes.exe");
  // Marker <0> gets the name in capitals padded to 8, <1> the title padded to 44 characters, and
  // <2> 14 blanks for /DATE=NONE.
  EXPECT_EQ(Count(exe, "<0>=<<NOTES   >>"), 1u);
  EXPECT_EQ(Count(exe, "<1>=<<Two words" + std::string(35, ' ') + ">>"), 1u);
  EXPECT_EQ(Count(exe, "<2>=<<" + std::string(14, ' ') + ">>"), 1u);

  size_t image = ViewerImageSize();
  std::string viewer = tree.ReadHost(std::filesystem::relative(VIRD_BIN_DIR "/vird", tree.Path()).string());
  std::string tail = exe.substr(image);
  // After the image: the 62-byte emblem block copied from the viewer, a logo length of 4 meaning
  // no logo, a header of 28 with 2 lines of at most 2 characters, the length 6 with the record
  // bit, three index entries, the text, then "VIRDSUM1" and the version zero-padded to 16 bytes.
  std::string expected = viewer.substr(image)  // the emblem block
                         + Le32(4)              // no logo
                         + Le32(16 + 4 * 3) + std::string("\x02\x00", 2) + Le32(2) + "\r\n"  // header
                         + Le32(6 | RecordFollows)        // the document's length
                         + Le32(-1) + Le32(3) + Le32(8)  // index
                         + "ab\r\ncd"
                         + "VIRDSUM1" + VIRD_VERSION + std::string(16 - sizeof VIRD_VERSION + 1, '\0');
  EXPECT_EQ(viewer.size() - image, 62u);
  // The 32 bytes past the expected tail are the digest, checked next.
  ASSERT_EQ(tail.size(), expected.size() + 32);
  EXPECT_EQ(tail.substr(0, expected.size()), expected);

  // The record's digest is SHA-256 of every byte before it, as sha256sum has it.
  tree.AddFile("hashed", exe.substr(0, exe.size() - 32));
  std::string hex;
  // Each byte becomes two lowercase hex digits, high nibble first, to match sha256sum's "digest,
  // two blanks, path" line.
  for (unsigned char c : exe.substr(exe.size() - 32)) hex += "0123456789abcdef"[c >> 4], hex += "0123456789abcdef"[c & 15];
  EXPECT_EQ(RunCaptured({"/usr/bin/sha256sum", Path("hashed")}).output, hex + "  " + Path("hashed") + "\n");
}

// The header before the text is finished only once the text is read: a
// longest line in the last piece, lines that grow longer piece after piece,
// or one in the index. Wherever it comes, the header says it and the record
// holds the digest of the bytes as they stand, from a file or a pipe.
TEST_F(Builder, TheDigestCoversTheHeaderAsItIsFinishedAfterTheText) {
  std::string indexed;
  for (int i = 0; i < 20000; ++i) indexed += "line " + std::to_string(i) + "\n";
  std::string growing = indexed;
  // Lines of 100, 107, 114 and more characters are appended until 9 MiB, so the longest line keeps
  // changing right up to the last one.
  for (int width = 100; growing.size() < (size_t(9) << 20); width += 7) growing += std::string(size_t(width), 'g') + "\n";
  // Text mostly beyond ASCII, its lines measured in characters.
  std::string cyrillic;
  for (int i = 0; i < 20000; ++i) cyrillic += "строка " + std::to_string(i) + "\n";
  for (int width = 100; cyrillic.size() < (size_t(9) << 20); width += 7) {
    // Each "ж" is two UTF-8 bytes but one character, so a byte count would report lines twice as
    // long.
    for (int i = 0; i < width; ++i) cyrillic += "ж";
    cyrillic += "\n";
  }
  struct Case {
    const char* name;
    std::string text;
    bool piped;
  } cases[] = {
      {"the longest line after the index", indexed + std::string(3 << 20, 'y') + "\n" + indexed + std::string(70, 'z'), false},
      {"lines growing longer", growing, false},
      {"lines growing longer, from a pipe", growing, true},
      {"Cyrillic lines growing longer", cyrillic, false},
      {"the longest line in the index", std::string(5000, 'w') + "\n" + indexed + indexed, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tree.AddFile("doc.txt", c.text);
    int longest = 0;
    for (size_t at = 0, end; at < c.text.size(); at = end + 1) {
      end = std::min(c.text.find('\n', at), c.text.size());
      const auto line = c.text.substr(at, end - at);
      // Counts the bytes that are not UTF-8 continuation bytes (top bits 10), so each character
      // counts once; the last line, with no newline, ends at the text's end.
      longest = std::max(longest, int(std::count_if(line.begin(), line.end(), [](char b) { return (b & 0xC0) != 0x80; })));
    }
    Built b;
    if (c.piped) {
      // The same text goes through cat into "-", so a pipe must give the same header and digest as
      // a file.
      b.run = RunCaptured({"/bin/sh", "-c", "cat doc.txt | " + Virdmake + " - doc.exe /OVERWRITE"}, "", &b.errors);
    } else {
      b = Make({"doc.txt", "/OVERWRITE"});
    }
    ASSERT_EQ(b.run.exitCode, 0) << b.errors;
    EXPECT_NE(b.run.output.find("Maximum line length:           " + std::to_string(longest) + " \n"), std::string::npos)
        << b.run.output;
    const std::string exe = tree.ReadHost("doc.exe");
    // Same offset arithmetic as above: the longest line sits at header + 6 and the length with the
    // record bit at header + 12.
    const size_t header = exe.size() - IntegrityRecordSize - c.text.size() - 4 * 16001 - 16;
    EXPECT_EQ(exe.substr(header + 6, 4), Le32(longest));
    EXPECT_EQ(exe.substr(header + 12, 4), Le32(int32_t(c.text.size() | RecordFollows)));
    tree.AddFile("hashed", exe.substr(0, exe.size() - 32));
    std::string hex;
    for (unsigned char ch : exe.substr(exe.size() - 32)) hex += "0123456789abcdef"[ch >> 4], hex += "0123456789abcdef"[ch & 15];
    EXPECT_EQ(RunCaptured({"/usr/bin/sha256sum", Path("hashed")}).output, hex + "  " + Path("hashed") + "\n");
  }
}

// The builder patches the first prefix it finds, so the viewer must hold
// each prefix once: in its marker and nowhere else.
TEST_F(Builder, TheViewerCarriesEachMarkerOnce) {
  std::string viewer = tree.ReadHost(std::filesystem::relative(VIRD_BIN_DIR "/vird", tree.Path()).string());
  for (const char* marker : {"<0>=<<  VIRD  >>", "<1>=<<123456789_123456789_123456789_123456789_1234>>",
                             "<2>=<<123456789_1234>>"}) {
    EXPECT_EQ(Count(viewer, marker), 1u) << marker;
    // std::string(marker, 6) is the first six characters, such as "<0>=<<", which the builder
    // searches for.
    EXPECT_EQ(Count(viewer, std::string(marker, 6)), 1u) << marker;
  }
}

TEST_F(Builder, ProgramsAreStaticallyLinked) {
  for (const std::string program : {VIRD_BIN_DIR "/vird", VIRD_BIN_DIR "/virdmake"}) {
    auto file = RunCaptured({"/usr/bin/file", "-b", program});
    EXPECT_NE(file.output.find("statically linked"), std::string::npos) << file.output;
    std::string errors;
    auto ldd = RunCaptured({"/usr/bin/ldd", program}, "", &errors);
    // ldd must refuse the program, and file must report static linking.
    EXPECT_NE((ldd.output + errors).find("not a dynamic executable"), std::string::npos);
  }
}

// Every built document starts with the viewer's image: its fixed cost, on
// every target.
TEST_F(Builder, TheViewerImageIsAtMost1100000Bytes) {
#ifndef VIRD_SMALL_PROGRAMS
  // Only builds made small are checked against the bound, for the host's image and each foreign
  // target's.
  GTEST_SKIP() << "Debug and sanitizer builds are not made small";
#endif
  EXPECT_LE(ViewerImageSize(), 1100000u);
  for (const Target* target : ForeignTargets()) {
    const std::string image = VIRD_BUILD_DIR "/viewers/" + std::string(target->name) + "/images/vird_image";
    EXPECT_LE(std::filesystem::file_size(image), 1100000u) << target->name;
  }
}

TEST_F(Builder, FailuresPrintTheirMessageAndExitCode) {
  tree.AddFile("notes.txt", "text\r\n");
  tree.AddFile("bad.ans", "\x1b[31 no end");
  struct Case {
    std::vector<std::string> args;
    std::string input;
    std::string message;
    int code;
  } cases[] = {
      {{"/?"}, "", "VIRDMAKE by the VIRD team.  Command syntax:", 255},
      {{"help"}, "", "  virdmake [ infile ] [ outfile ]", 255},
      {{"/BOGUS"}, "", "Unexpected parameter \"/BOGUS\"\nVIRDMAKE by the VIRD team.  Command syntax:", 255},
      {{"notes.txt", "out", "third"}, "", "Unexpected parameter \"third\"", 255},
      {{"-notes.txt"}, "", "Unexpected parameter \"-notes.txt\"", 255},
      {{}, "\n", "Enter infile specification to process? VIRDMAKE by the VIRD team.", 255},
      {{"missing.txt"}, "", "Input file:           missing.txt\nmissing.txt not found.\n", 255},
      {{"notes.txt", "/LOGO=Nope.ans"}, "", "Logo file:            Nope.ans\nCould not find the logo file.\n", 255},
      {{"notes.txt", "/LOGO=bad.ans"}, "", "\aError in ANSI code sequence for \x1b" "31 no end\n", 254},
  };
  for (const auto& c : cases) {
    auto b = Make(c.args, c.input);
    EXPECT_EQ(b.run.exitCode, c.code) << c.message;
    EXPECT_NE(b.run.output.find(c.message), std::string::npos) << b.run.output;
    // rfind at 0 checks that the output starts with the banner, without any screen clearing before
    // it.
    EXPECT_EQ(b.run.output.rfind("VIRDMAKE (/? for help)", 0), 0u) << "banner first, no clearing";
    // No case, not even a failing logo, may leave a file behind.
    EXPECT_EQ(FilesIn(tree.Path()), (std::set<std::string>{"bad.ans", "notes.txt"})) << c.message;
  }
}

TEST_F(Builder, AnExistingOutputIsKeptUnlessTheUserSaysSo) {
  tree.AddFile("notes.txt", "new\r\n");
  tree.AddFile("notes.exe", "old");
  struct Case {
    std::vector<std::string> args;
    std::string keys;
    int code;
    std::string message;
    bool rebuilt;
  } cases[] = {
      {{"notes.txt", "/-OVERWRITE"}, "", 255, "Output file already exists.  Specify /OVERWRITE next time", false},
      {{"notes.txt"}, "q", 255, "Output file notes.exe already exists.\nOverwrite or Quit (O,Q)? Q\n", false},
      {{"notes.txt"}, "\x1b", 255, "Overwrite or Quit (O,Q)? Q\n", false},
      {{"notes.txt"}, "", 255, "Overwrite or Quit (O,Q)? Q\n", false},  // no one to answer
      {{"notes.txt"}, "xn", 255, "(O,Q)? X\nOutput file notes.exe already exists.\nOverwrite or Quit (O,Q)? N\n", false},
      {{"notes.txt"}, "a", 255, "(O,Q)? A\nOutput file notes.exe already exists.\nOverwrite or Quit (O,Q)? Q\n", false},
      {{"notes.txt"}, "o", 0, "Done.", true},
      {{}, "notes.txt\no", 0, "Done.", true},  // the name asked for, then the answer, in one input
      {{"notes.txt", "/OVERWRITE"}, "", 0, "Done.", true},
  };
  for (const auto& c : cases) {
    // Each case starts from the same three-byte "old", so rebuilt is told apart by content alone.
    tree.AddFile("notes.exe", "old");
    // "\x1b" and an empty input both answer Q; "x" or "a" asks again, and the answer after it
    // decides. Only "o" or /OVERWRITE rebuilds.
    auto b = Make(c.args, c.keys);
    EXPECT_EQ(b.run.exitCode, c.code) << c.keys;
    EXPECT_NE(b.run.output.find(c.message), std::string::npos) << b.run.output;
    EXPECT_EQ(tree.ReadHost("notes.exe") != "old", c.rebuilt) << c.keys;
  }
}

TEST_F(Builder, NeverDeletesTheInputToMakeRoomForTheOutput) {
  tree.AddFile("report.exe", "precious");
  // notes.exe-style naming would make report.exe its own output, so even /OVERWRITE is refused
  // with 255 and the input keeps its bytes.
  auto b = Make({"report.exe", "/OVERWRITE"});
  EXPECT_EQ(b.run.exitCode, 255);
  EXPECT_NE(b.run.output.find("is the input file itself"), std::string::npos) << b.run.output;
  EXPECT_EQ(tree.ReadHost("report.exe"), "precious");
}

TEST_F(Builder, NeverDeletesItself) {
  std::string builder = tree.ReadHost(std::filesystem::relative(Virdmake, tree.Path()).string());
  tree.AddFile("notes.txt", "text\r\n");
  for (const auto& [args, keys] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"notes.txt", "mk", "/OVERWRITE"}, ""}, {{"notes.txt", "MK.EXE"}, "o"}}) {
    // The builder runs under the name mk.exe, and the outputs "mk" and "MK.EXE" both name that
    // same file, so the check must see past the missing extension and the case.
    tree.AddFile("mk.exe", builder);
    chmod(Path("mk.exe").c_str(), 0755);
    std::vector<std::string> argv{Path("mk.exe")};
    argv.insert(argv.end(), args.begin(), args.end());
    auto r = RunCaptured(argv, keys);
    EXPECT_EQ(r.exitCode, 255) << keys;
    EXPECT_NE(r.output.find("Output file mk.exe is this program itself.  Name another output file.\n"),
              std::string::npos) << r.output;
    EXPECT_TRUE(tree.ReadHost("mk.exe") == builder) << "the builder is intact";
  }
}

TEST_F(Builder, ACarriedViewerWithoutMarkersStopsTheBuild) {
  // A builder whose carried program is not a viewer.
  std::string builder = tree.ReadHost(std::filesystem::relative(VIRD_IMAGE_DIR "/virdmake_image", tree.Path()).string());
  // The builder's image followed by 20000 'z' bytes: a carried program without any marker.
  tree.AddFile("fakemake", builder + std::string(20000, 'z'));
  chmod(Path("fakemake").c_str(), 0755);
  tree.AddFile("notes.txt", "text\r\n");
  tree.AddFile("notes.exe", "old");
  auto r = RunCaptured({Path("fakemake"), "notes.txt", "/OVERWRITE"});
  // Exit 254, with the old notes.exe and the folder unchanged: nothing is written once the markers
  // are missing.
  EXPECT_EQ(r.exitCode, 254);
  EXPECT_NE(r.output.find("Internal problems finding original string <0>=<<..\n"), std::string::npos) << r.output;
  EXPECT_EQ(tree.ReadHost("notes.exe"), "old");
  EXPECT_EQ(FilesIn(tree.Path()), (std::set<std::string>{"fakemake", "notes.exe", "notes.txt"}));
}

TEST_F(Builder, DamagedProgramsSayWhyInOneLine) {
  tree.AddFile("notes.txt", "one\r\ntwo\r\n");
  ASSERT_EQ(Make({"notes.txt"}).run.exitCode, 0);
  std::string good = tree.ReadHost("notes.exe");
  // The emblem block starts at the image size, the logo length 62 bytes later, and the header 4
  // bytes after that, since this build has no logo.
  size_t emblem = ViewerImageSize(), logo = emblem + 62, header = logo + 4;
  auto patched = [&](size_t at, const std::string& bytes) {
    std::string copy = good;
    copy.replace(at, bytes.size(), bytes);
    return copy;
  };
  const std::vector<std::pair<std::string, std::string>> damage = {
      {"cut in the index", good.substr(0, header + 14)},
      {"cut in the header", good.substr(0, header + 5)},
      {"cut in the emblem", good.substr(0, emblem + 30)},
      {"too many lines", patched(header + 4, std::string("\x20\x4e", 2))},   // 20000
      {"negative lines", patched(header + 4, std::string("\xff\xff", 2))},
      {"negative longest line", patched(header + 6, Le32(-7))},
      {"emblem runs off", patched(emblem, Le32(1 << 30))},
      {"emblem goes back", patched(emblem, Le32(-62))},
      {"logo runs off", patched(logo, Le32(1 << 20))},
      {"index out of order", patched(header + 12 + 4, Le32(400))},
  };
  for (const auto& [what, bytes] : damage) {
    tree.AddFile("broken.exe", bytes);
    chmod(Path("broken.exe").c_str(), 0755);
    std::string errors;
    auto r = View("broken.exe", &errors);
    EXPECT_EQ(r.exitCode, 1) << what;
    EXPECT_EQ(r.output, "") << what;
    // Every kind of damage gives exit 1, nothing on standard output, and exactly one line on
    // standard error that begins with the program's name.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << what << ": " << errors;
    EXPECT_EQ(errors.rfind("broken.exe: this document is damaged: ", 0), 0u) << errors;
  }
}

TEST_F(Builder, DateStampsTitlesAndTheDebugLog) {
  tree.AddFile("notes.txt", "ab\r\ncd\r\n");
  tree.SetModified("notes.txt", 2001, 3, 10, 14, 7, 0);
  // LC_ALL=C only for this run, so the date report has a fixed form: 10 March 2001 14:07 is
  // printed as 03/10/01 14:07.
  setenv("LC_ALL", "C", 1);
  auto b = Make({"notes.txt", "/DATE=FILE", "/TITLE", std::string(35, 'T'), "-DEBUG"});
  unsetenv("LC_ALL");
  ASSERT_EQ(b.run.exitCode, 0) << b.run.output;
  // The 35-letter title comes as the word after /TITLE; it is cut to 29 characters and padded to
  // 44 in the marker.
  EXPECT_NE(b.run.output.find("Title cannot exceed 29.  Yours will be truncated\n"), std::string::npos);
  EXPECT_NE(b.run.output.find("File will be displayed with date/time stamp of: 03/10/01 14:07\n"), std::string::npos);
  EXPECT_NE(b.run.output.find("DEBUG:  Writing DEBUG results to vird.dbg\n"), std::string::npos);
  std::string exe = tree.ReadHost("notes.exe");
  EXPECT_EQ(Count(exe, "<1>=<<" + std::string(29, 'T') + std::string(15, ' ') + ">>"), 1u);
  EXPECT_EQ(Count(exe, "<2>=<<03/10/01 14:07>>"), 1u);
  std::string log = tree.ReadHost("vird.dbg");
  for (const char* line : {"DEBUG: Strings:  In  <0>=<<..\r\n", "DEBUG: Infile   notes.txt\r\n", "DEBUG: Line ct   2 \r\n",
                           "DEBUG: No logo screen\r\n", "DEBUG: Line number      0  begins at byte     -1\r\n",
                           "DEBUG: Line number      2  begins at byte      7\r\n"}) {
    EXPECT_NE(log.find(line), std::string::npos) << line << log;
  }

  // The second name is the output, and without /DATE the stamp is taken when the program is built,
  // so only its shape is checked.
  auto today = Make({"notes.txt", "today.exe"});
  EXPECT_TRUE(std::regex_search(tree.ReadHost("today.exe"), std::regex("<2>=<<\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d>>")));
}

TEST_F(Builder, LogoTakesItsColoursFromTheSettingsFile) {
  tree.AddFile("notes.txt", "text\r\n");
  tree.AddFile("logo.ans", "Hi\x1b[1;33;44mthere\r\n");
  tree.AddFile("vird.ini", "; settings\r\n[VIRD]\r\n/COLOR=140 151 157 143 127\r\n");
  auto b = Make({"notes.txt", "/LOGO=logo.ans"});
  ASSERT_EQ(b.run.exitCode, 0) << b.run.output;
  EXPECT_NE(b.run.output.find("Using vird.ini...\n"), std::string::npos) << b.run.output;
  // 19 is the raw length of logo.ans, with the escape sequence and the CR LF counted.
  EXPECT_NE(b.run.output.find("Processing logo file: 19 characters in length\n"), std::string::npos);
  std::string exe = tree.ReadHost("notes.exe");
  // The logo opens with 0 and the first colour pair: /COLOR=140 gives 14 on 0, that is 0x0E. The
  // escape sequence becomes another 0 and attribute byte, and the closing CR LF is not stored.
  std::string logo = std::string("\0\x0E", 2) + "Hi" + std::string("\0\x4B", 2) + "there";
  EXPECT_EQ(exe.substr(ViewerImageSize() + 62, 4 + logo.size()), Le32(int32_t(4 + logo.size())) + logo);
  // The logo never reaches standard output; only the text does.
  EXPECT_EQ(View("notes.exe").output, "text\r\n");
}

// The first colour pair of /COLOR, each part read as a number: leading
// digits, ended by anything else; what is missing counts 0.
TEST_F(Builder, LogoStartsInTheSettingsFilesFirstColourPair) {
  tree.AddFile("notes.txt", "text\r\n");
  tree.AddFile("logo.ans", "Hi");
  // Worked from the cases: "147" is 14 on 7, 7 × 16 + 14 = 0x7E; "1x7" is 1 on 7, 0x71; an empty
  // or non-digit value gives 0.
  const std::pair<std::string, char> cases[] = {
      {"7", 0x07}, {"14", 0x0E}, {"147", 0x7E}, {"1x7", 0x71}, {"", 0x00}, {"x", 0x00}, {"9.", 0x09},
  };
  for (const auto& [value, attribute] : cases) {
    tree.AddFile("vird.ini", "[VIRD]\r\n/COLOR=" + value + "\r\n");
    auto b = Make({"notes.txt", "/LOGO=logo.ans", "/OVERWRITE"});
    ASSERT_EQ(b.run.exitCode, 0) << value << b.run.output;
    std::string logo = std::string(1, '\0') + attribute + "Hi";
    // The attribute follows the logo's opening 0 byte, after the emblem block and the 4-byte logo
    // length.
    EXPECT_EQ(tree.ReadHost("notes.exe").substr(ViewerImageSize() + 62 + 4, logo.size()), logo) << value;
  }
}
