/*
 * Turns a sprite and its fill settings into triangles for the element's rectangle. Emit fills a
 * local mesh through BuildMesh, then hands it to the builder with the texture and tint. BuildMesh
 * picks the shape by imageType and leaves the vertices to the geometry functions. Without a sprite
 * it maps uv 0..1 and the texture is null.
 */
#include "engine/widgets/image.h"

#include <algorithm>

namespace vt {

void Image::Reflect(FieldVisitor& v) {
  ReflectGraphic(v);
  v.Field("sprite", sprite);
  v.Field("imageType", imageType);
  v.Field("fillMethod", fillMethod);
  v.Field("fillOrigin", fillOrigin);
  v.Field("fillClockwise", fillClockwise);
  v.Field("fillAmount", fillAmount);
  v.Field("fillCenter", fillCenter);
  v.Field("preserveAspect", preserveAspect);
  v.Field("pixelsPerUnitMultiplier", pixelsPerUnitMultiplier);
}

void Image::BuildMesh(const Rect& rect, UiMesh& out) const {
  const Sprite* s = sprite.get();
  const Rect uv = s ? SpriteUv(*s) : Rect{0, 0, 1, 1};
  Rect r = rect;
  if (preserveAspect && s && s->rect.height > 0 && imageType != ImageType::kSliced)
    r = FitAspect(rect, s->rect.width / s->rect.height);
  switch (imageType) {
    case ImageType::kSliced: {
      // With no borders, or a sprite size that would divide by zero below, the image is a plain
      // rectangle.
      if (!s || s->border == Vec4(0) || s->rect.width <= 0 || s->rect.height <= 0) {
        out.AddRect(r, uv);
        break;
      }
      // Borders are sprite pixels; a sprite of 100 pixels per unit matches canvas units.
      const float unitsPerPixel = 100.0f / (std::max(1e-3f, s->pixelsPerUnit) * std::max(1e-3f, pixelsPerUnitMultiplier));
      // The same borders in texture space: 10 pixels of a 50-pixel-wide sprite whose uv width is
      // 0.5 give 0.1.
      const Vec4 uvBorder{s->border.x / s->rect.width * uv.width, s->border.y / s->rect.height * uv.height,
                          s->border.z / s->rect.width * uv.width, s->border.w / s->rect.height * uv.height};
      BuildSliced(r, uv, s->border * unitsPerPixel, uvBorder, fillCenter, out);
      break;
    }
    case ImageType::kFilled:
      BuildFilled(r, uv, fillMethod, fillOrigin, fillClockwise, fillAmount, out);
      break;
    case ImageType::kSimple:
    default:
      out.AddRect(r, uv);
      break;
  }
}

void Image::Emit(UiBuilder& builder) {
  UiMesh mesh;
  BuildMesh(builder.rect, mesh);
  builder.AddMesh(sprite ? sprite->texture.get() : nullptr, mesh, TintedColor());
}

}  // namespace vt
