#pragma once
// What the scene gives the runner's power-ups, published into Modules when it wakes: the worn
// models (each with the attachment records of every body), the speed lines of flights and the
// blue arrow, the secret box's multiplier messages and the timer bars' icons. A slot the scene
// already filled is left as it is.

#include "engine/render/texture.h"
#include "engine/scene/asset.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

#include <vector>

namespace vt {

class PowerUpScene : public Component {
  VT_COMPONENT(PowerUpScene)
 public:
  Ref<SceneObject> itemShoeLeft, itemShoeRight, itemMagnet, itemRocket, itemCable, itemJetBall;
  Ref<SceneObject> parSpeedFly;
  Ref<SceneObject> mesMultiplyX30, mesMultiplyX50, mesMultiplyX80, mesMultiplyX100, mesMultiplyX150;
  /// The bars' icons by the power-up's icon number (1 sneakers ... 7 double coins; 0 unused).
  std::vector<AssetRef<Sprite>> listIconItem;

  void Reflect(FieldVisitor& v) override;
  void Awake() override;
};

}  // namespace vt
