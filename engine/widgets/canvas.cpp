/*
 * Flattens the objects below a root canvas into a list of laid-out nodes and draws from it.
 * Enabling a root registers it as a draw source; CollectDrawLists then calls BuildDrawList, which
 * runs Refresh, which clears the lists and fills them again through the recursive Visit. Parents
 * are stored before their children, so a node can inherit from a finished parent, drawing runs
 * forwards and hit testing backwards. FindNode and HitTest read the last refresh, and their
 * indices hold only until the next one.
 */
#include "engine/widgets/canvas.h"

#include "engine/scene/scene_object.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/content_size_fitter.h"
#include "engine/widgets/gradient.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/mask.h"
#include "engine/widgets/pointer_router.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/ui_component.h"

#include <algorithm>
#include <cmath>

namespace vt {

namespace {
std::vector<Canvas*>& LiveCanvases() {
  static std::vector<Canvas*> live;
  return live;
}
// Shared by all canvases, so no two layouts get the same stamp; the first is 1, which leaves 0 for
// a canvas not yet laid out.
std::uint64_t nextStamp = 0;
}  // namespace

Canvas::~Canvas() {
  if (registered_) {
    std::erase(LiveCanvases(), this);
    UnregisterUiDrawSource(this);
  }
}

void Canvas::Reflect(FieldVisitor& v) {
  v.Field("sortOrder", sortOrder);
  v.Field("referenceResolution", referenceResolution);
  v.Field("scaleMode", scaleMode);
  v.Field("matchWidthOrHeight", matchWidthOrHeight);
  v.Field("scaleFactor", scaleFactor);
}

const std::vector<Canvas*>& Canvas::Live() { return LiveCanvases(); }

// Compares addresses without following the pointer, so it can be asked about a canvas that may
// already be destroyed.
bool Canvas::IsLive(const Canvas* canvas) {
  const auto& live = LiveCanvases();
  return std::find(live.begin(), live.end(), canvas) != live.end();
}

bool Canvas::IsRoot() const {
  for (SceneObject* o = gameObject()->parent(); o; o = o->parent())
    if (auto* c = o->GetComponent<Canvas>(); c && c->enabled()) return false;
  return true;
}

void Canvas::OnEnable() {
  // A nested canvas stays unregistered; Visit of the outer canvas lays its objects out like other
  // elements.
  if (registered_ || !IsRoot()) return;
  registered_ = true;
  LiveCanvases().push_back(this);
  RegisterUiDrawSource(this);
}

void Canvas::OnDisable() {
  if (!registered_) return;
  registered_ = false;
  std::erase(LiveCanvases(), this);
  UnregisterUiDrawSource(this);
}

void Canvas::Update() {
  if (registered_) PointerRouter::RouteFrame();
}

// For a 960 x 1200 screen and a 480 x 800 reference the ratios are 2 and 1.5: expand gives 1.5 (a
// canvas of 640 x 800), shrink gives 2 (480 x 600) and an even match about 1.73. Sizes of zero or
// less give 1, which keeps the division and the logarithms defined.
float Canvas::ScaleFor(Vec2 screen) const {
  if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  const Vec2 ratio = screen / referenceResolution;
  switch (scaleMode) {
    case CanvasScaleMode::kShrink: return std::max(ratio.x, ratio.y);
    case CanvasScaleMode::kMatchWidthOrHeight: {
      // Blended in log space, so that halving one side and doubling the other cancel out.
      const float t = Clamp01(matchWidthOrHeight);
      return std::exp2(std::log2(ratio.x) * (1 - t) + std::log2(ratio.y) * t);
    }
    case CanvasScaleMode::kConstantPixelSize: return scaleFactor > 0 ? scaleFactor : 1;
    case CanvasScaleMode::kExpand:
    default: return std::min(ratio.x, ratio.y);
  }
}

// Scale and size must be set before Visit, which reads both for the root node and passes the scale
// on to fitters and layout hooks.
void Canvas::Refresh(Vec2 screen) {
  stamp_ = ++nextStamp;
  screen_ = screen;
  scale_ = ScaleFor(screen);
  size_ = screen / scale_;
  nodes_.clear();
  graphics_.clear();
  Visit(gameObject(), -1);
}

// Appends the object's node, then those of its children. An inactive object drops out with its
// whole branch.
void Canvas::Visit(SceneObject* o, int parent) {
  if (!o->activeSelf()) return;
  // One pass over the components finds what the layout needs.
  RectTransform* rt = nullptr;
  ContentSizeFitter* fitter = nullptr;
  CanvasGroup* group = nullptr;
  Mask* mask = nullptr;
  Gradient* gradient = nullptr;
  bool hooks = false;
  // An object's graphics are all added before its children are visited, so a first index and a
  // count describe them. Disabled ones are included and skipped when drawing or hit testing.
  const int firstGraphic = static_cast<int>(graphics_.size());
  for (Component* c : o->components()) {
    UiComponent* u = UiComponent::Of(c);
    if (!u) continue;
    // The first RectTransform counts, enabled or not; of the other kinds the last enabled one
    // does.
    switch (u->kind()) {
      case UiKind::kRectTransform: if (!rt) rt = static_cast<RectTransform*>(u); break;
      case UiKind::kContentSizeFitter: if (u->enabled()) fitter = static_cast<ContentSizeFitter*>(u); break;
      case UiKind::kCanvasGroup: if (u->enabled()) group = static_cast<CanvasGroup*>(u); break;
      case UiKind::kMask: if (u->enabled()) mask = static_cast<Mask*>(u); break;
      case UiKind::kGradient: if (u->enabled()) gradient = static_cast<Gradient*>(u); break;
      default: break;
    }
    if (Graphic* g = u->AsGraphic()) graphics_.push_back(g);
    hooks = hooks || u->AsLayoutHook();
  }

  const int index = static_cast<int>(nodes_.size());
  UiNode n;
  n.object = o;
  n.parent = parent;
  n.rectTransform = rt;
  n.gradient = gradient;
  n.hideGraphics = mask && !mask->showMaskGraphic;
  n.firstGraphic = firstGraphic;
  n.graphicCount = static_cast<int>(graphics_.size()) - firstGraphic;
  if (parent < 0) {
    // The canvas itself covers the screen; canvas units are y up from its lower-left corner.
    n.rect = {0, 0, size_.x, size_.y};
    // Flips y: at scale 1.5 on a 960 x 1200 screen, canvas point (0, 0) lands at (0, 1200) and
    // (640, 800) at (960, 0).
    n.toScreen = Translate2({0, screen_.y}) * Scale2({scale_, -scale_});
  } else {
    // This reference is good only until the push_back below, which may reallocate nodes_.
    const UiNode& p = nodes_[static_cast<std::size_t>(parent)];
    n.clip = p.clip;
    n.clippedAway = p.clippedAway;
    n.alpha = p.alpha;
    n.interactable = p.interactable;
    n.blocksRaycasts = p.blocksRaycasts;
    if (rt) {
      const Vec2 parentSize{p.rect.width, p.rect.height};
      // Has to come before the size is worked out, because it changes sizeDelta.
      if (fitter) fitter->Fit(*rt, parentSize, scale_);
      const Vec2 origin{p.rect.x, p.rect.y};
      const Vec2 lo = origin + rt->anchorMin * parentSize;
      const Vec2 hi = origin + rt->anchorMax * parentSize;
      // In a parent 480 wide, anchors 0 to 1 with a sizeDelta of -20 give a width of 460. With a
      // centred pivot and no offset, the pivot sits at 240 from the parent's left edge and the
      // rectangle starts at -230 from it.
      const Vec2 size = hi - lo + rt->sizeDelta;
      const Vec2 pivotAt = lo + (hi - lo) * rt->pivot + rt->anchoredPosition;
      // The pivot is the origin of the element's space, so the rotation and scale below turn and
      // stretch around it.
      n.rect = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
      const Transform& t = o->transform();
      n.toScreen = p.toScreen * Translate2(pivotAt);
      const float angle = t.localEulerAngles().z;
      if (angle != 0) n.toScreen = n.toScreen * Rotate2(angle);
      const Vec3& s = t.localScale();
      if (s.x != 1 || s.y != 1) n.toScreen = n.toScreen * Scale2({s.x, s.y});
    } else {
      // Without a RectTransform the object's own transform is ignored and its children are laid
      // out as if directly in the parent.
      n.rect = p.rect;
      n.toScreen = p.toScreen;
    }
  }
  if (group) {
    // Under an inherited alpha of 0.5, a group at 0.5 gives 0.25, or 0.5 when it ignores its
    // parents.
    n.alpha = (group->ignoreParentGroups ? 1.0f : n.alpha) * Clamp01(group->alpha);
    n.interactable = (group->ignoreParentGroups || n.interactable) && group->interactable;
    n.blocksRaycasts = (group->ignoreParentGroups || n.blocksRaycasts) && group->blocksRaycasts;
  }
  if (mask) {
    const Rect bounds = TransformedBounds(n.toScreen, n.rect);
    // The clip is an upright box in screen space, so a rotated mask clips to its bounds. A clip
    // without width reads as no clip at all, hence the separate clippedAway flag for an empty
    // intersection.
    n.clip = n.clip.width > 0 ? Intersect(n.clip, bounds) : bounds;
    if (n.clip.width <= 0 || n.clip.height <= 0) n.clippedAway = true;
  }
  if (rt) {
    rt->rect_ = n.rect;
    rt->toScreen_ = n.toScreen;
    rt->laidOutPosition_ = rt->anchoredPosition;
    rt->canvas_ = this;
    rt->layoutStamp_ = stamp_;
  }
  nodes_.push_back(n);
  // Hooks run after this node is stored but before the children are visited, so changes they make
  // to the children's rectangles count in this same layout.
  if (hooks)
    for (Component* c : o->components())
      if (UiComponent* u = UiComponent::Of(c); u && u->enabled())
        if (UiLayoutHook* hook = u->AsLayoutHook()) hook->OnCanvasLayout(nodes_.back(), scale_);
  for (SceneObject* child : o->transform().children()) Visit(child, index);
  // One past the last descendant: node 3 with two descendants ends at 6. The node is looked up
  // again because the recursion may have moved nodes_.
  nodes_[static_cast<std::size_t>(index)].end = static_cast<int>(nodes_.size());
}

int Canvas::FindNode(const SceneObject* object) const {
  if (const auto* rt = object ? FindUi<RectTransform>(object, UiKind::kRectTransform) : nullptr; rt && rt->canvas() == this)
    for (std::size_t i = 0; i < nodes_.size(); ++i)
      if (nodes_[i].rectTransform == rt) return static_cast<int>(i);
  for (std::size_t i = 0; i < nodes_.size(); ++i)
    if (nodes_[i].object == object) return static_cast<int>(i);
  return -1;
}

// Goes from the last drawn to the first, so the topmost graphic wins. Alpha and hideGraphics are
// not looked at: a fully faded element still takes the pointer unless blocksRaycasts is off.
int Canvas::HitTest(Vec2 screen) const {
  for (int i = static_cast<int>(nodes_.size()) - 1; i >= 0; --i) {
    const UiNode& n = nodes_[static_cast<std::size_t>(i)];
    if (n.clippedAway || !n.blocksRaycasts || n.graphicCount == 0) continue;
    if (n.clip.width > 0 && !n.clip.Contains(screen)) continue;
    // Testing in the element's own space lets a plain rectangle test work for rotated and scaled
    // elements.
    const Vec2 local = Apply(glm::inverse(n.toScreen), screen);
    for (int g = n.firstGraphic + n.graphicCount - 1; g >= n.firstGraphic; --g) {
      const Graphic* graphic = graphics_[static_cast<std::size_t>(g)];
      if (graphic->raycastTarget && graphic->enabled() && graphic->HitTest(local, n.rect)) return i;
    }
  }
  return -1;
}

const UiDrawList& Canvas::BuildDrawList(Vec2 screen) {
  Refresh(screen);
  list_.Clear();
  list_.order = sortOrder;
  const Rect screenRect{0, 0, screen.x, screen.y};
  for (const UiNode& n : nodes_) {
    // Skips only this node's own graphics; its children have nodes of their own and are judged
    // separately.
    if (n.clippedAway || n.alpha <= 0.001f || n.graphicCount == 0 || n.hideGraphics) continue;
    // Elements outside their mask (rows scrolled away) or off screen cost nothing to draw.
    const Rect bounds = TransformedBounds(n.toScreen, n.rect);
    const Rect& area = n.clip.width > 0 ? n.clip : screenRect;
    if (bounds.xMax() < area.x || bounds.x > area.xMax() || bounds.yMax() < area.y || bounds.y > area.yMax()) continue;
    UiBuilder b(list_);
    b.toScreen = n.toScreen;
    b.rect = n.rect;
    b.clip = n.clip;
    b.alpha = n.alpha;
    b.scale = scale_;
    b.gradient = n.gradient;
    for (int g = n.firstGraphic; g < n.firstGraphic + n.graphicCount; ++g) {
      Graphic* graphic = graphics_[static_cast<std::size_t>(g)];
      if (!graphic->enabled()) continue;
      // Set anew for each graphic, as Emit can change the builder it is given.
      b.gradientBottom = n.rect.y;
      b.gradientTop = n.rect.yMax();
      graphic->Emit(b);
    }
  }
  return list_;
}

void Canvas::CollectDrawLists(int screenWidth, int screenHeight, std::vector<const UiDrawList*>& out) {
  if (!registered_ || !isActiveAndEnabled()) return;
  // Hands out a pointer to list_, which the next build overwrites.
  out.push_back(&BuildDrawList({static_cast<float>(screenWidth), static_cast<float>(screenHeight)}));
}

}  // namespace vt
