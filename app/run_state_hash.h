#pragma once
// A fingerprint of a run: what two runs of one seed and one input must agree on, whatever the
// back end (headless or drawn). It covers the runner's position, the position and turn of
// every visible chunk, the run's score and diamonds, the player's diamonds, the state of the
// game's random source and the game's status.

#include <string>

namespace vt {

/// Sixteen hex digits.
std::string RunStateHash();

}  // namespace vt
