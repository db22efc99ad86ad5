// The parts of the lifecycle that act on the scene: the continue's restart and the shared
// display and sound helpers. They reach the interface, sound and renderer through the
// references the scene publishes; missing references are skipped.

#include "core/modules.h"
#include "core/scene_helpers.h"
#include "engine/scene/engine.h"

namespace vt {

void ModulesClass::RebornNow() {
  PlayAudioClipFree(audioKeyReborn, false);
  if (SceneObject* hero = mainCharacter.get()) hero->SetActive(true);
  RebornGame();
  PlayParticles(parReborn.get());
  PlayAudioClipFree(audioParReborn, false);
}

// No advert is shown by this build, so there is no banner to hide.
void ModulesClass::CheckShowAds() {}

void ModulesClass::UpdateXPointText() {}

}  // namespace vt
