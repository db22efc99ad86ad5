#pragma once

#include <cstdint>

namespace vt {

/// The game's coarse state. Input is taken only in `play`; the world moves and scores only in
/// `play` and `bonusEffect`. `pause` is never entered: pausing freezes time instead.
enum class StatusGame : std::int32_t {
  menu = 0,
  start = 1,
  play = 2,
  pause = 3,
  flyScene = 4,
  over = 5,
  bonusEffect = 6,
  stop = 7,
};

}  // namespace vt
