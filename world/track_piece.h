#pragma once
// What obstacles and collectibles of a chunk share: the rules of the run-up and of the high
// rides that decide whether a piece shows on reuse, their own movement, and the start of
// the objects a piece shows with it or in its place.

#include "engine/scene/object.h"

#include <vector>

namespace vt {

class SceneObject;

/// A piece's own speed (speedMove, units per unit of game speed) times this is world units per second.
constexpr float kPieceSpeedScale = 50;
/// Clear stretch kept ahead of the start line per unit of |speedMove|, so that no train is
/// already rolling at the runner when a run starts.
constexpr float kRunUpPerSpeed = 100;

/// Menu, start, fly-scene and the bonus transition before the bonus road: pieces close to the
/// start line stay hidden.
bool InRunUp();
/// Pause, over and stop: nothing is started.
bool RunHalted();
/// A jetpack, cable or jet-ball ride: the runner flies above the ground pieces.
bool OnHighRide();
/// A high ride or a jumper: the airborne layer is in use.
bool AirborneLayerInUse();

/// Starts the objects an obstacle or a collectible shows with it or in its place: each is
/// switched on and started as an obstacle, else as a collectible, else its direct children
/// are switched on and started as collectibles. Missing objects are skipped.
void StartChunkObjects(const std::vector<Ref<SceneObject>>& listObject);

}  // namespace vt
