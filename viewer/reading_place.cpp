/*
 * Restores and keeps each document's reading place in the places file, keyed by a hash of the
 * document's layout and text. RestoreReadingPlace sets Identity, loads both prompt histories and
 * applies the matching record; KeepReadingPlace does nothing unless that identity was set, then
 * stores the histories and a fresh record built from every entry of Fields. The Fields table is
 * the one list of what a record holds.
 */
#include "reading_place.h"

#include <algorithm>
#include <cstdint>

#include "file_io.h"
#include "line_index.h"
#include "place_book.h"
#include "platform/state_file.h"
#include "prompt_history.h"
#include "viewer_state.h"
#include "visible_page.h"

namespace {

const std::string PlacesFile = "places";
constexpr int32_t EndPiece = 4096;

// The document being read, once it is remembered; empty otherwise.
std::string Identity;

struct Hash {
  uint64_t value = 0xcbf29ce484222325;  // FNV-1a
  void Add(const void* data, size_t size) {
    for (size_t i = 0; i < size; ++i) value = (value ^ static_cast<const uint8_t*>(data)[i]) * 0x100000001b3;
  }
  // Byte by byte, low first: a document's identity stays what it was.
  void AddNumber(int64_t n) {
    uint64_t v = value;
    for (int shift = 0; shift < 64; shift += 8) v = (v ^ ((uint64_t(n) >> shift) & 0xFF)) * 0x100000001b3;
    value = v;
  }
};

bool AddTextPiece(Hash& hash, int64_t from, int32_t count) {
  std::string piece(size_t(count), '\0');
  int32_t got = 0;
  // A read error or a short read fails the whole identity.
  if (ReadAt(State.ProgramFile, State.TextBase + from, piece.data(), count, got) || got != count) return false;
  hash.Add(piece.data(), piece.size());
  return true;
}

// A restored part stands aside for what the command line gave.
enum class Part { Place, Search, Wrap };

// A count from `least` to the int's range.
template <typename Count>
bool ReadNumber(const std::string& text, Count& number, int least = 1) {
  // Ten digits at most keep the value within int64 before the range check, and a rejected text
  // leaves the target as it was: "0" fails with least 1, "2147483648" fails for any least.
  if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  int64_t value = 0;
  for (char digit : text) value = value * 10 + (digit - '0');
  if (value < least || value > INT32_MAX) return false;
  number = Count(value);
  return true;
}

bool ReadWrap(const std::string& text) {
  int mode = 0;
  if (!ReadNumber(text, mode, 0) || mode > int(LineWrap::Words)) return false;
  State.Wrap = LineWrap(mode);
  return true;
}

bool ReadFlag(const std::string& text, bool& flag) {
  if (text != "0" && text != "1") return false;
  flag = text == "1";
  return true;
}

std::string Flag(bool flag) { return flag ? "1" : "0"; }

// What a record keeps, by name; a new field is one line here.
struct Field {
  const char* name;
  Part part;
  std::string (*kept)();
  bool (*restore)(const std::string& value);
};

// Each name is the key written to the file. The top line is kept from TopLine but restored into
// StartLine, and row accepts 0 where top and left need at least 1.
const Field Fields[] = {
    {"top", Part::Place, [] { return std::to_string(State.TopLine); },
     [](const std::string& v) { return ReadNumber(v, State.StartLine); }},
    {"left", Part::Place, [] { return std::to_string(State.LeftColumn); },
     [](const std::string& v) { return ReadNumber(v, State.LeftColumn); }},
    {"search", Part::Search, [] { return State.SearchText; },
     [](const std::string& v) {
       State.SearchText = v;
       return true;
     }},
    {"case", Part::Search, [] { return Flag(State.ExactCase); },
     [](const std::string& v) { return ReadFlag(v, State.ExactCase); }},
    {"pattern", Part::Search, [] { return Flag(State.PatternSearch); },
     [](const std::string& v) { return ReadFlag(v, State.PatternSearch); }},
    {"wrap", Part::Wrap, [] { return std::to_string(int(State.Wrap)); }, ReadWrap},
    {"row", Part::Place, [] { return std::to_string(State.TopRow); },
     [](const std::string& v) { return ReadNumber(v, State.TopRow, 0); }},
};

void RestoreFields(const PlaceRecord& record) {
  // Taken before the loop, since restoring the search field sets SearchText and would otherwise
  // make the case and pattern fields after it look given by the command line.
  const bool searchGiven = !State.SearchText.empty();
  for (const auto& [name, value] : record.fields) {
    for (const Field& field : Fields) {
      bool givenElsewhere = field.part == Part::Place  ? State.StartGiven
                            : field.part == Part::Wrap ? State.WrapGiven
                                                       : searchGiven;
      // Unknown names are ignored, and a value that fails to read leaves its setting untouched.
      if (name == field.name && !givenElsewhere) field.restore(value);
    }
  }
  // A restored left column is clamped into 1 to the widest left column; the max keeps that upper
  // bound at least 1.
  State.LeftColumn = std::clamp(State.LeftColumn, 1, std::max(1, WidestLeftColumn()));
  // Search again goes on from the place.
  if (!searchGiven && !State.StartGiven) State.FoundLine = State.StartLine;
}

PlaceBook ReadBook() { return ReadPlaceBook(ReadStateFile(PlacesFile, LongestPlaceBook)); }

}  // namespace

std::string DocumentIdentity() {
  Hash hash;
  hash.AddNumber(State.TextLength);
  hash.AddNumber(State.MaxLen);
  hash.Add(State.EOL.data(), State.EOL.size());
  for (int k = 0; k <= State.LineCt; ++k) hash.AddNumber(LineEnd(k));
  // A text shorter than the piece makes both pieces the whole text: 3000 bytes hashes bytes 0 to
  // 2999 twice.
  const int32_t piece = int32_t(std::min<int64_t>(EndPiece, State.TextLength));
  if (!AddTextPiece(hash, 0, piece) || !AddTextPiece(hash, State.TextLength - piece, piece)) return "";
  std::string digits;
  for (int shift = 60; shift >= 0; shift -= 4) digits += "0123456789abcdef"[(hash.value >> shift) & 15];
  return digits;
}

void RestoreReadingPlace() {
  // Cleared first so KeepReadingPlace writes nothing for a run that did not restore.
  Identity.clear();
  // A pager's text may still be arriving: it is known by nothing yet.
  if (!State.Remember || State.Secure || State.Pager) return;
  Identity = DocumentIdentity();
  if (Identity.empty()) return;
  PlaceBook book = ReadBook();
  // The histories are replaced even when the document has no record.
  PromptHistory(PromptKind::Search) = book.searchAnswers;
  PromptHistory(PromptKind::GoTo) = book.goToAnswers;
  if (const PlaceRecord* record = FindPlace(book, Identity)) RestoreFields(*record);
}

void KeepReadingPlace() {
  if (Identity.empty()) return;
  // The file is read again rather than kept from the restore, so records written to it since then
  // survive; PutPlace moves this record to the front.
  PlaceBook book = ReadBook();
  book.searchAnswers = PromptHistory(PromptKind::Search);
  book.goToAnswers = PromptHistory(PromptKind::GoTo);
  PlaceRecord record{Identity, {}};
  for (const Field& field : Fields) record.fields.emplace_back(field.name, field.kept());
  PutPlace(book, record);
  WriteStateFile(PlacesFile, WritePlaceBook(book));
}
