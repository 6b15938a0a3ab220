// Documents built for other processors: the builder's choice of target and
// the documents themselves, run under qemu's user mode as their readers
// would run them on their own machines.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <set>
#include <sys/stat.h>

#include "support/damaged_document.h"
#include "support/foreign_targets.h"
#include "support/process.h"
#include "support/temp_tree.h"
#include "support/tmux.h"

namespace {

// The builder under test; Make runs it unless a case passes another path, such as the lone copy
// made by LoneBuilder.
const std::string Virdmake = VIRD_BIN_DIR "/virdmake";
// CR LF, text beyond ASCII, and no line end after the last line.
const std::string Fixture = "first line\r\nzweite Zeile: \xC3\xBC" "ber\r\n\xE2\x82\xAC 12,50\r\nno end here";

// Lists only the top level of the tree, by file name, so a refused build that left nothing behind
// shows exactly the names the refusal test expects.
std::set<std::string> FilesIn(const TempTree& tree) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(tree.Path())) names.insert(entry.path().filename());
  return names;
}

// The exit code and standard output come back in run, while standard error is gathered apart in
// errors, so a refusal's one message line can be compared whole.
struct Built {
  ProcessResult run;
  std::string errors;
};

// The argument vector is the builder followed by args unchanged, so options such as /TARGET= or
// --target reach it exactly as a case writes them.
Built Make(const std::vector<std::string>& args, const std::string& builder = Virdmake) {
  std::vector<std::string> argv{builder};
  argv.insert(argv.end(), args.begin(), args.end());
  Built b;
  b.run = RunCaptured(argv, "", &b.errors);
  return b;
}

// Null when this build made no viewer for another target, which is how the letter-case test knows
// to skip; otherwise the first foreign target is used.
const Target* ForeignTarget() {
  auto targets = ForeignTargets();
  return targets.empty() ? nullptr : targets.front();
}

// A row of --targets.
std::string Listed(const Target& target, const std::string& from) {
  // The name is padded with spaces to 16 columns before the source column; a 7-character name, for
  // example, gets 9 spaces, then from, then a newline.
  return target.name + std::string(16 - std::string(target.name).size(), ' ') + from + "\n";
}

// A target other than this builder's own.
const Target& OtherTarget() { return KnownTargets()[&KnownTargets()[0] == &NativeTarget() ? 1 : 0]; }

// A builder copied alone into a bin/ of the tree: no viewer but its own.
std::string LoneBuilder(TempTree& tree) {
  // Only the builder's bytes are copied into alone/bin, so nothing installed beside the real
  // builder can be found from this copy.
  tree.AddFile("alone/bin/virdmake", ReadFile(Virdmake));
  const std::string builder = tree.Path() + "/alone/bin/virdmake";
  // The copy must be executable before Make can run it.
  chmod(builder.c_str(), 0755);
  return builder;
}

}  // namespace

// The expected listing is the native row, naming the builder itself, then one row per foreign
// target naming its viewer, in the order ForeignTargets gives.
TEST(BuilderTargets, ListsTheTargetsItCanMake) {
  std::string want = Listed(NativeTarget(), "carried inside " + Virdmake);
  for (const Target* t : ForeignTargets()) want += Listed(*t, ForeignViewer(*t));
  Built listed = Make({"--targets"});
  EXPECT_EQ(listed.run.exitCode, 0);
  EXPECT_EQ(listed.run.output, want);
  EXPECT_EQ(listed.errors, "");

  // A lone copy can offer only the native target, and names its own path as the place that target
  // is carried.
  TempTree tree;
  const std::string alone = LoneBuilder(tree);
  Built lone = Make({"--targets"}, alone);
  EXPECT_EQ(lone.run.output, Listed(NativeTarget(), "carried inside " + alone));
}

