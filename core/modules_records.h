#pragma once
// Plain records held by the global state and filled from scene data.

#include "engine/render/texture.h"
#include "engine/scene/asset.h"
#include "engine/scene/object.h"
#include "engine/scene/reflection.h"
#include "engine/scene/scene_object.h"

#include <string>
#include <vector>

namespace vt {

class SceneObject;

/// Where an item model is attached on a given character body.
struct SetupItemBody {
  std::string codeBody;
  std::string nameBoneAdd;
  Vec3 localPoint{0, 0, 0};
  Vec3 localAngle{0, 0, 0};
  Vec3 localScale{1, 1, 1};
  void Reflect(FieldVisitor& v) {
    v.Field("codeBody", codeBody);
    v.Field("nameBoneAdd", nameBoneAdd);
    v.Field("localPoint", localPoint);
    v.Field("localAngle", localAngle);
    v.Field("localScale", localScale);
  }
};

/// A scene's chunk codes, in order.
struct ListCodeTerrain {
  std::vector<std::string> listTerrain;
  void Reflect(FieldVisitor& v) { v.Field("listTerrain", listTerrain); }
};

/// A scene's chunk objects, in order.
struct ListUseTerrain {
  std::vector<Ref<SceneObject>> listTerrain;
  void Reflect(FieldVisitor& v) { v.Field("listTerrain", listTerrain); }
};

struct ListMissionsClass {
  AssetRef<Sprite> icon;
  Ref<SceneObject> model;
  void Reflect(FieldVisitor& v) {
    v.Field("icon", icon);
    v.Field("model", model);
  }
};

struct ListChallengeClass {
  std::string value;
  Ref<SceneObject> model;
  void Reflect(FieldVisitor& v) {
    v.Field("value", value);
    v.Field("model", model);
  }
};

/// A hoverboard code and its shop icon.
struct IconHoverBuy {
  std::string code;
  AssetRef<Sprite> icon;
  void Reflect(FieldVisitor& v) {
    v.Field("code", code);
    v.Field("icon", icon);
  }
};

/// A country code and its flag picture.
struct ListSpriteFlags {
  std::string code;
  AssetRef<Sprite> icon;
  ListSpriteFlags() = default;
  ListSpriteFlags(std::string codeInput, AssetRef<Sprite> iconInput) : code(std::move(codeInput)), icon(std::move(iconInput)) {}
  void Reflect(FieldVisitor& v) {
    v.Field("code", code);
    v.Field("icon", icon);
  }
};

}  // namespace vt
