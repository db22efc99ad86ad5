#include "world/item_information.h"

namespace vt {

void ItemInformation::Reflect(FieldVisitor& v) {
  v.Field("typeItem", typeItem);
  v.Field("percentShow", percentShow);
  v.Field("speedMove", speedMove);
  v.Field("objectOther", objectOther);
  v.Field("objectMore", objectMore);
  v.Field("pointFllow", pointFllow);
  v.Field("meshShow", meshShow);
  v.Field("speedRotate", speedRotate);
  v.Field("heightItem", heightItem);
  v.Field("audioPlay", audioPlay);
  v.Field("playedAudio", playedAudio);
  v.Field("valueText", valueText);
  v.Field("indexText", indexText);
  v.Field("checkShowItems", checkShowItems);
  v.Field("startNow", startNow);
}

void ItemInformation::CallStart() { startNow = true; }

void ItemInformation::CallStartObject(const std::vector<Ref<SceneObject>>&) {}

void ItemInformation::ResetItem() {
  playedAudio = false;
  startNow = false;
}

void ItemInformation::Update() {}

}  // namespace vt
