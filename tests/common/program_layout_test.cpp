/*
 * Tests the layout of a document attached to a program: after the program image come chained
 * blocks (the emblem, a logo, then a header with its line index) and then the text. Files are
 * built from Image, EmblemStandIn and the encoders. ReadDocumentLayout reads them back through
 * DosOpen handles and tells a whole, absent, damaged or unreadable document apart by its
 * DocumentState and message. The file also tests image length, block chains, markers and emblems
 * through the forms that report a reason.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "LoadEmblem.h"
#include "file_io.h"
#include "platform/dos_files.h"
#include "program_layout.h"
#include "support/temp_tree.h"

namespace {

using namespace std::string_literals;

struct Opened {
  int handle = -1;
  explicit Opened(const std::string& name) { DosOpen(name, DosAccess::Read, handle); }
  ~Opened() {
    if (handle >= 0) DosClose(handle);
  }
};

// Gives one little-endian 32-bit value as four bytes, for building chains and patching fields.
std::string Le32(int32_t v) {
  std::string s;
  AppendLE32(s, v);
  return s;
}

std::string DosHeader(int lastPage, int pages) {
  std::string h = "MZ";
  AppendLE16(h, int16_t(lastPage));
  AppendLE16(h, int16_t(pages));
  return h;
}

// A 16-byte image by the DOS rule, then an emblem block of 8 bytes.
const std::string Image = DosHeader(16, 1) + std::string(10, 'i');
const std::string EmblemStandIn = EncodeBlock("emb!");

// Two glyphs, each a code and 16 row bytes, with a four-byte display string.
const Emblem Eye = {{{0xDD, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
                     {0xE0, {0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0}}},
                    "- \xDD\xE0"};

}  // namespace

TEST(ProgramLayout, EncodesTheHeaderAndIndexByteForByte) {
  // The leading 32-bit field counts the whole encoding. For CR LF that is 4 + 2 + 4 + 2 + 4 field
  // bytes plus 3 × 4 index bytes, 28. The no-length case drops the length field, and its 20 bytes
  // match one line only without it, since with the field one line would take 24. In every case the
  // first entry is one minus the EOL's length, and a one-byte EOL is padded with a space.
  struct Case {
    const char* name;
    int lineCt;
    int32_t maxLen;
    const char* eol;
    int64_t textLength;
    std::vector<int32_t> entries;
    std::string bytes;
  } cases[] = {
      {"empty", 0, 0, "", 0, {1}, "\x14\0\0\0" "\0\0" "\0\0\0\0" "  " "\0\0\0\0" "\x01\0\0\0"s},
      {"CR LF", 2, 2, "\r\n", 6, {-1, 3, 8},
       "\x1C\0\0\0" "\x02\0" "\x02\0\0\0" "\r\n" "\x06\0\0\0" "\xFF\xFF\xFF\xFF" "\x03\0\0\0" "\x08\0\0\0"s},
      {"LF", 2, 2, "\n", 5, {0, 3, 5},
       "\x1C\0\0\0" "\x02\0" "\x02\0\0\0" "\n " "\x05\0\0\0" "\0\0\0\0" "\x03\0\0\0" "\x05\0\0\0"s},
      // As built before the length was kept: the index follows the header.
      {"no length", 1, 70000, "\r", -1, {0, 70000},
       "\x14\0\0\0" "\x01\0" "\x70\x11\x01\0" "\r " "\0\0\0\0" "\x70\x11\x01\0"s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DocumentHeader header{c.lineCt, c.maxLen, c.eol, c.textLength};
    std::string encoded = EncodeHeader(header) + EncodeLineIndex(c.entries);
    EXPECT_EQ(encoded, c.bytes);
    DocumentHeader back;
    std::string why;
    // DecodeHeader gets the length field's four bytes even in the no-length case, where they are
    // the first index entry, and must still return textLength -1.
    ASSERT_TRUE(DecodeHeader(encoded.substr(0, HeaderSize + TextLengthSize), back, why)) << why;
    EXPECT_EQ(back.LineCt, header.LineCt);
    EXPECT_EQ(back.MaxLen, header.MaxLen);
    EXPECT_EQ(back.EOL, header.EOL);
    EXPECT_EQ(back.textLength, header.textLength);
    // A document near 2 GiB, after the viewer's image, lies past 32-bit file positions.
    const int64_t base = int64_t(1) << 31;
    std::vector<int64_t> lineEnd;
    // AddSize(back) equals the whole encoding's size, so this takes the last four bytes per entry,
    // which is the index in both layouts.
    std::string index = encoded.substr(size_t(AddSize(back)) - 4 * c.entries.size());
    ASSERT_TRUE(DecodeLineIndex(index, back, base, lineEnd, why)) << why;
    for (size_t k = 0; k < c.entries.size(); ++k) EXPECT_EQ(lineEnd[k], c.entries[k] + base) << k;
  }
  // 16000 lines: AddSize needs more than 16 bits.
  EXPECT_EQ(EncodeHeader({MaxIndexedLines, 1, "\n"}).substr(0, 6), "\x10\xFA\0\0" "\x80\x3E"s);
}

TEST(ProgramLayout, ReadsBackWhatTheBuilderWrites) {
  TempTree tree;
  const std::string document = "ab\r\ncd\r\n";
  // The s suffix keeps the logo's leading zero byte in the string.
  struct Case {
    const char* name;
    std::string logo;
    int64_t textLength;
  } cases[] = {{"no logo", "", 8}, {"a logo", "\0\x1Fhello"s, 8}, {"built before the length was kept", "", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // In the 8-byte document, entries 3 and 7 are the offsets of each line's final EOL byte and -1
    // is the one before the text. lineEnd is those offsets plus textBase.
    std::string blocks = EncodeDocumentBlocks(c.logo, {2, 2, "\r\n", c.textLength}, {-1, 3, 7});
    tree.AddFile("doc.exe", Image + EmblemStandIn + blocks + document);
    Opened f("DOC.EXE");
    DocumentLayout layout;
    std::string why;
    ASSERT_EQ(ReadDocumentLayout(f.handle, layout, why), DocumentState::Whole) << why;
    int64_t textBase = int64_t(Image.size() + EmblemStandIn.size() + blocks.size());
    EXPECT_EQ(layout.logo, c.logo);
    EXPECT_EQ(layout.header.LineCt, 2);
    EXPECT_EQ(layout.header.EOL, "\r\n");
    EXPECT_EQ(layout.header.textLength, c.textLength);
    EXPECT_EQ(layout.textBase, textBase);
    // textLength is taken from the file even when the header carries -1.
    EXPECT_EQ(layout.textLength, int64_t(document.size()));
    EXPECT_EQ(layout.lineEnd, (std::vector<int64_t>{textBase - 1, textBase + 3, textBase + 7}));
  }
  // Without a logo the logo block is exactly its length, 4.
  EXPECT_EQ(EncodeBlock(""), "\x04\0\0\0"s);
}

// The file's length beside the one its blocks give, exact once the header
// is read, else the least they call for (or nothing when a field is wrong).
TEST(ProgramLayout, TellsDamagedDocumentsWithTheirSizes) {
  TempTree tree;
  const std::string text = "ab\r\ncd\r\n", index = EncodeLineIndex({-1, 3, 7});
  const std::string start = Image + EmblemStandIn + EncodeBlock("");
  const std::string good = start + EncodeHeader({2, 2, "\r\n", 8}) + index + text;         // 64 bytes
  const std::string unrecorded = start + EncodeHeader({2, 2, "\r\n"}) + index + text;     // 60 bytes
  // Image is 16 bytes and EmblemStandIn 8, so emblem is offset 16, logo 24 and head 28. The header
  // with its length runs to 44, the index to 56 and the text to 64.
  const size_t emblem = Image.size(), logo = emblem + EmblemStandIn.size(), head = logo + 4;
  // Copies good and overwrites bytes.size() bytes at an offset, so each case damages one field.
  auto patched = [&](size_t at, const std::string& bytes) { return std::string(good).replace(at, bytes.size(), bytes); };
  const std::string damaged = "this document is damaged: ";
  // From head, the line count is at +4, the longest line at +6, the EOL at +10, the length at +12
  // and the entries from +16. 1,073,741,840 is 16 + 2^30, 1,048,600 is 24 + 2^20, and 76 is 56 +
  // 20 for a recorded length of 20. Without a length, the end is 52 + 7 + 2 = 61.
  struct Case {
    const char* name;
    std::string file;
    DocumentState state;
    std::string why;
  } cases[] = {
      {"nothing after the emblem", Image + EmblemStandIn, DocumentState::Absent, "no document is attached to it"},
      {"no blocks at all", Image, DocumentState::Damaged, "the emblem block is cut short, 16 of at least 20"},
      {"emblem runs off", patched(emblem, Le32(1 << 30)), DocumentState::Damaged,
       "the emblem block runs past the end of the file, 64 of at least 1,073,741,840"},
      {"emblem goes back", patched(emblem, Le32(-8)), DocumentState::Damaged,
       "the emblem block runs past the end of the file, 64"},
      {"logo runs off", patched(logo, Le32(1 << 20)), DocumentState::Damaged,
       "its file ends inside its logo block, 64 of at least 1,048,600"},
      {"cut in the header", good.substr(0, head + 5), DocumentState::Damaged,
       "its file ends inside its document header, 33 of at least 44"},
      {"too many lines", patched(head + 4, "\x81\x3E"), DocumentState::Damaged, "its line count 16001 is out of range, 64"},
      {"negative lines", patched(head + 4, "\xFF\xFF"), DocumentState::Damaged, "its line count -1 is out of range, 64"},
      {"negative longest line", patched(head + 6, Le32(-7)), DocumentState::Damaged,
       "its longest line has a negative length, 64"},
      {"cut in the index", good.substr(0, head + 22), DocumentState::Damaged, "its file ends inside its line index, 50 of 64"},
      {"cut in the text", good.substr(0, 60), DocumentState::Damaged, "its file ends inside its text, 60 of 64"},
      {"bytes added", good + "\x1a", DocumentState::Damaged, "its file is longer than its blocks say, 65 of 64"},
      {"line count against AddSize", patched(head + 4, "\x01\0"s), DocumentState::Damaged,
       "its header and its line index disagree, 64"},
      {"EOL against the first entry", patched(head + 10, "\n "), DocumentState::Damaged,
       "its header and its line index disagree, 64 of 64"},
      {"length against the last entry", patched(head + 12, Le32(20)), DocumentState::Damaged,
       "its header and its line index disagree, 64 of 76"},
      {"index goes back", patched(head + 16 + 8, Le32(2)), DocumentState::Damaged, "its line index is out of order, 64 of 64"},
      {"index stands still", patched(head + 16 + 4, Le32(7)), DocumentState::Damaged, "its line index is out of order, 64 of 64"},
      {"index before the text", patched(head + 16 + 4, Le32(0)), DocumentState::Damaged,
       "its line index is out of order, 64 of 64"},
      {"index past the text", patched(head + 16 + 8, Le32(400)), DocumentState::Damaged,
       "its header and its line index disagree, 64 of 64"},
      // Without the length, the last entry bounds the text: two bytes at most after its line end.
      {"unrecorded, whole with a Ctrl-Z", unrecorded + "\x1a", DocumentState::Whole, ""},
      {"unrecorded, cut in the text", unrecorded.substr(0, 55), DocumentState::Damaged,
       "its file ends inside its text, 55 of at least 57"},
      {"unrecorded, bytes added", unrecorded + "xyz", DocumentState::Damaged,
       "its file is longer than its blocks say, 63 of 61"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tree.AddFile("bad.exe", c.file);
    Opened f("BAD.EXE");
    DocumentLayout layout;
    std::string why;
    EXPECT_EQ(ReadDocumentLayout(f.handle, layout, why), c.state);
    // A damaged document's reason gets the damaged prefix and a " bytes present" suffix, so each
    // message ends with the file size and, where known, the size the blocks call for. Other states
    // give their message bare, empty for a whole document.
    EXPECT_EQ(why, c.state == DocumentState::Damaged ? damaged + c.why + " bytes present" : c.why);
  }
}

TEST(ProgramLayout, AReadErrorIsReportedNotTakenForTheEnd) {
  TempTree tree;
  tree.AddFile("doc.exe", Image + EmblemStandIn + EncodeDocumentBlocks("", {0, 0, "", 0}, {1}));
  Opened f("DOC.EXE");
  // Each of the first four reads in turn fails with DosNotReady. Every one must give Unreadable
  // with the device's reason, not a short or damaged document.
  for (int nth = 1; nth <= 4; ++nth) {
    SCOPED_TRACE(nth);
    InjectReadFault(nth, DosNotReady);
    DocumentLayout layout;
    std::string why;
    EXPECT_EQ(ReadDocumentLayout(f.handle, layout, why), DocumentState::Unreadable);
    EXPECT_EQ(why, "it cannot be read: device not ready");
  }
  InjectReadFault(0, DosOk);
}

TEST(ProgramLayout, MarkerFields) {
  // Name fields hold eight characters and date fields fourteen between the angle brackets, padded
  // with spaces or cut. InitialMarker is built at compile time as a zero-terminated array whose
  // title content is a 44-character counting ruler.
  EXPECT_EQ(MarkerPattern(TitleMarkerField), "<1>=<<..");
  EXPECT_EQ(FilledMarker(NameMarkerField, "NOTES"), "<0>=<<NOTES   >>");
  EXPECT_EQ(FilledMarker(NameMarkerField, "LONGERNAME"), "<0>=<<LONGERNA>>");
  EXPECT_EQ(FilledMarker(DateMarkerField, ""), "<2>=<<" + std::string(14, ' ') + ">>");
  constexpr auto initial = InitialMarker<TitleMarkerField>();
  EXPECT_EQ(std::string(initial.data()), "<1>=<<123456789_123456789_123456789_123456789_1234>>");
  EXPECT_EQ(MarkerContent(NameMarkerField, "<0>=<<  VIRD  >>"), "  VIRD  ");
}

TEST(ProgramLayout, EmblemsRoundTripAndMalformedOnesAreRefused) {
  std::string payload = EncodeEmblem(Eye);
  EXPECT_EQ(payload.size(), 2 + 2 * 17 + 4u);
  Emblem back;
  ASSERT_TRUE(DecodeEmblem(payload, back));
  ASSERT_EQ(back.glyphs.size(), 2u);
  EXPECT_EQ(back.glyphs[1].code, 0xE0);
  EXPECT_EQ(back.glyphs[0].rows[15], 16);
  EXPECT_EQ(back.display, Eye.display);
  struct Case {
    const char* name;
    std::string payload;
  } bad[] = {
      {"six glyphs", "\0\x06"s + std::string(6 * 17, 'g')},
      {"string cut short", payload.substr(0, payload.size() - 1)},
      {"glyph cut short", "\x00\x01"s + std::string(16, 'g')},
      {"no counts", "\x00"s},
  };
  for (const auto& c : bad) {
    Emblem e;
    EXPECT_FALSE(DecodeEmblem(c.payload, e)) << c.name;
  }
}

TEST(ProgramImageLength, FollowsTheDosPageCounts) {
  TempTree tree;
  // The length is stored even when refused: 2048 for four pages on a 1536-byte file and -507 for
  // zero pages. The reason tells a negative length from one past the end.
  struct Case {
    int lastPage, pages, fileSize;
    bool ok;
    int64_t length;
  } cases[] = {
      {0, 3, 1536, true, 1536},   // a full last page
      {100, 3, 2000, true, 1124},
      {0, 4, 1536, false, 2048},  // claims more than the file holds
      {5, 0, 600, false, -507},   // a negative image
  };
  for (auto c : cases) {
    tree.AddFile("prog.exe", DosHeader(c.lastPage, c.pages) + std::string(size_t(c.fileSize - 6), 'x'));
    Opened f("PROG.EXE");
    int64_t length = -1;
    std::string why;
    EXPECT_EQ(ProgramImageLength(f.handle, length, why), c.ok) << c.lastPage << "/" << c.pages;
    EXPECT_EQ(length, c.length);
    if (!c.ok) {
      EXPECT_EQ(why, c.length < 0 ? "its program header is damaged" : "its file ends inside its program image");
    }
  }
}

TEST(ProgramImageLength, EndsWhereTheElfHeadersSay) {
  std::string image = VIRD_IMAGE_DIR "/vird_image", packaged = VIRD_BIN_DIR "/vird";
  int64_t length = 0;
  std::string why;
  {
    Opened f("C:" + image);
    ASSERT_TRUE(ProgramImageLength(f.handle, length, why));
    EXPECT_EQ(length, int64_t(std::filesystem::file_size(image)));
  }
  Opened f("C:" + packaged);
  ASSERT_TRUE(ProgramImageLength(f.handle, length, why));
  EXPECT_EQ(length, int64_t(std::filesystem::file_size(image)));
  int64_t block = 0;
  ASSERT_TRUE(BlockOffset(f.handle, EmblemBlock, block, why));
  EXPECT_EQ(block, length);
  EXPECT_FALSE(BlockOffset(f.handle, LogoBlock, block, why));  // the emblem is the last block

  TempTree tree;
  std::string bytes(4096, '\0');
  Opened whole("C:" + image);
  int32_t got = 0;
  // ReadAt returns a status and sets got to the bytes read, so the cut copy holds exactly what was
  // read.
  ASSERT_EQ(ReadAt(whole.handle, 0, bytes.data(), 4096, got), DosOk);
  tree.AddFile("cut", bytes.substr(0, size_t(got)));
  Opened cut("CUT");
  EXPECT_FALSE(ProgramImageLength(cut.handle, length, why));
}

TEST(BlockOffset, RefusesChainsThatRunOffOrBackwards) {
  TempTree tree;
  struct Case {
    int32_t firstLength;
    bool ok;
  } cases[] = {{8, true}, {4, true}, {3, false}, {-8, false}, {1000, false}};
  for (auto c : cases) {
    // A 16-byte image, a first block of firstLength, four filler bytes, then a final length of 4.
    tree.AddFile("chain", Image + Le32(c.firstLength) + std::string(4, 'p') + Le32(4));
    Opened f("CHAIN");
    int64_t offset = 0;
    std::string why;
    EXPECT_EQ(BlockOffset(f.handle, 2, offset, why), c.ok) << c.firstLength;
    if (c.ok) {
      EXPECT_EQ(offset, 16 + c.firstLength);
    }
  }
}

TEST(ReadEmblem, FindsTheShippedEmblem) {
  Emblem emblem;
  ASSERT_TRUE(ReadEmblem("C:" VIRD_BIN_DIR "/vird", EmblemBlock, emblem));
  ASSERT_EQ(emblem.glyphs.size(), 3u);
  EXPECT_EQ(emblem.glyphs[0].code, 0xDD);
  EXPECT_EQ(emblem.glyphs[1].code, 0xDE);
  EXPECT_EQ(emblem.glyphs[2].code, 0xE0);
  EXPECT_EQ(emblem.display.size(), 5u);
  EXPECT_EQ(emblem.display.substr(2), "\xDD\xDE\xE0");
  EXPECT_FALSE(ReadEmblem("C:" VIRD_IMAGE_DIR "/vird_image", EmblemBlock, emblem));  // no block
  TempTree tree;
  // A file made of Image and one block encoded from Eye must read back Eye's display, so
  // ReadEmblem agrees with EncodeEmblem and EncodeBlock.
  tree.AddFile("prog", Image + EncodeBlock(EncodeEmblem(Eye)));
  ASSERT_TRUE(ReadEmblem("PROG", EmblemBlock, emblem));
  EXPECT_EQ(emblem.display, Eye.display);
}
