#include <gtest/gtest.h>

#include "file_io.h"
#include "indexer.h"

namespace {

using Entries = std::vector<int32_t>;

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// first, first + step, ... (count values)
Entries Steps(int32_t first, int32_t step, int count) {
  Entries out;
  for (int i = 0; i < count; ++i) out.push_back(first + i * step);
  return out;
}

Entries Join(std::initializer_list<Entries> parts) {
  Entries out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// In the pieces the builder reads.
LineIndex Scan(const std::string& document) {
  LineScan scan;
  for (size_t at = 0; at < document.size(); at += StreamPieceSize) {
    ScanPiece(scan, std::string_view(document).substr(at, StreamPieceSize));
  }
  EndScan(scan);
  return scan.index;
}

}  // namespace

TEST(ScanPiece, IndexesLineEnds) {
  struct Case {
    const char* name;
    std::string document;
    int lineCt;
    int32_t maxLen;
    std::string eol;
    Entries entries;
    int64_t lineCount = -1;  // -1: lineCt, every line indexed
  } cases[] = {
      {"empty", "", 0, 0, "", {1}},
      {"CR LF, last line open", "ab\r\ncd", 2, 2, "\r\n", {-1, 3, 8}},
      {"CR LF, last line closed", "ab\r\ncd\r\n", 2, 2, "\r\n", {-1, 3, 7}},
      {"UTF-8 line counts columns", "café ├──┤ 文字\r\nabcdef\r\n", 2, 14, "\r\n", {-1, 26, 34}},
      {"PC bytes count one each", "caf\x82\xDA\xC4\r\n", 1, 6, "\r\n", {-1, 7}},
      {"LF lines", "one\ntwo\nthree\n", 3, 5, "\n", {0, 4, 8, 14}},
      {"CR lines", "one\rtwo\rthree\r", 3, 5, "\r", {0, 4, 8, 14}},
      {"Ctrl-Z after CR LF", "ab\r\ncd\r\n\x1a", 2, 2, "\r\n", {-1, 3, 7}},
      {"lone LF inside CR LF text", "ab\r\nc\nd\r\n", 2, 3, "\r\n", {-1, 3, 8}},
      {"lone CR inside CR LF text", "ab\r\nc\rd\r\n", 3, 2, "\r\n", {-1, 3, 6, 8}},
      {"LF first, CR later", "ab\ncd\ref\n", 2, 5, "\r", {0, 6, 10}},
      // What follows the last line end: 3 bytes after CR or LF, 2 after
      // CR LF make a line, which does not count towards the longest.
      {"3 after LF", "ab\ncdefgh", 2, 2, "\n", {0, 3, 10}},
      {"2 after LF", "ab\ncd", 1, 2, "\n", {0, 3}},
      {"3 after CR", "ab\rcde", 2, 2, "\r", {0, 3, 7}},
      {"2 after CR", "ab\rcd", 1, 2, "\r", {0, 3}},
      {"1 after CR LF", "ab\r\nc", 1, 2, "\r\n", {-1, 3}},
      {"no line end, 3 bytes", "abc", 1, 0, "\r", {0, 4}},
      {"no line end, 2 bytes", "ab", 0, 0, "\r", {0}},
      {"line across the piece boundary", Repeat("a\n", 2995) + Repeat("b", 20) + "\nc\n", 2997, 20, "\n",
       Join({{0}, Steps(2, 2, 2995), {6011, 6013}})},
      {"long first line, CR LF", Repeat("a", 7000) + "\r\nbcd", 2, 7000, "\r\n", {-1, 7001, 7007}},
      {"long first line, LF", Repeat("a", 6500) + "\nbcd", 2, 6500, "\n", {0, 6501, 6505}},
      {"sequence kept once a line is counted", Repeat("a\n", 3000) + "b\r\n", 3001, 2, "\n",
       Join({{0}, Steps(2, 2, 3000), {6003}})},
      {"long document ending with a line end", Repeat("abcdefghi\r\n", 600), 600, 9, "\r\n",
       Join({{-1}, Steps(10, 11, 600)})},
      {"16000th line from the open last line", Repeat("x\n", 15999) + "tail", 16000, 1, "\n",
       Join({{0}, Steps(2, 2, 15999), {32003}})},
      // Past the index's 16000 lines every line is counted, and the longest
      // is the whole document's.
      {"more than 16000 lines", Repeat("x\n", 16000) + "tail", 16000, 1, "\n",
       Join({{0}, Steps(2, 2, 16000)}), 16001},
      {"16000 lines, two bytes after them", Repeat("x\n", 16000) + "\x1a\x1a", 16000, 1, "\n",
       Join({{0}, Steps(2, 2, 16000)})},
      {"the longest line past the index", Repeat("x\r\n", 19000) + Repeat("y", 70) + "\r\nz\r\n", 16000, 70, "\r\n",
       Join({{-1}, Steps(2, 3, 16000)}), 19002},
      // A line across a large piece's edge is counted in columns as a whole.
      {"UTF-8 line across a large piece", Repeat("a\n", (StreamPieceSize - 30) / 2) + Repeat("\xc3\xa9", 40) + "\n",
       16000, 40, "\n", Join({{0}, Steps(2, 2, 16000)}), (StreamPieceSize - 30) / 2 + 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LineIndex index = Scan(c.document);
    EXPECT_EQ(index.header.LineCt, c.lineCt);
    EXPECT_EQ(index.header.MaxLen, c.maxLen);
    EXPECT_EQ(index.header.EOL, c.eol);
    EXPECT_EQ(index.entries, c.entries);
    EXPECT_EQ(index.lineCount, c.lineCount < 0 ? c.lineCt : c.lineCount);
  }
}

TEST(ScanPiece, GivesTheHeaderAndIndexTheViewerReads) {
  using namespace std::string_literals;
  struct Case {
    const char* name;
    std::string document;
    std::string head;  // the whole output, or its start for a long index
    size_t size;
  } cases[] = {
      // The header, the document's length (its top bit: a record follows), the index.
      {"empty", "", "\x14\0\0\0" "\0\0" "\0\0\0\0" "  " "\0\0\0\x80" "\x01\0\0\0"s, 20},
      {"CR LF", "ab\r\ncd",
       "\x1C\0\0\0" "\x02\0" "\x02\0\0\0" "\r\n" "\x06\0\0\x80" "\xFF\xFF\xFF\xFF" "\x03\0\0\0" "\x08\0\0\0"s, 28},
      {"LF", "ab\nc\n", "\x1C\0\0\0" "\x02\0" "\x02\0\0\0" "\n " "\x05\0\0\x80" "\0\0\0\0" "\x03\0\0\0" "\x05\0\0\0"s, 28},
      // 16000 lines: AddSize needs more than 16 bits; the length counts
      // the lines past the index too.
      {"16000 lines", Repeat("x\n", 16000) + "y\n", "\x14\xFA\0\0" "\x80\x3E" "\x01\0\0\0" "\n " "\x02\x7D\0\x80" "\0\0\0\0"s,
       16 + 4 * 16001},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LineIndex index = Scan(c.document);
    std::string out = EncodeHeader(index.header) + EncodeLineIndex(index.entries);
    EXPECT_EQ(out.size(), c.size);
    EXPECT_EQ(out.substr(0, c.head.size()), c.head);
  }
}
