// A search looks at the keyboard every so often as it works, not only
// between the pieces it reads, so Esc stops it inside one long line too.
#pragma once

#include <cstddef>

struct SearchStop {
  bool (*asked)() = nullptr;  // looks once: true when the user wants it stopped
  bool stopped = false;
};

// The bytes a search goes through between two looks.
constexpr size_t StopLookBytes = size_t(1) << 20;

// Looks (none without a stop); once stopped it stays so.
inline bool LookForStop(SearchStop* stop) { return stop && (stop->stopped || (stop->stopped = stop->asked())); }
inline bool Stopped(const SearchStop* stop) { return stop && stop->stopped; }
