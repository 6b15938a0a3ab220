// The layout of the programs' files, for every writer and reader of it: a
// program file is its executable image followed by a chain of appended
// blocks, each a 32-bit length (counting its own 4 bytes) and a payload.
// A self-viewing document is the viewer's image with its three marker
// fields filled in, the emblem block, the logo block, the document header,
// the line index and the document's bytes. Integers are little-endian.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sha256.h"

// The design's piece of a file: a page's window is read in one, and the
// builder decides a document's line ends piece by piece of this size.
// Files read from end to end go in larger ones (StreamPieceSize).
constexpr int32_t PieceSize = 6000;

int32_t ReadLE32(const uint8_t* bytes);
int16_t ReadLE16(const uint8_t* bytes);
void AppendLE32(std::string& out, int32_t value);
void AppendLE16(std::string& out, int16_t value);

// ---- The image and its chain of blocks

enum BlockNumber { EmblemBlock = 1, LogoBlock = 2 };
constexpr int32_t BlockLengthSize = 4;

// Where the image ends by the file's own header: for ELF the furthest of
// the program header table, the section header table and every segment;
// for anything else the DOS rule of the MZ header's page counts. False,
// with a one-line reason, when the header is damaged, claims more than the
// file holds (length is then where the image would end), or cannot be read.
bool ProgramImageLength(int handle, int64_t& length, std::string& why);
// The offset of appended block `block`, walking the lengths from the image
// end. False when a length is below 4 or runs past the end.
bool BlockOffset(int handle, int block, int64_t& offset, std::string& why);
std::string EncodeBlock(const std::string& payload);
// The payload of the block at offset.
bool ReadBlock(int handle, int64_t offset, std::string& payload, std::string& why);

// ---- Marker fields: "<n>=<<", content, ">>", literal in the viewer's image
//
// The builder takes the first "<n>=<<" it finds in the viewer for the
// marker, so the viewer must hold that prefix nowhere else: a field keeps
// only its number, and the prefix is put together where it is needed.

struct MarkerField {
  char number;          // '0' name, '1' title, '2' date
  size_t width;         // of the content
  const char* initial;  // the content in the viewer as built
};
constexpr size_t MarkerPrefixLength = 6;
constexpr MarkerField NameMarkerField{'0', 8, "  VIRD  "};
constexpr MarkerField TitleMarkerField{'1', 44, "123456789_123456789_123456789_123456789_1234"};
constexpr MarkerField DateMarkerField{'2', 14, "123456789_1234"};

constexpr size_t MarkerLength(const MarkerField& f) { return MarkerPrefixLength + f.width + 2; }

// The marker as the viewer is built with it, with a closing zero.
template <const MarkerField& F>
constexpr std::array<char, MarkerLength(F) + 1> InitialMarker() {
  std::array<char, MarkerLength(F) + 1> out{'<', F.number, '>', '=', '<', '<'};
  size_t at = MarkerPrefixLength;
  for (const char* part : {F.initial, ">>"}) {
    for (const char* c = part; *c; ++c) out.at(at++) = *c;  // a content wider than its field cannot compile
  }
  if (at != MarkerLength(F)) throw "marker content narrower than its field";
  return out;
}

// The builder's search pattern: the prefix and "..". The viewer must not
// call this or the next: see marker_patch.cpp.
std::string MarkerPattern(const MarkerField& f);
// The whole marker with content blank-padded or cut to the width.
std::string FilledMarker(const MarkerField& f, const std::string& content);
// The content of the first whole marker of field f in a program image, as
// the builder left it; false when the image holds none.
bool FindMarkerContent(const std::string& image, const MarkerField& f, std::string& content);
// The content of a marker in memory, as the builder left it.
std::string MarkerContent(const MarkerField& f, const char* marker);

// ---- The document header and the line index

constexpr int32_t HeaderSize = 12;
// The document's length follows the header in 4 bytes. Documents built
// before it was kept go straight on to the index; their AddSize tells them
// apart.
constexpr int32_t TextLengthSize = 4;
constexpr int MaxIndexedLines = 16000;
// Index entries are 32-bit document positions, the last up to two bytes
// past the end: the longest document whose every position fits.
constexpr int64_t MaxDocumentLength = INT32_MAX - 2;

