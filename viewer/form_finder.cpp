#include "form_finder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "pair_scan.h"
#include "platform/utf8.h"
#include "string_ops.h"
#include "viewer_state.h"

namespace {

constexpr size_t None = std::string::npos;
using ByteSet = std::array<bool, 256>;
static_assert(sizeof(ByteSet) == 256, "the scan takes the sets as one array");

// For each byte, the bytes that stand in its place before a UTF-8 line is
// folded: a two-byte letter's lead and its second byte may both change
// (р D1 80 becomes Р D0 A0); ASCII folds by the table; other bytes stay.
struct Utf8Sources {
  std::array<ByteSet, 256> of{};
};

Utf8Sources MakeUtf8Sources() {
  Utf8Sources s;
  for (int b = 0; b < 256; ++b) s.of[size_t(b)][size_t(b)] = true;
  for (int b = 0; b < 0x80; ++b) s.of[UpperChar(static_cast<unsigned char>(b))][size_t(b)] = true;
  for (char32_t c = 0x80; c < 0x800; ++c) {
    char raw[2] = {char(0xC0 | c >> 6), char(0x80 | (c & 0x3F))}, folded[2] = {raw[0], raw[1]};
    UpperCaseUtf8(folded, 2);
    for (int k = 0; k < 2; ++k) s.of[static_cast<unsigned char>(folded[k])][static_cast<unsigned char>(raw[k])] = true;
  }
  return s;
}

// The bytes that may stand where the form has `byte`.
ByteSet SourcesOf(unsigned char byte, FormLines lines, bool fold) {
  static const Utf8Sources utf8 = MakeUtf8Sources();
  ByteSet set{};
  if (!fold) {
    set[byte] = true;
    return set;
  }
  if (lines == FormLines::Utf8) return utf8.of[byte];
  for (int b = 0; b < 256; ++b) set[size_t(b)] = UpperChar(static_cast<unsigned char>(b)) == byte;
  return set;
}

struct Finder {
  const std::string& form;
  FormLines lines;
  bool fold;
  std::vector<ByteSet> sources;  // for each byte of the form
  PairScan scan;
};

Finder FinderOf(const std::string& form, FormLines lines, bool fold) {
  Finder f{form, lines, fold, {}, {}};
  for (char c : form) f.sources.push_back(SourcesOf(static_cast<unsigned char>(c), lines, fold));
  f.scan = PairScanOf(f.sources[0].data(), f.sources.size());
  return f;
}

// Whether a line is shown decoded, as ShownAsUtf8 tells for a line on its
// own; a long one is looked through with a look for the stop now and then.
bool Decoded(const char* line, size_t size, SearchStop* stop) {
  if (Settings.Cp437) return false;
  auto bytes = reinterpret_cast<const unsigned char*>(line);
  bool beyondAscii = false;
  for (size_t at = SkipAscii(line, 0, size), look = at + StopLookBytes; at < size;) {
    if (at >= look) {
      if (LookForStop(stop)) return false;
      look = at + StopLookBytes;
    }
    if (bytes[at] < 0x80) {
      ++at;
      continue;
    }
    beyondAscii = true;
    size_t length = Utf8SequenceLength(bytes + at, size - at);
    if (length == 0) return false;
    at += length;
  }
  return beyondAscii;
}

// The line of the last place looked at closely: its bounds, and whether it
// is shown decoded, are found once for all the places in it.
struct LineSeen {
  bool known = false;
  size_t start = 0, end = 0;  // end: its line end, or the text's
  bool decoded = false;
  std::string window;  // the place's bytes, folded
};

// Places come in order, so only bytes past the last line seen need a look.
void SeeLineAround(const char* text, size_t size, char eol, size_t at, LineSeen& seen, SearchStop* stop) {
  if (seen.known && at <= seen.end) return;
  const size_t from = seen.known ? seen.end + 1 : 0;
  const void* before = eol ? memrchr(text + from, eol, at - from) : nullptr;
  seen.start = before ? size_t(static_cast<const char*>(before) - text) + 1 : from;
  const void* after = eol ? std::memchr(text + at, eol, size - at) : nullptr;
  seen.end = after ? size_t(static_cast<const char*>(after) - text) : size;
  seen.decoded = Decoded(text + seen.start, seen.end - seen.start, stop);
  seen.known = true;
}

// Folding keeps each letter's length, and a UTF-8 letter needs no more than
// the byte before it and the byte after it: the form is compared with a
// short stretch folded as its whole line would fold.
bool FoldedMatch(const Finder& f, const char* text, size_t at, LineSeen& seen) {
  const size_t from = at > seen.start ? at - 1 : at;
  const size_t to = std::min(seen.end, at + f.form.size() + 1);
  seen.window.assign(text + from, to - from);
  if (f.fold) (seen.decoded ? UpperCaseUtf8 : UpperCaseBytes)(seen.window.data(), seen.window.size());
  return seen.window.compare(at - from, f.form.size(), f.form) == 0;
}

// ASCII folds alike in lines of either kind: an ASCII form found in ASCII
// bytes needs no look at its line.
bool HitAt(const Finder& f, const char* text, size_t size, char eol, size_t at, LineSeen& seen, SearchStop* stop) {
  bool beyondAscii = false;
  for (size_t k = 0; k < f.form.size(); ++k) {
    auto byte = static_cast<unsigned char>(text[at + k]);
    if (!f.sources[k][byte]) return false;
    beyondAscii = beyondAscii || byte >= 0x80;
  }
  if (!beyondAscii && f.lines == FormLines::Any) return true;
  SeeLineAround(text, size, eol, at, seen, stop);
  if (f.lines == (seen.decoded ? FormLines::Pc : FormLines::Utf8)) return false;
  return at + f.form.size() <= seen.end && FoldedMatch(f, text, at, seen);
}

}  // namespace

size_t FindForm(const char* text, size_t size, char eol, const std::string& form, FormLines lines, bool fold, bool last,
                SearchStop* stop) {
  if (form.empty() || form.size() > size) return None;
  const Finder f = FinderOf(form, lines, fold);
  const size_t limit = size - form.size() + 1;
  LineSeen seen;
  size_t found = None;
  for (size_t from = 0; from < limit; from += StopLookBytes) {
    if (from > 0 && LookForStop(stop)) return None;
    const size_t stretch = std::min(limit, from + StopLookBytes);
    for (size_t at = NextPlace(f.scan, text, from, stretch, size); at != None;
         at = NextPlace(f.scan, text, at + 1, stretch, size)) {
      bool hit = HitAt(f, text, size, eol, at, seen, stop);
      if (Stopped(stop)) return None;
      if (!hit) continue;
      if (!last) return at;
      found = at;
    }
  }
  return found;
}

// 32 and then eight at a time.
size_t SkipAscii(const char* text, size_t at, size_t size) {
  constexpr uint64_t HighBits = 0x8080808080808080ull;
  for (uint64_t words[4]; at + sizeof words <= size; at += sizeof words) {
    std::memcpy(words, text + at, sizeof words);
    if ((words[0] | words[1] | words[2] | words[3]) & HighBits) break;
  }
  for (uint64_t word; at + 8 <= size; at += 8) {
    std::memcpy(&word, text + at, 8);
    if (word & HighBits) break;
  }
  while (at < size && static_cast<unsigned char>(text[at]) < 0x80) ++at;
  return at;
}
