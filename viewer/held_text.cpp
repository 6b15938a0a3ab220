#include "held_text.h"

#include <algorithm>
#include <cstring>

namespace {

// The held bytes moved to `at` in a store of at least `capacity` bytes.
void MoveTo(HeldText& held, size_t at, size_t capacity) {
  size_t size = HeldSize(held);
  if (capacity > held.room) {
    auto bigger = std::make_unique_for_overwrite<char[]>(capacity);
    if (size > 0) std::memcpy(bigger.get() + at, HeldBytes(held), size);
    held.store = std::move(bigger);
    held.room = capacity;
  } else {
    if (size > 0) std::memmove(held.store.get() + at, HeldBytes(held), size);
  }
  held.begin = at;
  held.end = at + size;
}

// A store grows only when what is held and the piece do not fit, and then
// takes room for the same again, so a piece of the same size next time
// only moves what is held.
size_t Capacity(const HeldText& held, size_t size) {
  const size_t need = HeldSize(held) + size;
  return held.room >= need ? held.room : 2 * need;
}

}  // namespace

char* RoomAfter(HeldText& held, size_t size) {
  if (held.room - held.end < size) MoveTo(held, 0, Capacity(held, size));
  held.end += size;
  return held.store.get() + held.end - size;
}

char* RoomBefore(HeldText& held, size_t size) {
  if (held.begin < size) {
    size_t capacity = Capacity(held, size);
    MoveTo(held, capacity - HeldSize(held), capacity);
  }
  held.begin -= size;
  held.first -= int64_t(size);
  return held.store.get() + held.begin;
}

void KeepFirst(HeldText& held, size_t count) { held.end = held.begin + count; }

void KeepLast(HeldText& held, size_t count) {
  held.first += int64_t(HeldSize(held) - count);
  held.begin = held.end - count;
}
