// The file of reading places, as text: a first line naming the format,
// then one line for each earlier prompt answer and one for each document,
// the most recent first:
//
//   VIRD places 1
//   search <answer>
//   goto <answer>
//   place <identity> top=12 left=1 search=two%20words case=0
//
// Answers and values are escaped (%HH for blanks, controls, DEL and the
// percent sign), so any byte survives. A line that does not read so is
// skipped; a file without the first line reads as empty.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "prompt_history.h"

constexpr size_t MostPlacesKept = 300;
constexpr int64_t LongestPlaceBook = 1 << 20;

struct PlaceRecord {
  std::string identity;  // 16 hex digits
  std::vector<std::pair<std::string, std::string>> fields;  // name, value
};

struct PlaceBook {
  std::vector<std::string> searchAnswers, goToAnswers;  // oldest first
  std::vector<PlaceRecord> places;                      // most recent first, identities apart
};

PlaceBook ReadPlaceBook(const std::string& text);
std::string WritePlaceBook(const PlaceBook& book);
// The record goes first; an older one of its document goes, and the
// oldest beyond MostPlacesKept.
void PutPlace(PlaceBook& book, const PlaceRecord& record);
const PlaceRecord* FindPlace(const PlaceBook& book, const std::string& identity);

std::string EscapeValue(const std::string& value);
// False for a % without two hex digits after it.
bool UnescapeValue(const std::string& text, std::string& value);
