#include "ui/hud_guide.h"

#include "engine/anim/animator.h"
#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/rect_transform.h"

#include <array>

namespace vt {

namespace {
struct GuideKey {
  const char* name;
  /// The swipe arrow's rotation for this move (the arrow points left at rest).
  float arrowDegrees;
};
constexpr std::array<GuideKey, 4> kKeys{{{"KeyLeft", 0}, {"KeyRight", 180}, {"KeyUp", 270}, {"KeyDown", 90}}};
}  // namespace

void HudGuide::Reflect(FieldVisitor& v) {
  v.Field("dimmedAlpha", dimmedAlpha);
  v.Field("lifted", lifted);
  v.Field("lift", lift);
}

void HudGuide::OnEnable() {
  if (Input::isMobilePlatform()) swipes_ = true;
  Lift(lift);
}

void HudGuide::OnDisable() { Lift(0); }

void HudGuide::Lift(float by) {
  if (by == lifted_) return;
  for (const Ref<SceneObject>& o : lifted)
    if (auto* r = o ? o.get()->GetComponent<RectTransform>() : nullptr) r->anchoredPosition.y += by - lifted_;
  lifted_ = by;
}

SceneObject* HudGuide::TaughtKey() const {
  for (const GuideKey& k : kKeys)
    if (SceneObject* key = gameObject()->FindDescendant(k.name); key && key->activeSelf())
      if (auto* a = key->GetComponent<Animator>(); a && a->IsInState("Play")) return key;
  return nullptr;
}

void HudGuide::Update() {
  // A press that moves is a swipe: the player uses the pointer, so the guide shows swipes.
  const PointerState& p = Input::pointer();
  if (p.pressed() && p.position != p.downPosition) swipes_ = true;
  SceneObject* taught = TaughtKey();
  SceneObject* arrow = gameObject()->FindChild("ArrowGuide");
  for (const GuideKey& k : kKeys) {
    SceneObject* key = gameObject()->FindDescendant(k.name);
    if (!key || !key->activeSelf()) continue;
    if (auto* group = key->GetComponent<CanvasGroup>()) group->alpha = !taught || key == taught ? 1 : dimmedAlpha;
    if (swipes_ && key == taught && arrow) arrow->transform().SetLocalEulerAngles({0, 0, k.arrowDegrees});
  }
  if (!swipes_ || Input::isMobilePlatform()) return;
  // On a desktop the runner's steps show the keys; with swipes the arrow stands in for them
  // while a move is taught. The keys stay active but unseen, so that their animators follow
  // the steps.
  if (arrow && arrow->activeSelf() != (taught != nullptr)) arrow->SetActive(taught != nullptr);
  if (SceneObject* row = gameObject()->FindChild("Keys"))
    if (auto* group = row->GetComponent<CanvasGroup>()) group->alpha = 0;
}

}  // namespace vt
