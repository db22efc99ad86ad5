// The parts of the lifecycle that act on the scene: the continue's restart and the shared
// display and sound helpers. They reach the interface, sound and renderer through the
// references the scene publishes; missing references are skipped.

#include "core/modules.h"
#include "core/scene_helpers.h"
#include "engine/scene/engine.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "runner/hero_controller.h"
#include "world/enemy_controller.h"
#include "world/track_clearing.h"

namespace vt {

void ModulesClass::RebornNow() {
  PlayAudioClipFree(audioKeyReborn, false);
  SceneObject* heroObject = mainCharacter.get();
  // What the runner crashed into and what lies near it goes, so that the run starts again clear.
  if (heroObject) ClearAroundRunner(heroObject->transform().position(), rangeReborn * speedGame);
  if (heroObject) heroObject->SetActive(true);
  HeroController* hero = heroObject ? heroObject->GetComponent<HeroController>() : nullptr;
  // The worn models and the secret box's rewards go before the flags are cleared.
  if (hero) hero->ResetItemUse();
  RebornGame();
  // The runner comes back 3 units above the track.
  if (hero) hero->ReStart(3.0f);
  PlayParticles(parReborn.get());
  PlayAudioClipFree(audioParReborn, false);
  if (EnemyController* chaser = EnemyController::Find()) chaser->ReStart(false);
  if (hero) hero->statusHero = StatusHero::run;
}

// No advert is shown by this build, so there is no banner to hide.
void ModulesClass::CheckShowAds() {}

void ModulesClass::UpdateXPointText() {
  if (Text* t = textXPointPlay.get()) t->SetText("x" + std::to_string(xPointPlayer));
}

int ModulesClass::GetXScoreNow() const {
  const Text* t = textXPointPlay.get();
  // The text reads "x" and the multiplier; anything shorter has no number in it.
  if (!t || t->text.size() <= 1) return 0;
  return IntParseFast(t->text.substr(1));
}

void ModulesClass::ShowPanelEffectAddPoint(int pointAdd, const Vec3& location, SceneObject* parent, float timeDestroy) {
  SceneObject* panel = panelEffectAddPoint.get();
  if (!panel) return;
  SceneObject* clone = Instantiate(*panel, nullptr, location, Quat(1, 0, 0, 0));
  if (parent) clone->SetParent(parent);
  if (SceneObject* label = clone->FindDescendant("TextXPoint"))
    if (auto* text = label->GetComponent<Text>()) text->SetText("+" + std::to_string(pointAdd));
  Destroy(clone, timeDestroy);
}

void ModulesClass::SetBadges(SceneObject* iconBadge, int score) {
  SceneObject* badge = iconBadge ? iconBadge->FindChild("Badge") : nullptr;
  auto* image = badge ? badge->GetComponent<Image>() : nullptr;
  if (!image) return;
  const AssetRef<Sprite> sprite = GetBadgesSprite(static_cast<float>(score));
  image->sprite = sprite;
  image->SetEnabled(static_cast<bool>(sprite));
}

}  // namespace vt
