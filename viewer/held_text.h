// A stretch of the document held between the pieces of a search: the lines
// read so far that are still to be searched, and the start (or end) of one
// that goes on in the next piece. It grows at either end without moving
// what it holds, except to make room.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

struct HeldText {
  std::unique_ptr<char[]> store;  // not cleared: only the bytes held are read
  size_t room = 0;                 // the store's size
  size_t begin = 0, end = 0;  // the bytes held: store[begin, end)
  int64_t first = 1;          // the document position of the first of them
};

inline const char* HeldBytes(const HeldText& held) { return held.store.get() + held.begin; }
inline size_t HeldSize(const HeldText& held) { return held.end - held.begin; }

// Room for `size` bytes after the held ones, or before them; they count as
// held once the caller has filled them.
char* RoomAfter(HeldText& held, size_t size);
char* RoomBefore(HeldText& held, size_t size);
// Of what is held, only `count` bytes from the first one on stay, or only
// the last `count` bytes.
void KeepFirst(HeldText& held, size_t count);
void KeepLast(HeldText& held, size_t count);
