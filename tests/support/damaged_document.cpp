/*
 * Builds damaged copies of a document file made from 20000 numbered lines, each paired with the
 * exact message a viewer must print for it. The document's header offset is worked back from the
 * file's end: integrity record, text and fixed-size blocks are subtracted from the total size.
 * Each damage then truncates, appends to or overwrites bytes at an offset from that header, and
 * its message gives byte counts with thousands separators. DamageLine joins a program name to one
 * of these messages.
 */
#include "support/damaged_document.h"

#include <cstdint>

#include "program_layout.h"

namespace {

// More lines than the index's 16000 entries, so some line ends lie past the index.
constexpr int LineCount = 20000;
// 16 + 4 × 16001 = 64,020 bytes before the text.
constexpr size_t Blocks = 16 + 4 * (16000 + 1);  // header, length, index

// Inserts commas from the right so earlier positions stay valid: "1234567" becomes "1234,567",
// then "1,234,567"; the loop stops before position 0, so no comma leads.
std::string Grouped(size_t n) {
  std::string digits = std::to_string(n);
  for (int at = int(digits.size()) - 3; at > 0; at -= 3) digits.insert(size_t(at), ",");
  return digits;
}

// Four bytes, lowest first: 1000 (0x3E8) gives E8 03 00 00. A negative value goes through uint32_t
// and keeps its two's-complement bytes.
std::string Le32(int32_t v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s += char((uint32_t(v) >> (8 * i)) & 0xFF);
  return s;
}

// Overwrites bytes.size() bytes of a copy, so the length stays the same when the patch lies within
// the string.
std::string Patched(const std::string& whole, size_t at, const std::string& bytes) {
  return std::string(whole).replace(at, bytes.size(), bytes);
}

// Every line end after the first entry set to one position.
std::string IndexAllAt(const std::string& whole, size_t header, int32_t position) {
  // 16000 entries starting at header + 20, past the 16-byte header and the first 4-byte entry,
  // which stays as built.
  std::string entries;
  for (int k = 1; k <= 16000; ++k) entries += Le32(position);
  return Patched(whole, header + 20, entries);
}

}  // namespace

std::string NumberedLines() {
  std::string text;
  for (int n = 1; n <= LineCount; ++n) text += std::to_string(n) + "\n";
  return text;
}

std::vector<DocumentDamage> DamagesOf(const std::string& whole) {
  // Computed once, since the text is the same on every call.
  static const size_t textSize = NumberedLines().size();
  // Assumes `whole` ends with the blocks, the text and the integrity record in that order; any
  // other input gives a wrong header offset.
  const size_t header = whole.size() - IntegrityRecordSize - textSize - Blocks;
  const std::string all = Grouped(whole.size());
  return {
      {"cut among the lines past the index", whole.substr(0, whole.size() - 1000),
       "its file ends inside its text, " + Grouped(whole.size() - 1000) + " of " + all},
      {"cut inside the index", whole.substr(0, header + 4000),
       "its file ends inside its line index, " + Grouped(header + 4000) + " of " + all},
      {"cut inside the header", whole.substr(0, header + 6),
       "its file ends inside its document header, " + Grouped(header + 6) + " of at least " + Grouped(header + 16)},
      {"bytes appended", whole + "20001\n",
       "its file is longer than its blocks say, " + Grouped(whole.size() + 6) + " of " + all},
      {"cut inside the integrity record", whole.substr(0, whole.size() - 10),
       "its file ends inside its integrity record, " + Grouped(whole.size() - 10) + " of " + all},
      {"an integrity record without its tag", Patched(whole, whole.size() - IntegrityRecordSize, "VIRDSUMX"),
       "its integrity record is damaged, " + all + " of " + all},
      {"a line count the index does not have", Patched(whole, header + 4, std::string("\x7f\x3e", 2)),
       "its header and its line index disagree, " + all},
      {"a line end the index does not have", Patched(whole, header + 10, "\r\n"),
       "its header and its line index disagree, " + all + " of " + all},
      {"a length the index does not allow", Patched(whole, header + 12, Le32(1000)),
       "its header and its line index disagree, " + all + " of " + Grouped(header + Blocks + 1000)},
      {"line ends that stand still", IndexAllAt(whole, header, 2), "its line index is out of order, " + all + " of " + all},
      {"line ends all zero", IndexAllAt(whole, header, 0), "its line index is out of order, " + all + " of " + all},
  };
}

// The message ends with "bytes present", so each says string must end on a byte count.
std::string DamageLine(const std::string& name, const DocumentDamage& damage) {
  return name + ": this document is damaged: " + damage.says + " bytes present";
}
