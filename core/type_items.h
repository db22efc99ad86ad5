#pragma once

#include <cstdint>

namespace vt {

/// Kinds of collectibles, power-ups and track markers.
enum class TypeItems : std::int32_t {
  coin = 0,
  key = 1,
  sneaker = 2,
  magnet = 3,
  jetpack = 4,
  trampoline = 5,
  xpoint = 6,
  hoverboard = 7,
  scoreBooster = 8,
  headStart = 9,
  mysteryBox = 10,
  hoverbike = 11,
  balloon = 12,
  missions = 13,
  challenge = 14,
  nextGate = 15,
  roadBonus = 16,
  boxBonus = 17,
  startTunner = 18,
  endTunner = 19,
  jetball = 20,
  doubleCoin = 21,
  boomTNT = 22,
  trap = 23,
  spinWheel = 24,
  chestTemple = 25,
  waterRamp = 26,
  playAudio = 27,
  blueArrow = 28,
  secretBox = 29,
  startBridge = 30,
  endBridge = 31,
  endBag = 32,
};

/// How many kinds there are (one past the last).
inline constexpr int kItemKindCount = 33;

/// A kind's name as the code spells it ("coin", "doubleCoin", ...), "?" out of range.
constexpr const char* ItemKindName(TypeItems kind) {
  constexpr const char* kNames[kItemKindCount] = {
      "coin",        "key",       "sneaker",    "magnet",     "jetpack",   "trampoline", "xpoint",
      "hoverboard",  "scoreBooster", "headStart", "mysteryBox", "hoverbike", "balloon",    "missions",
      "challenge",   "nextGate",  "roadBonus",  "boxBonus",   "startTunner", "endTunner", "jetball",
      "doubleCoin",  "boomTNT",   "trap",       "spinWheel",  "chestTemple", "waterRamp", "playAudio",
      "blueArrow",   "secretBox", "startBridge", "endBridge", "endBag"};
  const auto i = static_cast<int>(kind);
  return i >= 0 && i < kItemKindCount ? kNames[i] : "?";
}

/// The track's markers (gates, tunnel and bridge ends): a continue never clears them away.
constexpr bool IsTrackMarker(TypeItems kind) {
  switch (kind) {
    case TypeItems::nextGate:
    case TypeItems::startTunner:
    case TypeItems::endTunner:
    case TypeItems::startBridge:
    case TypeItems::endBridge: return true;
    default: return false;
  }
}

}  // namespace vt
