#include "pair_scan.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <string>
#include <vector>

namespace {

constexpr size_t None = std::string::npos;

// The sets of a text searched for as typed, or with either case of each
// ASCII letter.
std::vector<std::array<bool, 256>> SetsOf(const std::string& form, bool fold) {
  std::vector<std::array<bool, 256>> sets(form.size());
  for (size_t k = 0; k < form.size(); ++k) {
    auto byte = static_cast<unsigned char>(form[k]);
    sets[k][byte] = true;
    if (fold && std::isalpha(byte)) sets[k][byte ^ 0x20] = true;
  }
  return sets;
}

size_t FirstPlace(const std::string& form, bool fold, const std::string& text) {
  auto sets = SetsOf(form, fold);
  PairScan scan = PairScanOf(sets[0].data(), sets.size());
  return NextPlace(scan, text.data(), 0, text.size() - form.size() + 1, text.size());
}

// Common first bytes offer no place: the scan looks where the text's rare
// bytes stand, in a block, beyond a few or in the last few bytes.
TEST(PairScan, OffersOnlyPlacesWhereTheRarestBytesStand) {
  const std::string common(100, 'e');
  struct Case {
    std::string form, text;
    bool fold;
    size_t place;
  } cases[] = {
      {"the Q", "the the the the Q", false, 12},
      {"eQz", common + "eQz", false, 100},
      {"eQz", "eQz" + common, false, 0},
      {"eQz", common + common + common + "eQz" + common, false, 300},  // past several wide strides
      {"Qz", std::string(255, 'e') + "Qz" + common, false, 255},       // a stride's last byte
      {"QUETZALCOATL", "the question of the Quetzalcoatl", true, 20},
      {"QUETZAL", "quite a queen and a quiet quay" + common, true, None},
      {"the", "tHe", true, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(FirstPlace(c.form, c.fold, c.text), c.place) << c.form << " in " << c.text;
}

}  // namespace
