/*
 * Tests the reads that find where a DOS or ELF program image ends and where the blocks chained
 * after it begin. Cases run against small files built with TempTree and against the built vird
 * program and its bare image. Each file is opened through DosOpen with an Opened that lives for
 * one case, so its handle is closed before the next case starts.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dos_files.h"
#include "LoadEmblem.h"
#include "program_file.h"
#include "support/temp_tree.h"

namespace {

// Holds a DosOpen handle for one scope; handle stays -1 when the open fails, and only a
// non-negative handle is closed.
struct Opened {
  int handle = -1;
  explicit Opened(const std::string& name) { DosOpen(name, DosAccess::Read, handle); }
  ~Opened() {
    if (handle >= 0) DosClose(handle);
  }
};

// Builds the first six bytes of a DOS header: the MZ signature, then the byte count of the last
// 512-byte page and the page count, each as a 16-bit little-endian value.
std::string DosHeader(int lastPage, int pages) {
  std::string h = "MZ";
  AppendLE16(h, int16_t(lastPage));
  AppendLE16(h, int16_t(pages));
  return h;
}

}  // namespace

TEST(ProgramImageLength, FollowsTheDosPageCounts) {
  TempTree tree;
  // The image length is (pages - 1) × 512 plus lastPage, with 0 standing for a full last page.
  // {100, 3} gives 1024 + 100 = 1124 and {0, 3} gives 1536. {0, 4} gives 2048, past a 1536-byte
  // file, and {5, 0} gives -507.
  struct Case {
    int lastPage, pages, fileSize;
    bool ok;
    int64_t length;
  } cases[] = {
      {0, 3, 1536, true, 1536},   // a full last page
      {100, 3, 2000, true, 1124},
      {0, 4, 1536, false, 0},     // claims more than the file holds
      {5, 0, 600, false, 0},      // a negative image
  };
  for (auto c : cases) {
    // Six header bytes plus padding make the file exactly fileSize bytes.
    tree.AddFile("prog.exe", DosHeader(c.lastPage, c.pages) + std::string(size_t(c.fileSize - 6), 'x'));
    Opened f("PROG.EXE");
    int64_t length = -1;
    EXPECT_EQ(ProgramImageLength(f.handle, length), c.ok) << c.lastPage << "/" << c.pages;
    if (c.ok) {
      EXPECT_EQ(length, c.length);
    }
  }
}

// The bare image's ELF headers cover its whole file. The packaged program is that image followed
// by the emblem block, so block 1 starts exactly at the image length.
TEST(ProgramImageLength, EndsWhereTheElfHeadersSay) {
  std::string image = VIRD_IMAGE_DIR "/vird_image", packaged = VIRD_BIN_DIR "/vird";
  int64_t length = 0;
  {
    Opened f("C:" + image);
    ASSERT_TRUE(ProgramImageLength(f.handle, length));
    EXPECT_EQ(length, int64_t(std::filesystem::file_size(image)));
  }
  Opened f("C:" + packaged);
  ASSERT_TRUE(ProgramImageLength(f.handle, length));
  EXPECT_EQ(length, int64_t(std::filesystem::file_size(image)));
  int64_t block = 0;
  ASSERT_TRUE(BlockOffset(f.handle, 1, block));
  EXPECT_EQ(block, length);
  EXPECT_FALSE(BlockOffset(f.handle, 2, block));  // the emblem is the last block

  TempTree tree;
  std::string bytes(4096, '\0');
  Opened whole("C:" + image);
  // A copy holding at most the image's first 4096 bytes must be refused.
  bytes.resize(size_t(ReadAt(whole.handle, 0, bytes.data(), 4096)));
  tree.AddFile("cut", bytes);
  Opened cut("CUT");
  EXPECT_FALSE(ProgramImageLength(cut.handle, length));
}

TEST(BlockOffset, RefusesChainsThatRunOffOrBackwards) {
  TempTree tree;
  // Each block starts with a 32-bit length that counts its own four bytes, so block 2 sits at 16 +
  // firstLength. 8 lands on the final length field and 4 is an empty first block. 3 is shorter
  // than the field itself, -8 points back into the image, and 1000 runs past the 28-byte file.
  std::string header = DosHeader(16, 1);  // a 16-byte image
  std::string image = header + std::string(10, 'i');
  struct Case {
    int32_t firstLength;
    bool ok;
  } cases[] = {{8, true}, {4, true}, {3, false}, {-8, false}, {1000, false}};
  for (auto c : cases) {
    std::string file = image;
    AppendLE32(file, c.firstLength);
    file += std::string(4, 'p');
    AppendLE32(file, 4);
    tree.AddFile("chain", file);
    Opened f("CHAIN");
    int64_t offset = 0;
    EXPECT_EQ(BlockOffset(f.handle, 2, offset), c.ok) << c.firstLength;
    if (c.ok) {
      EXPECT_EQ(offset, 16 + c.firstLength);
    }
  }
}

TEST(ReadEmblem, FindsTheShippedEmblem) {
  std::vector<EmblemGlyph> glyphs;
  std::string display;
  ASSERT_TRUE(ReadEmblem("C:" VIRD_BIN_DIR "/vird", 1, glyphs, display));
  ASSERT_EQ(glyphs.size(), 3u);
  EXPECT_EQ(glyphs[0].code, 0xDD);
  EXPECT_EQ(glyphs[1].code, 0xDE);
  EXPECT_EQ(glyphs[2].code, 0xE0);
  EXPECT_EQ(display.size(), 5u);
  EXPECT_EQ(display.substr(2), "\xDD\xDE\xE0");
  glyphs.clear();
  EXPECT_FALSE(ReadEmblem("C:" VIRD_IMAGE_DIR "/vird_image", 1, glyphs, display));  // no block
}

TEST(ReadEmblem, RefusesMalformedBlocks) {
  TempTree tree;
  std::string image = DosHeader(16, 1) + std::string(10, 'i');
  struct Case {
    int glyphs, stringLength, blockLength;
  } cases[] = {{6, 0, 6 + 6 * 17}, {1, 5, 6 + 17}, {1, 0, 5}};
  for (auto c : cases) {
    std::string block;
    AppendLE32(block, c.blockLength);
    block += char(c.stringLength);
    block += char(c.glyphs);
    tree.AddFile("prog", image + block + std::string(size_t(c.blockLength > 6 ? c.blockLength - 6 : 0), 'g'));
    std::vector<EmblemGlyph> glyphs;
    std::string display;
    EXPECT_FALSE(ReadEmblem("PROG", 1, glyphs, display)) << c.glyphs;
  }
}
