#pragma once
// A scratch-off cover: a texture over the element that a round brush erases wherever the
// finger drags across it. It reports the erased fraction (0..1) to its listeners after every
// change, tells once when the fraction reaches the threshold, and can be reset to fully
// covered. The cover is the sprite when one is given, else a silver foil drawn here; either
// is tinted by the colour. A texel counts as erased once it is more than half transparent.

#include "engine/render/texture.h"
#include "engine/scene/asset.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/pointer_handler.h"
#include "engine/widgets/ui_event.h"

#include <memory>

namespace vt {

class ScratchSurface : public Graphic, public PointerHandler {
  VT_COMPONENT(ScratchSurface)
 public:
  AssetRef<Sprite> coverSprite;
  /// Brush radius in canvas units.
  float brushRadius = 22;
  /// Cover texels per canvas unit (the cover is at most 1024 texels a side).
  float texelsPerUnit = 1;
  float threshold = 0.8f;
  UiEvent<float> onProgress;
  UiEvent<> onThresholdReached;

  ScratchSurface() { color = {1, 1, 1, 1}; }
  PointerHandler* AsPointerHandler() override { return this; }
  void Reflect(FieldVisitor& v) override;
  static void DeclareMethods(MethodTable<ScratchSurface>& m) { m.Add<&ScratchSurface::ResetCover>("ResetCover"); }
  void Emit(UiBuilder& builder) override;

  float erasedFraction() const { return total_ > 0 ? static_cast<float>(erased_) / static_cast<float>(total_) : 0; }
  /// Covers the whole surface again (and re-arms the threshold).
  void ResetCover();
  /// Erases a brush stroke between two points of the element's space.
  void EraseStroke(Vec2 from, Vec2 to);
  void EraseAt(Vec2 point) { EraseStroke(point, point); }
  const Texture* cover() const { return texture_.get(); }

  bool AcceptsPointer() const override { return isActiveAndEnabled(); }
  bool KeepsPress() const override { return true; }
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerHeld(const PointerEvent& e) override;

 private:
  /// Makes the cover for the element's current size; false when it has none yet.
  bool EnsureCover();
  void PaintCover();
  bool Stamp(Vec2 texel, float radius);

  std::shared_ptr<Texture> texture_;
  Rect coverRect_;  // the element rectangle the cover was made for
  int total_ = 0;
  int erased_ = 0;
  bool thresholdReported_ = false;
  Vec2 last_{0, 0};
};

}  // namespace vt
