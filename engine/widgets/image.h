#pragma once
// A sprite (or a plain colour when it has none) drawn in the element's rectangle: whole,
// nine-sliced by the sprite's borders, or filled part way (progress bars, radial cooldowns).

#include "engine/render/texture.h"
#include "engine/scene/asset.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/image_geometry.h"
#include "engine/widgets/ui_enums.h"

VT_ENUM_NAMES(ImageType, {"simple", ImageType::kSimple}, {"sliced", ImageType::kSliced}, {"filled", ImageType::kFilled})
VT_ENUM_NAMES(FillMethod, {"horizontal", FillMethod::kHorizontal}, {"vertical", FillMethod::kVertical},
              {"radial360", FillMethod::kRadial360})
VT_ENUM_NAMES(FillOrigin, {"left", FillOrigin::kLeft}, {"right", FillOrigin::kRight}, {"bottom", FillOrigin::kBottom},
              {"top", FillOrigin::kTop})

namespace vt {

class Image : public Graphic {
  VT_COMPONENT(Image)
 public:
  AssetRef<Sprite> sprite;
  /// "type" names the component in data, hence imageType.
  ImageType imageType = ImageType::kSimple;
  FillMethod fillMethod = FillMethod::kRadial360;
  FillOrigin fillOrigin = FillOrigin::kTop;
  bool fillClockwise = true;
  float fillAmount = 1;
  /// Sliced images: draw the middle (false leaves a frame).
  bool fillCenter = true;
  /// Simple and filled images keep the sprite's proportions, centred in the rectangle.
  bool preserveAspect = false;
  /// Sliced images: borders drawn this many times thinner (2 halves them).
  float pixelsPerUnitMultiplier = 1;

  void Reflect(FieldVisitor& v) override;
  void Emit(UiBuilder& builder) override;
  /// Builds the image's triangles for a rectangle (what Emit draws).
  void BuildMesh(const Rect& rect, UiMesh& out) const;
  void SetSprite(std::shared_ptr<Sprite> s) { sprite = AssetRef<Sprite>(std::move(s)); }
};

}  // namespace vt
