#pragma once
// The daily sets' content, from scene data: the mission item kinds (each an icon for the dialog
// and the panel, and the model spawned on the track) and the challenge letters (each a letter
// and its model), in the order and number the web service's daily pool uses; and the reward
// kinds' icons. Published into Modules when the scene loads.

#include "core/modules_records.h"
#include "engine/scene/asset.h"
#include "engine/scene/component.h"

#include <vector>

namespace vt {

class Sprite;

class MissionsContent : public Component {
  VT_COMPONENT(MissionsContent)
 public:
  /// Index i is the mission item kind i of a mission record.
  std::vector<ListMissionsClass> listMissions;
  std::vector<ListChallengeClass> listChallenge;
  /// Index i is reward kind i (diamonds first, scratch cards last).
  std::vector<AssetRef<Sprite>> listIconBonus;

  void Reflect(FieldVisitor& v) override;
  void Awake() override;
};

}  // namespace vt
