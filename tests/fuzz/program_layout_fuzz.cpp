// A self-viewing program's file as the viewer loads it: the input is what
// follows a small DOS image (emblem block, logo block, header, index,
// text), or, when it starts like an executable, the whole file.

#include "fuzz_support.h"
#include "platform/dos_files.h"
#include "program_layout.h"

namespace {

bool StartsLikeAnImage(const std::string& bytes) {
  return bytes.rfind("MZ", 0) == 0 || bytes.rfind("\x7F" "ELF", 0) == 0;
}

void CheckAccepted(const std::string& file, const DocumentLayout& layout) {
  const DocumentHeader& h = layout.header;
  auto fileLength = int64_t(file.size());
  FUZZ_CHECK(h.LineCt >= 0 && h.LineCt <= MaxIndexedLines && h.MaxLen >= 0 && h.EOL.size() <= 2);
  FUZZ_CHECK(layout.textBase >= AddSize(h) && layout.textBase <= fileLength);
  // The text runs to the file's end, or to the integrity record that ends it.
  const int64_t record = h.recorded ? IntegrityRecordSize : 0;
  FUZZ_CHECK(layout.textBase + layout.textLength + record == fileLength);
  FUZZ_CHECK(h.recorded ? layout.integrity.offset == layout.textBase + layout.textLength : layout.integrity.offset < 0);
  // A recorded length is the file's; without one the index bounds it.
  FUZZ_CHECK(h.textLength < 0 || h.textLength == layout.textLength);
  FUZZ_CHECK(h.LineCt == MaxIndexedLines || layout.textLength <= layout.lineEnd.back() - layout.textBase + 2);
  FUZZ_CHECK(layout.lineEnd.size() == size_t(h.LineCt) + 1);
  for (size_t k = 0; k < layout.lineEnd.size(); ++k) {
    // A line end's first byte is in the text; the first entry stands before
    // it, the last may stand for a line end the file lacks.
    FUZZ_CHECK(layout.lineEnd[k] >= layout.textBase - 1 && layout.lineEnd[k] <= fileLength + 2);
    FUZZ_CHECK(k == 0 || layout.lineEnd[k] >= layout.lineEnd[k - 1]);
  }
  // Encoding what was read gives back the file's bytes.
  std::vector<int32_t> entries;
  for (int64_t end : layout.lineEnd) entries.push_back(int32_t(end - layout.textBase));
  std::string blocks = EncodeDocumentBlocks(layout.logo, h, entries);
  FUZZ_CHECK(int64_t(blocks.size()) <= layout.textBase);
  FUZZ_CHECK(file.substr(size_t(layout.textBase) - blocks.size(), blocks.size()) == blocks);
}

// Damage is told in one line, with the file's length.
void CheckRefused(DocumentState state, const std::string& why) {
  FUZZ_CHECK(!why.empty() && why.find('\n') == std::string::npos);
  if (state != DocumentState::Damaged) return;
  FUZZ_CHECK(why.rfind("this document is damaged: ", 0) == 0);
  FUZZ_CHECK(why.size() > 14 && why.compare(why.size() - 14, 14, " bytes present") == 0);
}

// The emblem block, when the chain has one, decodes or is refused whole.
void CheckEmblem(int handle) {
  int64_t offset = 0;
  std::string payload, why;
  if (!BlockOffset(handle, EmblemBlock, offset, why) || !ReadBlock(handle, offset, payload, why)) {
    FUZZ_CHECK(!why.empty());
    return;
  }
  Emblem emblem;
  if (!DecodeEmblem(payload, emblem)) return;
  FUZZ_CHECK(emblem.glyphs.size() <= MaxEmblemGlyphs);
  std::string encoded = EncodeEmblem(emblem);
  FUZZ_CHECK(encoded == payload.substr(0, encoded.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input = Bytes(data, size);
  std::string file = StartsLikeAnImage(input) ? input : TinyImage + input;
  int handle = OpenScratchFile(file);
  DocumentLayout layout;
  std::string why;
  DocumentState state = ReadDocumentLayout(handle, layout, why);
  if (state == DocumentState::Whole) CheckAccepted(file, layout);
  else CheckRefused(state, why);
  CheckEmblem(handle);
  DosClose(handle);
  return 0;
}
