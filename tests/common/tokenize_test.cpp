/*
 * Tests Tokenize, which splits a line at a given separator into the caller's slots 1 to n. Quoted
 * text stays one word, and closing parentheses split off into slots of their own. Whatever finds
 * no slot is left in slot 0. The flags string holds one Y or N per slot, telling whether that word
 * was quoted.
 */
#include <gtest/gtest.h>

#include "tokenize.h"

namespace {

struct Split {
  std::vector<std::string> words;
  std::string flags;
};

Split SplitLine(const std::string& line, size_t slots) {
  // Every slot, slot 0 included, starts as "junk", so the expected words prove that Tokenize
  // overwrites each one, with "" where nothing is left.
  Split s{std::vector<std::string>(slots + 1, "junk"), ""};
  Tokenize(line, ' ', s.words, s.flags);
  return s;
}

using Words = std::vector<std::string>;

}  // namespace

TEST(Tokenize, SplitsQuotesAndParentheses) {
  struct Case {
    std::string line;
    size_t slots;
    Words words;  // slot 0 first
    std::string flags;
  } cases[] = {
      {"/TITLE \"My notes\" FILE.TXT", 4, {"", "/TITLE", "My notes", "FILE.TXT", ""}, "NYNN"},
      {"f(a b) c", 5, {"", "f(a", "b", ")", "c", ""}, "NNNNN"},
      {"x)) y z", 6, {"", "x", ")", ")", "y", "z", ""}, "NNNNNN"},
      {"  'it is'  x  ", 3, {"", "it is", "x", ""}, "YNN"},
      {"( a", 3, {"", "(", "a", ""}, "NNN"},
      {"\"open only", 3, {"", "\"open", "only", ""}, "NNN"},
      {"a \"\" b", 3, {"", "a", "", "b"}, "NYN"},
      {"", 2, {"", "", ""}, "NN"},
  };
  for (const auto& c : cases) {
    // s.words holds slots + 1 entries and s.flags holds slots characters: "NYNN" for four slots
    // marks only the quoted "My notes".
    auto s = SplitLine(c.line, c.slots);
    EXPECT_EQ(s.words, c.words) << c.line;
    EXPECT_EQ(s.flags, c.flags) << c.line;
  }
}

TEST(Tokenize, LeavesWhatDoesNotFitInSlotZero) {
  struct Case {
    std::string line;
    size_t slots;
    Words words;
  } cases[] = {
      // After the last slot the rest is left unscanned.
      {"a b c d", 2, {"c d", "a", "b"}},
      {"a \"b c\" d", 2, {"d", "a", "b c"}},
      // A "(" takes the last slot; what follows is left.
      {"a ( b", 2, {"b", "a", "("}},
      // Closing parentheses that find no slot stay on their word.
      {"a b)) c", 3, {"c", "a", "b)", ")"}},
      {"a b)", 2, {"", "a", "b)"}},
  };
  // Slot 0 gets the unscanned rest verbatim, so "a b c d" in two slots leaves "c d".
  for (const auto& c : cases) EXPECT_EQ(SplitLine(c.line, c.slots).words, c.words) << c.line;
}

TEST(Tokenize, TakesAnySeparator) {
  std::vector<std::string> words(4);
  std::string flags;
  // With ',' as the separator the blank becomes part of a word, giving "b c".
  Tokenize("a,b c,d", ',', words, flags);
  EXPECT_EQ(words, (Words{"", "a", "b c", "d"}));
}
