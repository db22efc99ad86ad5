#pragma once
// The templates of the run score's feedback, kept in the scene (inactive) and published where
// the score step finds them: the praise banners into Modules (one template for every language
// slot, which takes the word of the player's language when it shows); the track streamer takes
// the overtaking burst from here when its own field is empty. A list the scene already filled
// is left as it is.

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace vt {

class ScoreTemplates : public Component {
  VT_COMPONENT(ScoreTemplates)
 public:
  Ref<SceneObject> praiseGood, praiseAwesome, praisePerfect, praiseExcellent;
  Ref<SceneObject> effectAvatar;

  void Reflect(FieldVisitor& v) override;
  void Awake() override;
};

}  // namespace vt
