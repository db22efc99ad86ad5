#pragma once
// A texture drawn in the element's rectangle, such as a downloaded avatar. uvRect is the part
// of the texture shown: x, y, width, height in 0..1, y down from the texture's top row.

#include "engine/render/texture.h"
#include "engine/scene/asset.h"
#include "engine/widgets/graphic.h"

namespace vt {

class RawImage : public Graphic {
  VT_COMPONENT(RawImage)
 public:
  AssetRef<Texture> texture;
  Vec4 uvRect{0, 0, 1, 1};

  void Reflect(FieldVisitor& v) override {
    ReflectGraphic(v);
    v.Field("texture", texture);
    v.Field("uvRect", uvRect);
  }
  void SetTexture(std::shared_ptr<Texture> t) { texture = AssetRef<Texture>(std::move(t)); }
  void Emit(UiBuilder& builder) override {
    builder.AddRect(texture.get(), builder.rect, {uvRect.x, uvRect.y, uvRect.z, uvRect.w}, TintedColor());
  }
};

}  // namespace vt
