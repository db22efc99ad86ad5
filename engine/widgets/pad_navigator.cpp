#include "engine/widgets/pad_navigator.h"

#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/canvas.h"

#include <cmath>
#include <limits>

namespace vt {

namespace {
// An element counts as lying in a direction while it is no further to the side than this many
// times its distance ahead; beyond that it belongs to another direction.
constexpr float kSideReach = 2;
// Going sideways costs this much more than going ahead when choosing the nearest element.
constexpr float kSideCost = 2;

Vec2 PadDirection() {
  using P = PadButton;
  auto down = [](P a, P b) { return Input::GetPadButtonDown(a) || Input::GetPadButtonDown(b); };
  if (down(P::kDpadUp, P::kStickUp)) return {0, -1};
  if (down(P::kDpadDown, P::kStickDown)) return {0, 1};
  if (down(P::kDpadLeft, P::kStickLeft)) return {-1, 0};
  if (down(P::kDpadRight, P::kStickRight)) return {1, 0};
  return {0, 0};
}
}  // namespace

void PadNavigator::Reflect(FieldVisitor& v) {
  v.Field("firstSelected", firstSelected);
  v.Field("navigate", navigate);
}

void PadNavigator::SetFocus(Selectable* selectable) {
  Selectable* old = focused_.get();
  if (old == selectable) return;
  if (old) old->SetFocused(false);
  focused_ = selectable;
  if (selectable) selectable->SetFocused(true);
}

const std::vector<Selectable*>& PadNavigator::Reachable() {
  reachable_.clear();
  centres_.clear();
  for (const Canvas* canvas : Canvas::Live()) {
    if (!canvas->IsRoot()) continue;
    const std::vector<UiNode>& nodes = canvas->nodes();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      const UiNode& n = nodes[i];
      Selectable* s = n.object ? n.object->GetComponent<Selectable>() : nullptr;
      if (!s || !s->IsInteractable() || n.clippedAway || n.alpha <= 0.001f) continue;
      const Vec2 centre = Apply(n.toScreen, {n.rect.x + n.rect.width / 2, n.rect.y + n.rect.height / 2});
      // What the pointer would press there: the element or something inside it.
      const int hit = canvas->HitTest(centre);
      if (hit < static_cast<int>(i) || hit >= n.end) continue;
      reachable_.push_back(s);
      centres_.push_back(centre);
    }
  }
  return reachable_;
}

bool PadNavigator::StillReachable(const Selectable* selectable) {
  for (const Selectable* s : Reachable())
    if (s == selectable) return true;
  return false;
}

void PadNavigator::FocusFirst() {
  const std::vector<Selectable*>& all = Reachable();
  if (all.empty()) return;
  if (SceneObject* first = firstSelected.get())
    if (Selectable* s = first->GetComponent<Selectable>())
      for (const Selectable* r : all)
        if (r == s) return SetFocus(s);
  // The top-left element: the smallest sum of the two screen coordinates.
  std::size_t best = 0;
  for (std::size_t i = 1; i < all.size(); ++i)
    if (centres_[i].x + centres_[i].y < centres_[best].x + centres_[best].y) best = i;
  SetFocus(all[best]);
}

bool PadNavigator::Move(Vec2 direction) {
  Selectable* from = focused_.get();
  if (!from) {
    FocusFirst();
    return focused_.get() != nullptr;
  }
  const std::vector<Selectable*>& all = Reachable();
  Vec2 origin{0, 0};
  bool found = false;
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i] == from) {
      origin = centres_[i];
      found = true;
    }
  if (!found) return false;
  Selectable* best = nullptr;
  float bestCost = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i] == from) continue;
    const Vec2 d = centres_[i] - origin;
    const float ahead = d.x * direction.x + d.y * direction.y;
    const float side = std::fabs(d.x * direction.y - d.y * direction.x);
    if (ahead <= 0 || side > kSideReach * ahead) continue;
    const float cost = ahead + kSideCost * side;
    if (cost < bestCost) {
      bestCost = cost;
      best = all[i];
    }
  }
  if (!best) return false;
  SetFocus(best);
  return true;
}

void PadNavigator::Submit() {
  if (Selectable* s = focused_.get()) s->Submit();
}

void PadNavigator::Back() {
  Selectable* way = nullptr;
  for (Selectable* s : Reachable())
    if (s->cancel) way = s;
  if (way) way->Submit();
}

void PadNavigator::Update() {
  // A finger or the mouse takes over from the pad.
  if (Input::pointer().phase == PointerPhase::kDown) SetFocus(nullptr);
  if (!navigate) {
    SetFocus(nullptr);
    return;
  }
  if (Selectable* f = focused_.get(); f && !StillReachable(f)) SetFocus(nullptr);
  if (const Vec2 d = PadDirection(); d != Vec2(0, 0)) Move(d);
  if (Input::GetPadButtonDown(PadButton::kA)) {
    // The first element is the page's default: A presses it at once. Any other element is
    // only shown focused by the first press.
    const bool had = focused_.get() != nullptr;
    if (!had) FocusFirst();
    SceneObject* first = firstSelected.get();
    if (had || (focused_.get() && first && focused_->gameObject() == first)) Submit();
  }
  if (Input::GetPadButtonDown(PadButton::kB)) Back();
}

void PadNavigator::OnDisable() { SetFocus(nullptr); }

}  // namespace vt
