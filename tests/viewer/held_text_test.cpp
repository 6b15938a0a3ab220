#include "held_text.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A search reads piece after piece, holding only the cut line between
// them: the store is taken once, not again for every other piece.
TEST(HeldText, KeepsItsStoreWhilePiecesOfOneSizePass) {
  constexpr size_t Piece = 1000, Cut = 30;
  HeldText held;
  std::memset(RoomAfter(held, Piece), 'a', Piece);
  KeepLast(held, Cut);
  const size_t store = held.room;
  for (int piece = 0; piece < 8; ++piece) {
    std::memset(RoomAfter(held, Piece), 'b', Piece);
    ASSERT_EQ(held.room, store) << piece;
    ASSERT_EQ(HeldBytes(held)[0], 'a') << "the cut line leads";
    ASSERT_EQ(HeldSize(held), Cut + Piece);
    KeepLast(held, Cut);
    std::memset(held.store.get() + held.begin, 'a', Cut);
  }
}

}  // namespace
