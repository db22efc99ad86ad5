#pragma once
// The root of an interface: lays out the elements below it on a reference canvas (480 x 800
// by default) scaled to the window, routes the pointer to them and draws them into one draw
// list that the renderer puts over the 3D view in ascending sortOrder. A Canvas below
// another Canvas is an ordinary element of the outer one.
//
// Scaling: kExpand (the default) fits the whole reference size on screen, so the canvas is at
// least 480 x 800 units and grows along the longer side; kShrink fills the screen with it;
// kMatchWidthOrHeight blends between matching the width (0) and the height (1);
// kConstantPixelSize uses scaleFactor pixels per unit.

#include "engine/render/ui_draw_list.h"
#include "engine/scene/component.h"
#include "engine/widgets/ui_enums.h"
#include "engine/widgets/ui_node.h"

#include <vector>

namespace vt {

enum class CanvasScaleMode : std::uint8_t { kExpand, kShrink, kMatchWidthOrHeight, kConstantPixelSize };

}  // namespace vt

VT_ENUM_NAMES(CanvasScaleMode, {"expand", CanvasScaleMode::kExpand}, {"shrink", CanvasScaleMode::kShrink},
              {"matchWidthOrHeight", CanvasScaleMode::kMatchWidthOrHeight},
              {"constantPixelSize", CanvasScaleMode::kConstantPixelSize})

namespace vt {

class Graphic;

class Canvas : public Component, public UiDrawSource {
  VT_COMPONENT(Canvas)
 public:
  /// Before every other Update, so that the pointer is routed before game code reads it.
  static constexpr int kExecutionOrder = -10000;

  int sortOrder = 0;
  Vec2 referenceResolution{480, 800};
  CanvasScaleMode scaleMode = CanvasScaleMode::kExpand;
  float matchWidthOrHeight = 0.5f;
  float scaleFactor = 1;

  ~Canvas() override;
  void Reflect(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void CollectDrawLists(int screenWidth, int screenHeight, std::vector<const UiDrawList*>& out) override;

  /// Screen pixels per canvas unit for a screen size.
  float ScaleFor(Vec2 screen) const;
  /// Lays every element out for a screen size (the pointer router and drawing do this).
  void Refresh(Vec2 screen);
  /// Refreshes, then builds the draw list.
  const UiDrawList& BuildDrawList(Vec2 screen);

  // --- the last refresh ---
  float scale() const { return scale_; }
  /// The canvas in canvas units (the screen divided by the scale).
  Vec2 size() const { return size_; }
  Vec2 ScreenToCanvas(Vec2 screen) const { return {screen.x / scale_, (screen_.y - screen.y) / scale_}; }
  const std::vector<UiNode>& nodes() const { return nodes_; }
  /// The node of an object laid out by this canvas, or -1.
  int FindNode(const SceneObject* object) const;
  /// The topmost graphic that takes the pointer at a screen point: its node, or -1.
  int HitTest(Vec2 screen) const;
  std::uint64_t layoutStamp() const { return stamp_; }
  /// Not nested in another canvas (only those route and draw).
  bool IsRoot() const;

  /// Enabled root canvases, in the order they were enabled.
  static const std::vector<Canvas*>& Live();
  static bool IsLive(const Canvas* canvas);

 private:
  void Visit(SceneObject* object, int parent);

  std::vector<UiNode> nodes_;
  std::vector<Graphic*> graphics_;
  UiDrawList list_;
  Vec2 screen_{0, 0};
  Vec2 size_{0, 0};
  float scale_ = 1;
  std::uint64_t stamp_ = 0;
  bool registered_ = false;
};

}  // namespace vt
