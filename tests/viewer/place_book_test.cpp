// The file of reading places: any byte survives it, a damaged line or
// file reads as nothing, and it keeps the most recent documents.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "place_book.h"

namespace {

// An identity is sixteen lowercase hex digits of n; the 17-byte buffer leaves room for snprintf's
// terminating null.
std::string Identity(size_t n) {
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016zx", n);
  return digits;
}

// Each place's top is n+1, so places differ in their fields as well as their identity.
PlaceRecord Place(size_t n, const std::string& search = "") {
  return PlaceRecord{Identity(n), {{"top", std::to_string(n + 1)}, {"search", search}}};
}

}  // namespace

TEST(PlaceBook, AnyByteSurvivesInAnswersAndValues) {
  std::string everyByte;
  for (int c = 0; c < 256; ++c) everyByte += char(c);
  const std::string odd[] = {"", "two words", "tab\there", "line\nbreak\r\n", "100%", "%41", "a=b c=d",
                             "\x82\xe9t\xe9 \xb0", "place 0123456789abcdef top=1", everyByte};
  PlaceBook book;
  for (const std::string& text : odd) {
    book.searchAnswers.push_back(text);
    book.goToAnswers.push_back(text + "!");
  }
  for (size_t i = 0; i < std::size(odd); ++i) book.places.push_back(Place(i, odd[i]));
  // With ten texts, the written file has 1 + 3 × 10 = 31 line ends, so no newline inside a value
  // is written raw.
  const std::string written = WritePlaceBook(book);
  // One line for each answer and place, after the first.
  EXPECT_EQ(size_t(std::count(written.begin(), written.end(), '\n')), 1 + 3 * std::size(odd));
  PlaceBook read = ReadPlaceBook(written);
  EXPECT_EQ(read.searchAnswers, book.searchAnswers);
  EXPECT_EQ(read.goToAnswers, book.goToAnswers);
  ASSERT_EQ(read.places.size(), book.places.size());
  for (size_t i = 0; i < std::size(odd); ++i) {
    EXPECT_EQ(read.places[i].identity, book.places[i].identity);
    EXPECT_EQ(read.places[i].fields, book.places[i].fields) << i;
  }
}

// Each damaged line sits between the header and a good place. The good place must still be read,
// and nothing from the damaged line may turn up as an answer.
TEST(PlaceBook, ADamagedLineIsSkippedAndADamagedFileReadsAsEmpty) {
  const std::string good = "place 00000000000000aa top=7 left=3\n";
  struct Case {
    const char* name;
    std::string line;
  } damaged[] = {
      {"an unknown kind", "mark 00000000000000bb top=1\n"},
      {"a short identity", "place 0bb top=1\n"},
      {"an identity not in hex", "place 00000000000000zz top=1\n"},
      {"a field without a value", "place 00000000000000bb top\n"},
      {"a field without a name", "place 00000000000000bb =1\n"},
      {"an escape cut short", "place 00000000000000bb search=a%4\n"},
      {"an escape not in hex", "place 00000000000000bb search=%G1\n"},
      {"an answer with a blank", "search two words\n"},
      {"an answer without text", "goto\n"},
      {"a line of nothing", "\n"},
      {"bytes of nothing in particular", std::string("\0\xff\x01 =%", 6) + "\n"},
  };
  for (const Case& c : damaged) {
    SCOPED_TRACE(c.name);
    PlaceBook read = ReadPlaceBook("VIRD places 1\n" + c.line + good);
    ASSERT_EQ(read.places.size(), 1u);
    EXPECT_EQ(read.places[0].identity, "00000000000000aa");
    EXPECT_TRUE(read.searchAnswers.empty() && read.goToAnswers.empty());
  }
  // The last line cut short, as by a full disk under another writer.
  EXPECT_TRUE(ReadPlaceBook("VIRD places 1\n" + good + "place 00000000000000bb to").places.size() == 1);
  // A missing header, another version's header, a header run into the first line or a binary start
  // makes the whole file read as empty.
  for (const std::string& file : {std::string(), "VIRD places 2\n" + good, good, "VIRD places 1" + good,
                                  std::string("\x7f" "ELF\x02\x01\x01", 7) + good}) {
    EXPECT_TRUE(ReadPlaceBook(file).places.empty()) << file;
  }
}

// After MostPlacesKept + 5 puts, the newest, Identity(MostPlacesKept + 4), is first. The five
// oldest, 0 to 4, are dropped, so 5 is the oldest one kept.
TEST(PlaceBook, TheMostRecentDocumentsAreKeptFirst) {
  PlaceBook book;
  for (size_t i = 0; i < MostPlacesKept + 5; ++i) PutPlace(book, Place(i));
  ASSERT_EQ(book.places.size(), MostPlacesKept);
  EXPECT_EQ(book.places.front().identity, Identity(MostPlacesKept + 4));
  EXPECT_EQ(FindPlace(book, Identity(4)), nullptr);
  ASSERT_NE(FindPlace(book, Identity(5)), nullptr);
  // A document read again moves to the front and is there once.
  PutPlace(book, Place(5, "again"));
  EXPECT_EQ(book.places.size(), MostPlacesKept);
  EXPECT_EQ(book.places.front().fields, Place(5, "again").fields);
  EXPECT_EQ(FindPlace(book, Identity(5)), &book.places.front());
  // A file longer than the bound, or holding one document twice, reads
  // as the bound allows and the first of the two.
  std::string text = WritePlaceBook(book) + "place " + Identity(MostPlacesKept + 100) + " top=1\n";
  // The second entry for 5 is inserted right after the header, ahead of the written one, so it is
  // the first and its top=99 wins. The extra place at the end falls beyond the bound.
  text.insert(text.find('\n') + 1, "place " + Identity(5) + " top=99\n");
  PlaceBook read = ReadPlaceBook(text);
  EXPECT_EQ(read.places.size(), MostPlacesKept);
  EXPECT_EQ(FindPlace(read, Identity(5))->fields[0].second, "99");
  EXPECT_EQ(FindPlace(read, Identity(MostPlacesKept + 100)), nullptr);
}

// With PromptHistoryLength + 10 go-to lines, the first ten, 0 to 9, are dropped, so the list keeps
// the newest answers and starts at "10".
TEST(PlaceBook, OnlyAPromptHistorysNewestAnswersAreRead) {
  std::string text = "VIRD places 1\n";
  for (size_t i = 0; i < PromptHistoryLength + 10; ++i) text += "goto " + std::to_string(i) + "\n";
  PlaceBook read = ReadPlaceBook(text);
  ASSERT_EQ(read.goToAnswers.size(), PromptHistoryLength);
  EXPECT_EQ(read.goToAnswers.front(), "10");
}
