/*
 * Tests the layer that gives the program DOS file calls on the host. HostPath maps drive letters,
 * backslashes, upper-cased and code page 437 names onto real host paths. Remembered typed
 * spellings steer new names and messages. Host errno values become DOS error numbers and words.
 * The open, create, read, write, seek and delete calls are checked on files, FIFOs and devices.
 * Relative names resolve in the current directory, which the cases show is the TempTree's root
 * while it lives.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "dos_helpers.h"
#include "platform/devices.h"
#include "platform/dos_files.h"
#include "support/temp_tree.h"

// Names are matched regardless of case. With both README and readme present, an exact spelling
// wins, and ReadMe takes the smaller one, since 'R' (0x52) sorts before 'r' (0x72). A missing last
// part keeps its given spelling on lookup but is lower-cased when creating, and .. cannot climb
// above /.
TEST(HostPath, MapsDosNamesOntoTheHostTree) {
  TempTree tree;
  tree.AddFile("Docs/Notes.Txt");
  tree.AddFile("exact/README");
  tree.AddFile("exact/readme");
  const std::string root = tree.Path();
  struct Case {
    std::string dos;
    bool creating;
    int error;
    std::string host;
  } cases[] = {
      {"DOCS\\NOTES.TXT", false, 0, root + "/Docs/Notes.Txt"},
      {"docs/notes.txt", false, 0, root + "/Docs/Notes.Txt"},
      {"C:" + root + "\\DOCS\\NOTES.TXT", false, 0, root + "/Docs/Notes.Txt"},
      {"c:" + root + "/docs/Notes.Txt", false, 0, root + "/Docs/Notes.Txt"},
      {"exact\\readme", false, 0, root + "/exact/readme"},
      {"exact\\README", false, 0, root + "/exact/README"},
      {"exact\\ReadMe", false, 0, root + "/exact/README"},  // the smallest match
      {"DOCS\\NEW.TXT", false, 0, root + "/Docs/NEW.TXT"},
      {"DOCS\\NEW.TXT", true, 0, root + "/Docs/new.txt"},
      {"DOCS\\NOTES.", false, 0, root + "/Docs/NOTES"},  // a trailing dot is no extension
      {"DOCS\\.\\..\\DOCS\\NOTES.TXT", false, 0, root + "/Docs/Notes.Txt"},
      {"C:\\..\\..", false, 0, "/"},
      {"C:\\", false, 0, "/"},
      {"NOPE\\NOTES.TXT", false, DosPathNotFound, ""},
      {"DOCS\\NOTES.TXT\\X", false, DosPathNotFound, ""},  // a file is no directory
      {"D:\\X", false, DosInvalidDrive, ""},
  };
  for (const auto& c : cases) {
    std::string host;
    EXPECT_EQ(HostPath(c.dos, c.creating, host), c.error) << c.dos;
    if (c.error == 0) {
      EXPECT_EQ(host, c.host) << c.dos;
    }
  }
}

// Names from the command line come in UTF-8, names typed at a prompt in the
// PC's code page 437; both are upper-cased on their way.
TEST(HostPath, FindsAndCreatesNamesWithLettersBeyondAscii) {
  TempTree tree;
  tree.AddFile("Bär.txt");
  tree.AddFile("ΛΌΓΟΣ/отчёт");
  tree.AddFile("latin\xE4.txt");  // a name that is not UTF-8 on the disk
  const std::string root = tree.Path();
  // Both encodings must reach the same file: Ä as UTF-8 and as code page 437 byte 8Eh both find
  // Bär.txt. Created names are lower-cased, Greek and Cyrillic included. A lookup of a missing
  // file keeps the given spelling, converted to UTF-8, as with \x90T\x90.EXE.
  struct Case {
    std::string dos;
    bool creating;
    std::string host;
  } cases[] = {
      {"BÄR.TXT", false, root + "/Bär.txt"},
      {"B\x8ER.TXT", false, root + "/Bär.txt"},  // Ä in code page 437
      {"b\x84r.txt", false, root + "/Bär.txt"},  // ä
      {"λόγοσ/ОТЧЁТ", false, root + "/ΛΌΓΟΣ/отчёт"},
      {"LATIN\xE4.TXT", false, root + "/latin\xE4.txt"},
      {"ÉTÉ.EXE", true, root + "/été.exe"},
      {"GR\x9AN.TXT", true, root + "/grün.txt"},  // Ü
      {"\x90T\x90.EXE", false, root + "/ÉTÉ.EXE"},
      {"ΛΌΓΟς.TXT", true, root + "/λόγος.txt"},
  };
  for (const auto& c : cases) {
    std::string host;
    EXPECT_EQ(HostPath(c.dos, c.creating, host), DosOk) << c.dos;
    EXPECT_EQ(host, c.host) << c.dos;
  }
  // DosCurrentDirectory reports the host directory in DOS form, upper-cased, so été comes back as
  // ÉTÉ after the last backslash. The chdir back makes the tree's root current again.
  tree.AddDirectory("été");
  ASSERT_EQ(chdir("été"), 0);
  std::string current = DosCurrentDirectory();
  EXPECT_EQ(current.substr(current.rfind('\\')), "\\ÉTÉ");
  ASSERT_EQ(chdir(".."), 0);
}

// Names reach the layer upper-cased; the spellings the user gave come back
// for new files and messages, and an existing file keeps its own.
TEST(TypedNames, NewFilesAndMessagesTakeTheSpellingTyped) {
  // The tree holds both Mixed-Twin and MIXED-TWIN, so the remembered spelling, not the sorting
  // rule seen in HostPath's test, must decide which one an upper-cased request reaches.
  TempTree tree;
  tree.AddFile("Docs/Notes.Txt");
  tree.AddFile("twin/Mixed-Twin");
  tree.AddFile("twin/MIXED-TWIN");
  const std::string root = tree.Path();
  std::string dosRoot = "C:" + root;
  // dosRoot is the root as the program would pass it: C: in front, backslashes, and ASCII upper
  // case. The cast to unsigned char keeps bytes at or above 80h valid input to toupper.
  for (char& c : dosRoot) c = c == '/' ? '\\' : char(std::toupper(static_cast<unsigned char>(c)));
  for (const char* typed : {"Docs/Brand-New.txt", "GPL-3.exe", "c:\\tmp\\Kopie.TXT", "Gr\x81n-Typed.txt",
                            "Mixed-Twin", "Trailing-Dot."}) {
    // Every spelling is remembered before any lookup. Gr\x81n holds ü as code page 437 byte 81h;
    // the request below uses the capital Ü, 9Ah, and still gets the typed spelling back.
    RememberTypedName(typed);
  }
  struct Case {
    std::string dos;
    std::string created;  // HostPath when creating, below the root
    std::string shown;
  } cases[] = {
      {"DOCS\\BRAND-NEW.TXT", "Docs/Brand-New.txt", "Docs/Brand-New.txt"},
      {"GPL-3.EXE", "GPL-3.exe", "GPL-3.exe"},
      {dosRoot + "\\KOPIE.TXT", "Kopie.TXT", root + "/Kopie.TXT"},  // completed to a full name
      {"GR\x9AN-TYPED.TXT", "Grün-Typed.txt", "Grün-Typed.txt"},       // typed at a prompt in code page 437
      {"TRAILING-DOT.", "Trailing-Dot", "Trailing-Dot"},
      {"VIRD.INI", "vird.ini", "vird.ini"},  // made by the program
      {"DOCS\\NOTES.TXT", "Docs/Notes.Txt", "Docs/Notes.Txt"},
      {"TWIN\\MIXED-TWIN", "twin/Mixed-Twin", "twin/Mixed-Twin"},  // the typed spelling first
      {".\\DOCS\\..\\NOPE\\", "", "./Docs/../nope/"},
      {dosRoot + "\\DOCS", "Docs", root + "/Docs"},
  };
  // Only cases with a created name call HostPath. The NOPE case names a missing directory, so only
  // ShownName is checked for it; it keeps ./ and .. as typed while lower-casing the unremembered
  // NOPE.
  for (const auto& c : cases) {
    std::string host;
    if (!c.created.empty()) {
      EXPECT_EQ(HostPath(c.dos, true, host), DosOk) << c.dos;
      EXPECT_EQ(host, root + "/" + c.created) << c.dos;
    }
    EXPECT_EQ(ShownName(c.dos), c.shown) << c.dos;
  }
  EXPECT_EQ(ShownName("C:\\"), "/");
  EXPECT_EQ(ShownName("D:\\X"), "D:\\X");  // no such drive: as given
}

// The same name gives different words for different errors. An existing directory turns access
// denied into "is a directory", while the plain file keeps the generic text.
TEST(TypedNames, ErrorsNameTheHostsCause) {
  TempTree tree;
  tree.AddDirectory("dir");
  tree.AddFile("file");
  struct Case {
    std::string name;
    int error;
    std::string cause;
  } cases[] = {
      {"DIR", DosAccessDenied, "is a directory"},
      {"FILE", DosAccessDenied, "permission denied"},
      {"NODIR\\X", DosPathNotFound, "no such directory"},
      {"FILE", DosDiskFull, "disk full"},
  };
  for (const auto& c : cases) EXPECT_EQ(DosErrorCause(c.name, c.error), c.cause) << c.name;
}

// With no remembered spelling, a created file is lower-cased on the host, and opening it later
// matches any case. buf starts zeroed because the bytes read carry no terminator: the seek to 6
// leaves 5 of the 11 bytes, world, for STREQ.
TEST(DosFiles, CreateWriteReadSeekAndDelete) {
  TempTree tree;
  int h = -1;
  ASSERT_EQ(DosCreate("OUT.TXT", h), DosOk);
  int32_t n = 0;
  ASSERT_EQ(DosWrite(h, "hello world", 11, n), DosOk);
  EXPECT_EQ(n, 11);
  ASSERT_EQ(DosClose(h), DosOk);
  EXPECT_TRUE(tree.HostExists("out.txt"));
  EXPECT_FALSE(tree.HostExists("OUT.TXT"));

  ASSERT_EQ(DosOpen("Out.Txt", DosAccess::Read, h), DosOk);
  char buf[16] = {};
  ASSERT_EQ(DosSeek(h, 6), DosOk);
  ASSERT_EQ(DosRead(h, buf, sizeof buf, n), DosOk);
  EXPECT_EQ(n, 5);
  EXPECT_STREQ(buf, "world");
  DosClose(h);

  ASSERT_EQ(DosCreate("out.txt", h), DosOk);  // an existing file is truncated in place
  DosClose(h);
  EXPECT_EQ(tree.ReadHost("out.txt"), "");
  EXPECT_EQ(DosDelete("OUT.TXT"), DosOk);
  EXPECT_FALSE(tree.HostExists("out.txt"));
}

TEST(DosFiles, ReportDosErrorNumbers) {
  TempTree tree;
  tree.AddDirectory("dir");
  tree.AddFile("locked/file");
  // Mode 0500 takes write permission off the directory, so creating inside it must fail. 0700 is
  // restored below so the tree can be removed.
  chmod((tree.Path() + "/locked").c_str(), 0500);
  int h = -1;
  EXPECT_EQ(DosOpen("missing.txt", DosAccess::Read, h), DosFileNotFound);
  EXPECT_EQ(DosOpen("nodir\\missing.txt", DosAccess::Read, h), DosPathNotFound);
  EXPECT_EQ(DosOpen("dir", DosAccess::Read, h), DosAccessDenied);
  EXPECT_EQ(DosDelete("dir"), DosAccessDenied);
  EXPECT_EQ(DosOpen("E:\\x", DosAccess::Read, h), DosInvalidDrive);
  if (geteuid() != 0) {  // root writes anywhere
    EXPECT_EQ(DosCreate("locked\\new", h), DosAccessDenied);
  }
  chmod((tree.Path() + "/locked").c_str(), 0700);

  struct Case {
    int err, dos;
  } cases[] = {{ENOENT, 2}, {ENOTDIR, 3}, {EACCES, 5}, {EROFS, 19}, {ENXIO, 21}, {ENOSPC, 39},
               {EMFILE, 4}, {EBADF, 6},   {EEXIST, 80}};
  for (auto c : cases) EXPECT_EQ(DosErrorFromErrno(c.err), c.dos) << std::strerror(c.err);
}

TEST(DosFiles, NameEveryErrorInWords) {
  // Every errno from 1 to 139 must map to a DOS error whose words contain no digit, so the check
  // fails if any text falls back to a number.
  for (int err = 1; err < 140; ++err) {
    int dos = DosErrorFromErrno(err);
    std::string words = DosErrorText(dos);
    EXPECT_EQ(words.find_first_of("0123456789"), std::string::npos) << std::strerror(err) << ": " << words;
  }
  EXPECT_EQ(DosErrorText(DosPathNotFound), "no such directory");
  EXPECT_EQ(DosErrorText(DosAccessDenied), "permission denied");
}

namespace {

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The other end of a FIFO, coming after `delayMs`: a reader that keeps what
// it reads, or a writer of `text`.
std::thread OtherEnd(const std::string& path, int delayMs, std::string* read, std::string text = "") {
  // The lambda copies path, text and the read pointer, so the thread does not depend on the
  // caller's arguments. open on a FIFO blocks until the test side opens its end, and the reader
  // loops until the writer closes. The caller must join before reading *read.
  return std::thread([=] {
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    int fd = open(path.c_str(), read ? O_RDONLY : O_WRONLY);
    char buf[256];
    for (ssize_t n; read && (n = ::read(fd, buf, sizeof buf)) > 0;) read->append(buf, size_t(n));
    if (!read) {
      EXPECT_EQ(write(fd, text.data(), text.size()), ssize_t(text.size()));
    }
    close(fd);
  });
}

// Exits 0 when the file size limit failed the write as a full disk.
void WriteBeyondTheSizeLimit() {
  // Runs only in an EXPECT_EXIT child. A 100-byte RLIMIT_FSIZE lets 100 of the 1000 bytes through,
  // and the write must then report DosDiskFull instead of the process dying of the SIGXFSZ that
  // such a write raises by default.
  TempTree tree;
  rlimit limit{100, 100};
  setrlimit(RLIMIT_FSIZE, &limit);
  int h = -1;
  int32_t written = 0;
  std::string data(1000, 'x');
  bool full = DosCreate("big", h) == DosOk && DosWrite(h, data.data(), 1000, written) == DosDiskFull;
  _exit(full && written == 100 ? 0 : 1);
}

// Writes to `handle` made a pipe whose reader has gone; exits 0 if it lives.
void WriteToAGoneReader(int handle) {
  // The read end is closed before the write end is copied onto handle, so the one-byte write meets
  // a pipe with no reader.
  int fds[2];
  if (pipe(fds) != 0) _exit(2);
  close(fds[0]);
  dup2(fds[1], handle);
  int32_t n = 0;
  _exit(DosWrite(handle, "x", 1, n) == DosNotReady ? 0 : 1);
}

}  // namespace

// VIRD_LPT2 points the LPT2: device at the same FIFO. No other end ever opens, so each way in must
// give up with DosNotReady in under six seconds instead of blocking in open.
TEST(DosFiles, PipesWithoutTheirOtherEndAreNotReadyWithinSeconds) {
  TempTree tree;
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  setenv("VIRD_LPT2", (tree.Path() + "/pipe").c_str(), 1);
  struct Case {
    const char* what;
    int (*open)(int& handle);
  } cases[] = {
      {"read", [](int& h) {
         if (int error = DosOpen("PIPE", DosAccess::Read, h)) return error;
         char buf[8];
         int32_t got = 0;
         int error = DosRead(h, buf, sizeof buf, got);
         DosClose(h);
         return error;
       }},
      {"write", [](int& h) { return DosOpen("PIPE", DosAccess::Write, h); }},
      {"create", [](int& h) { return DosCreate("pipe", h); }},
      {"device", [](int& h) { return DosOpenDevice("LPT2:", h); }},
  };
  for (const auto& c : cases) {
    auto start = std::chrono::steady_clock::now();
    int h = -1;
    EXPECT_EQ(c.open(h), DosNotReady) << c.what;
    EXPECT_LT(SecondsSince(start), 6) << c.what;
  }
  unsetenv("VIRD_LPT2");
}

// The other end arrives 500 ms late, inside the wait that the previous test bounds, so
// append-opening and reading must wait for it instead of failing.
TEST(DosFiles, PipesServeTheOtherEndWhenItComesInTime) {
  TempTree tree;
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  std::string printed;
  std::thread reader = OtherEnd("pipe", 500, &printed);
  int h = -1;
  ASSERT_EQ(DosOpenAppend("PIPE", h), DosOk);
  int32_t n = 0;
  EXPECT_EQ(DosWrite(h, "page", 4, n), DosOk);
  EXPECT_EQ(DosClose(h), DosOk);
  reader.join();
  EXPECT_EQ(printed, "page");

  std::thread writer = OtherEnd("pipe", 500, nullptr, "settings");
  ASSERT_EQ(DosOpen("PIPE", DosAccess::Read, h), DosOk);
  char buf[16] = {};
  EXPECT_EQ(DosSeek(h, 0), DosOk);  // where reading stands: no move
  EXPECT_EQ(DosRead(h, buf, sizeof buf, n), DosOk);
  writer.join();
  EXPECT_EQ(std::string(buf, size_t(n)), "settings");
  // Seeking to 8, where reading already stands after "settings", is allowed; only a move backwards
  // fails.
  EXPECT_EQ(DosSeek(h, 8), DosOk);
  EXPECT_NE(DosSeek(h, 0), DosOk);  // a pipe cannot go back
  DosClose(h);
}

TEST(DosFiles, AGoneReaderOrTheSizeLimitFailsTheWriteAndTheProgramGoesOn) {
  // Handle 9 is an ordinary handle: losing the reader there must be reported, not fatal.
  EXPECT_EXIT(WriteToAGoneReader(9), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(WriteBeyondTheSizeLimit(), ::testing::ExitedWithCode(0), "");
}

TEST(DosFiles, StandardOutputEndsLikeCatWhenItsReaderGoes) {
  // Standard output alone dies of SIGPIPE, as the test's name compares with cat.
  EXPECT_EXIT(WriteToAGoneReader(DosStandardOutput), ::testing::KilledBySignal(SIGPIPE), "");
}
