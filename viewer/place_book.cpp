/*
 * Reads and writes the places file as text. ReadPlaceBook checks the first line, splits the rest
 * at newlines and hands each whole line to ReadLine, which files it as a search answer, a go-to
 * answer or a place record. WritePlaceBook writes them back in that order, with values escaped.
 * PutPlace and FindPlace keep the places in recency order, one record per identity.
 */
#include "place_book.h"

#include <algorithm>

namespace {

const std::string FirstLine = "VIRD places 1";
const char Hex[] = "0123456789ABCDEF";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool IsIdentity(const std::string& word) {
  return word.size() == 16 && std::all_of(word.begin(), word.end(), [](char c) { return HexDigit(c) >= 0; });
}

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  // Splits at every single blank, so two blanks in a row or a trailing blank yield an empty word,
  // and an empty line yields one empty word, never none: "a b" gives {"a", "b"} and "a " gives
  // {"a", ""}.
  for (size_t at = 0; at <= line.size();) {
    size_t blank = std::min(line.find(' ', at), line.size());
    words.push_back(line.substr(at, blank - at));
    at = blank + 1;
  }
  return words;
}

bool ReadRecord(const std::vector<std::string>& words, PlaceRecord& record) {
  if (words.size() < 2 || !IsIdentity(words[1])) return false;
  record.identity = words[1];
  for (size_t i = 2; i < words.size(); ++i) {
    size_t equals = words[i].find('=');
    std::string value;
    // A word with no '=', one starting with '=', or a bad escape rejects the whole record; the
    // value may itself hold '=', since only the first one splits.
    if (equals == 0 || equals == std::string::npos || !UnescapeValue(words[i].substr(equals + 1), value)) return false;
    record.fields.emplace_back(words[i].substr(0, equals), value);
  }
  return true;
}

// One line; false when it does not read as one of the three kinds.
bool ReadLine(const std::string& line, PlaceBook& book) {
  std::vector<std::string> words = Words(line);
  std::string answer;
  // An answer line needs exactly two words; answers are kept as read, duplicates included, and the
  // oldest goes past PromptHistoryLength.
  if (words.size() == 2 && (words[0] == "search" || words[0] == "goto") && UnescapeValue(words[1], answer)) {
    std::vector<std::string>& answers = words[0] == "search" ? book.searchAnswers : book.goToAnswers;
    answers.push_back(answer);
    if (answers.size() > PromptHistoryLength) answers.erase(answers.begin());
    return true;
  }
  PlaceRecord record;
  if (words[0] != "place" || !ReadRecord(words, record)) return false;
  // Places are listed most recent first, so a later line with an identity already read is dropped,
  // as is any place past MostPlacesKept; both still count as read lines.
  if (!FindPlace(book, record.identity) && book.places.size() < MostPlacesKept) book.places.push_back(record);
  return true;
}

void WriteAnswers(std::string& out, const char* kind, const std::vector<std::string>& answers) {
  for (const std::string& answer : answers) out += kind + (" " + EscapeValue(answer)) + "\n";
}

}  // namespace

std::string EscapeValue(const std::string& value) {
  std::string out;
  for (unsigned char c : value) {
    // Bytes up to and including the blank, '%' and DEL become %HH with uppercase digits, while
    // bytes from 0x80 up pass unchanged: a blank gives %20 and a '%' gives %25.
    if (c > ' ' && c != '%' && c != 0x7F) {
      out += char(c);
    } else {
      out += '%';
      out += Hex[c >> 4];
      out += Hex[c & 15];
    }
  }
  return out;
}

bool UnescapeValue(const std::string& text, std::string& value) {
  value.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      value += text[i];
      continue;
    }
    // Both digits must lie inside the text, so a '%' among the last two bytes fails; either case
    // reads, so "%2f" and "%2F" both give '/'.
    int high = i + 2 < text.size() ? HexDigit(text[i + 1]) : -1;
    int low = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
    if (high < 0 || low < 0) return false;
    value += char(high * 16 + low);
    i += 2;
  }
  return true;
}

PlaceBook ReadPlaceBook(const std::string& text) {
  PlaceBook book;
  // Text not starting with the exact first line and its newline, including text shorter than that,
  // yields an empty book.
  if (text.compare(0, FirstLine.size() + 1, FirstLine + "\n") != 0) return book;
  for (size_t at = FirstLine.size() + 1; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) break;  // a last line cut short
    ReadLine(text.substr(at, end - at), book);
    at = end + 1;
  }
  return book;
}

std::string WritePlaceBook(const PlaceBook& book) {
  std::string out = FirstLine + "\n";
  WriteAnswers(out, "search", book.searchAnswers);
  WriteAnswers(out, "goto", book.goToAnswers);
  for (const PlaceRecord& record : book.places) {
    out += "place " + record.identity;
    for (const auto& [name, value] : record.fields) out += " " + name + "=" + EscapeValue(value);
    out += "\n";
  }
  return out;
}

void PutPlace(PlaceBook& book, const PlaceRecord& record) {
  std::erase_if(book.places, [&](const PlaceRecord& r) { return r.identity == record.identity; });
  book.places.insert(book.places.begin(), record);
  if (book.places.size() > MostPlacesKept) book.places.resize(MostPlacesKept);
}

const PlaceRecord* FindPlace(const PlaceBook& book, const std::string& identity) {
  for (const PlaceRecord& record : book.places) {
    if (record.identity == identity) return &record;
  }
  return nullptr;
}
