#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>

#include "dos_helpers.h"
#include "platform/dos_files.h"
#include "support/temp_tree.h"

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