TEST(BuilderTargets, BuildsForTheTargetNamedInAnyLetterCase) {
  const Target* foreign = ForeignTarget();
  if (!foreign) GTEST_SKIP() << "this build made no viewer for another target";
  TempTree tree;
  tree.AddFile("notes.txt", Fixture);
  // Each byte is cast to uint8_t before std::toupper, which keeps the call defined for bytes above
  // 127.
  const std::string upper = [&] {
    std::string name = foreign->name;
    for (char& c : name) c = char(std::toupper(uint8_t(c)));
    return name;
  }();
  struct Case {
    std::vector<std::string> args;
    const Target& target;
  } cases[] = {
      {{}, NativeTarget()},
      {{"/TARGET=" + upper}, *foreign},
      {{"/target=" + std::string(foreign->name)}, *foreign},
      {{"--target", upper}, *foreign},
      {{"--target", NativeTarget().name}, NativeTarget()},
  };
  // Every case writes the same notes.exe, which /OVERWRITE allows; the first case, with no target
  // option, shows the native target is the default.
  for (const auto& c : cases) {
    std::vector<std::string> args{"notes.txt", "/OVERWRITE"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Built b = Make(args);
    ASSERT_EQ(b.run.exitCode, 0) << b.run.output << b.errors;
    EXPECT_TRUE(ElfIsOf(tree.Path() + "/notes.exe", c.target)) << c.target.name;
  }
}

// One line on standard error, exit code 1, and no file made or changed.
TEST(BuilderTargets, RefusesATargetItCannotMakeBeforeWritingAnything) {
  TempTree tree;
  tree.AddFile("notes.txt", Fixture);
  const std::string alone = LoneBuilder(tree);
  const std::string other = OtherTarget().name;
  // Where the lone builder looks for the other target's viewer; the not-installed message quotes
  // this path.
  const std::string lib = tree.Path() + "/alone/lib/vird/" + other + "/vird";
  struct Case {
    std::vector<std::string> args;
    std::string builder, line;
  } cases[] = {
      {{"/TARGET=linux-mips"}, Virdmake,
       "no target is named \"linux-mips\" (virdmake --targets lists the ones it can make)"},
      {{"--target", "x86_64"}, Virdmake, "no target is named \"x86_64\" (virdmake --targets lists the ones it can make)"},
      {{"--target"}, Virdmake, "--target needs a target's name (virdmake --targets lists the ones it can make)"},
      {{"--target", other}, alone, "the viewer for " + other + " is not installed: no " + lib},
  };
  // An output name is given in every case so that FilesIn can show no file, out.exe included, was
  // made.
  for (const auto& c : cases) {
    std::vector<std::string> args{"notes.txt", "out.exe"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Built b = Make(args, c.builder);
    EXPECT_EQ(b.run.exitCode, 1) << c.line;
    EXPECT_EQ(b.errors, "VIRDMAKE: " + c.line + "\n");
    EXPECT_EQ(FilesIn(tree), (std::set<std::string>{"alone", "notes.txt"})) << c.line;
  }
  // An installed file that is no viewer of its target is refused too.
  tree.AddFile("alone/lib/vird/" + other + "/vird", ReadFile(Virdmake));
  // The builder itself, installed where the viewer belongs, is a file that exists but is the wrong
  // kind, so the check past mere presence is reached.
  Built wrong = Make({"notes.txt", "out.exe", "--target", other}, alone);
  EXPECT_EQ(wrong.run.exitCode, 1);
  EXPECT_EQ(wrong.errors, "VIRDMAKE: " + lib + " is no viewer for " + other + "\n");
  EXPECT_FALSE(tree.HostExists("out.exe"));
}

namespace {

// A document for one other target, run under qemu.
class ForeignDocumentE2E : public ::testing::TestWithParam<std::string> {
 protected:
  // QemuFor gives an empty string when no user-mode emulator is found, and the target is then
  // skipped, not failed.
  void SetUp() override {
    qemu = QemuFor(target());
    if (qemu.empty()) GTEST_SKIP() << "no qemu user emulator for " << target().name;
  }
  // The parameter is a name listed by ForeignTargets, so TargetNamed is asked only for names that
  // came from that list.
  const Target& target() const { return *TargetNamed(GetParam()); }
  // name.exe from `text`, for this target.
  std::string Build(const std::string& name, const std::string& text) {
    tree.AddFile(name + ".txt", text);
    Built b = Make({name + ".txt", "/DATE=NONE", "/OVERWRITE", "--target", target().name});
    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns
    // a value; the test goes on and reports later mismatches too.
    EXPECT_EQ(b.run.exitCode, 0) << b.run.output << b.errors;
    EXPECT_TRUE(ElfIsOf(tree.Path() + "/" + name + ".exe", target()));
    return tree.ReadHost(name + ".exe");
  }
  TempTree tree;
  std::string qemu;
};

// One parameter per foreign target, in the order ForeignTargets gives them.
std::vector<std::string> ForeignTargetNames() {
  std::vector<std::string> names;
  for (const Target* t : ForeignTargets()) names.push_back(t->name);
  return names;
}

std::string TestNameOf(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  // Parameter names in test names may hold only letters, digits and underscores, so a hyphen in a
  // target name, for instance, becomes an underscore.
  for (char& c : name) c = std::isalnum(uint8_t(c)) ? c : '_';
  return name;
}

}  // namespace

TEST_P(ForeignDocumentE2E, ThePagerRuleWritesTheTextByteForByte) {
  Build("doc", Fixture);
  std::string errors;
  // Standard output goes to a file, so the viewer has no terminal and copies the text out; it must
  // equal Fixture byte for byte, CR LF and the unended last line included.
  ProcessResult r = RunCaptured({"/bin/sh", "-c", ShellQuote(qemu) + " ./doc.exe > out.txt"}, "", &errors);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(errors, "");
  EXPECT_EQ(tree.ReadHost("out.txt"), Fixture);
}

// The builder reads a document of another processor as data, and its
// integrity record holds.
TEST_P(ForeignDocumentE2E, TheBuilderReadsItWithoutRunningIt) {
  Build("doc", Fixture);
  // --info, --verify and --extract only read the file, so they work on a document the host cannot
  // run directly.
  Built info = Make({"--info", "doc.exe"});
  EXPECT_EQ(info.run.exitCode, 0) << info.errors;
  EXPECT_NE(info.run.output.find(std::string("Target:          ") + target().name + "\n"), std::string::npos)
      << info.run.output;
  EXPECT_EQ(Make({"--verify", "doc.exe"}).run.exitCode, 0);
  EXPECT_EQ(Make({"--extract", "doc.exe"}).run.output, Fixture);
}

TEST_P(ForeignDocumentE2E, ADamagedDocumentSaysWhatTheNativeViewerSays) {
  const std::string whole = Build("numbers", NumberedLines());
  const std::string name = "numbers-damaged.exe";
  // Each damage reuses one file name and is made executable again; it must end with exit 1,
  // nothing on output, and the one line DamageLine gives for the native viewer.
  for (const auto& damage : DamagesOf(whole)) {
    SCOPED_TRACE(damage.what);
    tree.AddFile(name, damage.bytes);
    chmod((tree.Path() + "/" + name).c_str(), 0755);
    std::string errors;
    ProcessResult r = RunCaptured({qemu, "./" + name}, "", &errors);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(errors, DamageLine(name, damage) + "\n");
  }
}

TEST_P(ForeignDocumentE2E, TheFirstPageShowsInATerminalAndEscapeEndsIt) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  Build("doc", Fixture);
  Tmux tmux;
  // A fixed prompt gives a string to wait for before the viewer starts and to find on the cursor's
  // row after Escape.
  tmux.Start("cd " + ShellQuote(tree.Path()) + " && env PS1='READY> ' sh");
  ASSERT_TRUE(WaitFor([&] { return tmux.Shows("READY>"); })) << tmux.Capture();
  tmux.Keys(ShellQuote(qemu + " ./doc.exe") + " Enter");
  ASSERT_TRUE(WaitFor([&] {
    auto rows = Rows(tmux.Capture());
    // Row 0 is the top bar, rows 1 to 4 hold the fixture's lines, and row 24 the bottom bar, so
    // the screen must have at least 25 rows.
    return rows.size() >= 25 && rows[0].rfind("== [F1=Help]", 0) == 0 && rows[1] == "first line" &&
           rows[2] == "zweite Zeile: \xC3\xBC" "ber" && rows[4] == "no end here" && rows[24].rfind("==", 0) == 0;
  })) << tmux.Capture();
  tmux.Keys("M-v");  // the viewer's own SHA-256, on this processor
  EXPECT_TRUE(WaitFor([&] { return tmux.Shows("Verified: unchanged since it was built"); })) << tmux.Capture();
  tmux.Keys("Escape");
  EXPECT_TRUE(WaitFor([&] {
    auto rows = Rows(tmux.Capture());
    // The prompt must be on the row where the cursor is, not only somewhere on the screen.
    size_t y = size_t(std::stoi(tmux.Display("#{cursor_y}")));
    return y < rows.size() && rows[y] == "READY>";
  })) << tmux.Capture();
}

// One instance per foreign target; with none, the line after it keeps gtest from reporting the
// empty suite as an error.
INSTANTIATE_TEST_SUITE_P(Targets, ForeignDocumentE2E, ::testing::ValuesIn(ForeignTargetNames()), TestNameOf);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ForeignDocumentE2E);
