/*
 * Splits a line into numbered word slots. NextWord cuts one word at a time off the remaining text,
 * and Tokenize sorts out quotes and parentheses. Whatever the slots cannot hold is left in
 * words[0].
 */
#include "tokenize.h"

namespace {

std::string TrimLeft(const std::string& text) {
  size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first);
}

std::string Trim(const std::string& text) {
  std::string left = TrimLeft(text);
  return left.substr(0, left.find_last_not_of(' ') + 1);
}

// Cuts the next word off `rest`; true when it was quoted.
bool NextWord(std::string& rest, char separator, std::string& word) {
  char c = rest.empty() ? '\0' : rest[0];
  size_t close = (c == '"' || c == '\'') ? rest.find(c, 1) : std::string::npos;
  if (close != std::string::npos) {
    word = rest.substr(1, close - 1);
    // The character after the closing quote is taken as the separator and dropped: "\"a b\" c"
    // gives "a b" and leaves "c". An opening quote with no closer is read as part of an ordinary
    // word.
    rest = TrimLeft(close + 2 <= rest.size() ? rest.substr(close + 2) : "");
    return true;
  }
  size_t cut = rest.find(separator);
  word = rest.substr(0, cut);
  rest = cut == std::string::npos ? "" : TrimLeft(rest.substr(cut + 1));
  return false;
}

}  // namespace

void Tokenize(const std::string& line, char separator, std::vector<std::string>& words,
              std::string& quoteFlags) {
  size_t n = words.empty() ? 0 : words.size() - 1;
  quoteFlags.assign(n, 'N');
  for (auto& word : words) word.clear();
  std::string rest = Trim(line);
  size_t i = 1;
  while (i <= n) {
    if (!rest.empty() && rest[0] == '(') {
      words[i++] = "(";
      rest = TrimLeft(rest.substr(1));
      continue;
    }
    std::string word;
    if (NextWord(rest, separator, word)) {
      quoteFlags[i - 1] = 'Y';
      words[i++] = word;
      continue;
    }
    // Closing parentheses become words of their own while slots remain;
    // any that find no slot stay on the word.
    size_t closers = 0;
    // A lone ")" stays a word. With three slots, "x))" at slot 1 gives "x", ")", ")"; with two
    // slots it gives "x)" and ")".
    while (word.size() > 1 && word.back() == ')' && i + closers + 1 <= n) {
      word.pop_back();
      ++closers;
    }
    words[i++] = word;
    for (; closers > 0; --closers) words[i++] = ")";
  }
  if (!words.empty()) words[0] = rest;
}
