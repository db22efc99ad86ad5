#pragma once
// A member drawn from a list with the game's seeded source; an empty list gives nothing, so
// that a clip, sound or livery list left empty in the data plays or paints nothing.

#include "engine/base/random.h"

#include <vector>

namespace vt {

/// A uniformly drawn member, or null for an empty list.
template <class T>
const T* RandomPick(const std::vector<T>& list) {
  if (list.empty()) return nullptr;
  return &list[static_cast<std::size_t>(Random::Global().Range(0, static_cast<int>(list.size())))];
}

/// A roll of a percent chance: true with `percent` out of 100 (0 never, 100 always).
inline bool RollPercent(int percent) { return Random::Global().Range(0, 100) < percent; }

}  // namespace vt