// Whether the bytes after the last line end (at document position lastEnd)
// make a last line: one or two (a Ctrl-Z, say) make none. Its entry is then
// where a line end after the document would stand.
constexpr bool EndsInALine(int64_t length, int64_t lastEnd) { return length - 2 > lastEnd; }

// The line end a piece of PieceSize bytes decides: LF alone, CR LF when the
// first CR is followed by the first LF, else CR. Until a piece holds its
// own line end, each piece from the document's start decides afresh.
std::string LineEndOf(std::string_view piece);

struct DocumentHeader {
  int LineCt = 0;
  int32_t MaxLen = 0;
  std::string EOL;          // CR, LF, CR LF, or empty when none was determined
  int64_t textLength = -1;  // the document's bytes; -1 in a document built before it was kept
  bool recorded = false;    // an integrity record follows the text (the length field's top bit)
};

// AddSize: bytes from the header's first byte to the document's first.
int32_t AddSize(const DocumentHeader& header);
// The header, then the document's length when it is known.
std::string EncodeHeader(const DocumentHeader& header);
// From the HeaderSize + TextLengthSize bytes at the header (in an older
// document the last four are the index's first entry). False, with the
// reason, for a field out of range or an AddSize that fits no index of
// LineCt entries.
bool DecodeHeader(const std::string& bytes, DocumentHeader& header, std::string& why);

// entries[0] = 1 - EOL length, then for each line the document position
// (from 1) of the first byte of its line end.
std::string EncodeLineIndex(const std::vector<int32_t>& entries);
// The entries made absolute file positions (+ textBase). False when the
// first does not fit the header's EOL or the others do not rise strictly
// from position 1.
bool DecodeLineIndex(const std::string& bytes, const DocumentHeader& header, int64_t textBase,
                     std::vector<int64_t>& lineEnd, std::string& why);

// ---- The integrity record
//
// Documents that keep their text's length end in a record after the text:
// a tag, the viewer's version and the SHA-256 digest of every byte before
// the digest. Readers that go by the line index never reach it.

constexpr std::string_view IntegrityTag{"VIRDSUM1"};
constexpr int32_t VersionFieldSize = 16;
constexpr int32_t IntegrityRecordSize = int32_t(IntegrityTag.size()) + VersionFieldSize + 32;
// The record up to its digest, which the builder then hashes with the rest.
std::string EncodeIntegrityHead(const std::string& version);

struct IntegrityRecord {
  int64_t offset = -1;  // of the record in the file; -1 for a document without one
  std::string version;  // of the viewer it was built with
  Sha256Digest digest{};
};

// Everything the builder appends after the carried viewer and its emblem:
// the logo block, the header and the index.
std::string EncodeDocumentBlocks(const std::string& logo, const DocumentHeader& header,
                                 const std::vector<int32_t>& entries);

// What a self-viewing program carries, as the viewer reads it.
struct DocumentLayout {
  std::string logo;  // the logo block's payload; empty without a logo
  DocumentHeader header;
  int64_t textBase = 0;          // file offset of the document's first byte
  int64_t textLength = 0;        // the document's bytes, to the end of the file
  std::vector<int64_t> lineEnd;  // header.LineCt + 1 absolute entries
  IntegrityRecord integrity;
};
enum class DocumentState {
  Whole,
  Unreadable,  // a read failed
  Absent,      // nothing after the emblem: the bare viewer
  Damaged,     // the file is shorter or longer than its blocks say, or they contradict each other
};
// Reads the blocks and checks them against each other and against the
// file's length, without reading the document. Anything but Whole comes
// with one line: for Damaged "this document is damaged: <what>, N of M
// bytes present", the file's length beside the one its blocks give.
DocumentState ReadDocumentLayout(int handle, DocumentLayout& layout, std::string& why);

// ---- The emblem: redefined glyphs and the text that shows them

constexpr int MaxEmblemGlyphs = 5;

struct EmblemGlyph {
  uint8_t code;
  uint8_t rows[16];  // top scan line first, bit 7 the leftmost dot
};

struct Emblem {
  std::vector<EmblemGlyph> glyphs;
  std::string display;
};

std::string EncodeEmblem(const Emblem& emblem);
bool DecodeEmblem(const std::string& payload, Emblem& emblem);
