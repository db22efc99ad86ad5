/*
 * Drops a trap from a given point, shrunk, and lets it fall and grow frame by frame until it meets
 * a box collider or sinks too low; when set off, it either explodes or closes on a bone.
 * SetTrapDrop raises mesDrop, the flag that lets Update work, and landing or getting lost clears
 * it. SetTrapPlay is a separate entry that does not read that flag; exploNow picks its branch.
 */
#include "world/trap_controller.h"

#include "core/modules.h"
#include "core/scene_helpers.h"
#include "engine/anim/animator.h"
#include "engine/base/random.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/time/time.h"
#include "world/item_information.h"

#include <algorithm>

namespace vt {

namespace {
constexpr int kMinDeduction = 10;
// Excluded: the draw gives 10 to 29.
constexpr int kMaxDeduction = 30;

void Trigger(const Ref<Animator>& animator, const char* name) {
  if (Animator* a = animator.get()) a->SetTrigger(name);
}
}  // namespace

int DrawTrapDeduction() { return Random::Global().Range(kMinDeduction, kMaxDeduction); }

void TrapController::Reflect(FieldVisitor& v) {
  v.Field("speedDrop", speedDrop);
  v.Field("speedGrow", speedGrow);
  v.Field("myAni", myAni);
  v.Field("aniFloat", aniFloat);
  v.Field("exploNow", exploNow);
  v.Field("effectDestroy", effectDestroy);
  v.Field("effectFloat", effectFloat);
  v.Field("mesDrop", mesDrop);
}

void TrapController::SetTrapDrop(const Vec3& pointStart, SceneObject* containTrap) {
  SceneObject* self = gameObject();
  if (containTrap) self->SetParent(containTrap);
  Trigger(aniFloat, "TriIdle");
  if (SceneObject* splash = effectFloat.get()) splash->SetActive(false);
  transform().SetLocalScale(Vec3(kSmallScale));
  transform().SetPosition(pointStart);
  transform().SetRotation(Quat(1, 0, 0, 0));
  mesDrop = true;
}

void TrapController::Update() {
  if (!mesDrop) return;
  // The ray below is exactly as long as this frame's fall, so a fast trap cannot skip through thin
  // ground: at speedDrop 20 and a 0.02 s frame both are 0.4. With zero delta time nothing is cast,
  // moved or grown.
  const float step = speedDrop * Time::deltaTime;
  const float grow = speedGrow * Time::deltaTime;
  const Vec3 p = transform().position();
  // Triggers (pick-ups, sound zones) are looked through: only solid ground stops the fall.
  if (step > 0)
    if (auto hit = Physics::Raycast(p, {0, -1, 0}, step, Layers::kAll, false);
        hit && dynamic_cast<BoxCollider*>(hit->collider))
      return Land(*hit);
  const Vec3 s = transform().localScale();
  transform().SetLocalScale({std::min(s.x + grow, 1.0f), std::min(s.y + grow, 1.0f), std::min(s.z + grow, 1.0f)});
  transform().SetPosition({p.x, p.y - step, p.z});
  // Measured in the parent's space, unlike the world position moved above.
  if (transform().localPosition().y < kLostHeight) {
    mesDrop = false;
    gameObject()->SetActive(false);
  }
}

void TrapController::Land(const RaycastHit& hit) {
  if (hit.gameObject->CompareTag("WaterSurface")) {
    Trigger(aniFloat, "TriPlay");
    PlayParticles(effectFloat.get());
  }
  SceneObject* self = gameObject();
  // Joins the parent of the ground it hit, as its sibling; the world position is set after this,
  // so the change of parent cannot shift it.
  self->SetParent(hit.gameObject->parent());
  transform().SetLocalScale(Vec3(1));
  transform().SetPosition({hit.point.x, hit.point.y - kSinkDepth, hit.point.z});
  mesDrop = false;
  if (auto* item = self->GetComponent<ItemInformation>()) item->CallStart();
}

void TrapController::SetTrapPlay(SceneObject* boneTrap) {
  SceneObject* self = gameObject();
  if (exploNow) {
    Modules.ExploTrapBoom(DrawTrapDeduction());
    if (const SceneObject* effect = effectDestroy.get())
      Instantiate(*effect, nullptr, transform().position(), Quat(1, 0, 0, 0));
    self->SetActive(false);
    return;
  }
  if (!boneTrap) return;
  self->SetParent(boneTrap);
  transform().SetLocalScale(Vec3(kSmallScale));
  // Relative to the bone, so it must follow SetParent.
  transform().SetLocalPosition(Vec3(0));
  Modules.PlayAudioClipFree(Modules.audioTrapClose, false);
  Trigger(myAni, "TriPlay");
}

}  // namespace vt
