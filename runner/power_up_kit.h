#pragma once
// What the power-ups share on the runner: their timer-bar icons, the multiplier as shown, the
// speed lines and the sounds of each power-up's start and end (one table, power_up_kit.cpp).

#include "core/type_items.h"
#include "engine/render/texture.h"
#include "engine/scene/asset.h"

namespace vt {

/// The timer-bar icon at `index` of Modules.listIconItem; empty when the list has none there.
AssetRef<Sprite> PowerUpIcon(int index);
/// The multiplier the HUD shows (a change waits 0.3 s to show); without the HUD's text, the
/// multiplier in use.
int DisplayedMultiplier();
/// Stops the speed lines (Modules.parSpeedFly).
void StopSpeedLines();
/// The sound of a power-up starting (`start`) or ending; kinds without one play nothing.
void PlayPowerUpSound(TypeItems kind, bool start);
/// The names of a kind's start and end sounds ("" for none).
struct PowerUpSounds {
  TypeItems kind;
  const char* start;
  const char* end;
};
const PowerUpSounds* FindPowerUpSounds(TypeItems kind);

}  // namespace vt
