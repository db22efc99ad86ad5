/*
 * Hands the scene's praise banners to Modules once, on Awake; effectAvatar is only held here for
 * others to read.
 */
#include "world/score_templates.h"

#include "core/modules.h"
#include "localization/language_tables.h"

namespace vt {

void ScoreTemplates::Reflect(FieldVisitor& v) {
  v.Field("praiseGood", praiseGood);
  v.Field("praiseAwesome", praiseAwesome);
  v.Field("praisePerfect", praisePerfect);
  v.Field("praiseExcellent", praiseExcellent);
  v.Field("effectAvatar", effectAvatar);
}

void ScoreTemplates::Awake() {
  const auto publish = [](std::vector<Ref<SceneObject>>& slots, const Ref<SceneObject>& banner) {
    // Every language slot gets a reference to the same banner, so a slot index is valid whatever
    // the language; an unset banner leaves the list empty.
    if (slots.empty() && banner) slots.assign(kLanguageSlotCount, banner);
  };
  publish(Modules.textGood, praiseGood);
  publish(Modules.textAwesome, praiseAwesome);
  publish(Modules.textPerfect, praisePerfect);
  publish(Modules.textExcellent, praiseExcellent);
}

}  // namespace vt
