/*
 * Carries an obstacle from the reuse of its chunk until it is switched off. CallStart decides from
 * the run's state and a percent roll whether it shows, and arms Update through startNow. In play,
 * Update moves a train, settles the horn once and removes the obstacle far behind; after a crash
 * it only clears what lies behind the runner.
 */
#include "world/barrier_controller.h"

#include "core/modules.h"
#include "engine/render/mesh_renderer.h"
#include "engine/time/time.h"
#include "progression/task_data.h"
#include "world/material_slot.h"
#include "world/random_pick.h"
#include "world/track_piece.h"

#include <cmath>

namespace vt {

void BarrierController::Reflect(FieldVisitor& v) {
  v.Field("lengthBarrier", lengthBarrier);
  v.Field("percentShow", percentShow);
  v.Field("speedMove", speedMove);
  v.Field("objectOther", objectOther);
  v.Field("objectMore", objectMore);
  v.Field("farMoreHide", farMoreHide);
  v.Field("listLights", listLights);
  v.Field("audioHorn", audioHorn);
  v.Field("percentPlay", percentPlay);
  v.Field("distancePlay", distancePlay);
  v.Field("statusPlay", statusPlay);
  v.Field("startNow", startNow);
  v.Field("listMaterials", listMaterials);
}

// Clearing startNow keeps Update idle in play even if something else shows the object again.
void BarrierController::SwitchOff() {
  startNow = false;
  gameObject()->SetActive(false);
}

void BarrierController::CallStart() {
  if (Modules.useTakeBag || Modules.gameGuide == "YES" || RunHalted()) return SwitchOff();
  const float nearEnd = transform().position().z - 0.5f * lengthBarrier;
  // A faster train needs more room: with speedMove -2 the barred stretch grows by 2 *
  // kRunUpPerSpeed.
  if (InRunUp() && nearEnd <= Modules.rangeTakeOff + kRunUpPerSpeed * std::abs(speedMove)) return SwitchOff();
  if (OnHighRide() && lengthBarrier <= kShortLength) return SwitchOff();
  // Only a lost roll starts objectOther; the exits above start neither list.
  if (!RollPercent(percentShow)) {
    StartChunkObjects(objectOther);
    return SwitchOff();
  }
  StartChunkObjects(objectMore);
  // DecideHorn leaves the lights on, so a reused train has to begin with them off.
  if (SceneObject* lights = listLights.get()) lights->SetActive(false);
  statusPlay = false;
  startNow = true;
  PaintLivery();
}

void BarrierController::CallStartObject(const std::vector<Ref<SceneObject>>& listObject) {
  StartChunkObjects(listObject);
}

void BarrierController::PaintLivery() {
  if (listMaterials.empty()) return;
  // Drawn once before the loop, so the carriages of one train match.
  const AssetRef<Material>* livery = RandomPick(Modules.listMaterTrain);
  if (!livery || !*livery) return;
  for (const Ref<SceneObject>& carriage : listMaterials)
    if (MeshRenderer* slot = MaterialSlot(carriage.get(), 1)) slot->ApplyMaterial(**livery);
}

void BarrierController::Update() {
  const Vec3 p = transform().position();
  if (Modules.statusGame == StatusGame::over) return ClearBehindCrash(p);
  if (!startNow || Modules.statusGame != StatusGame::play) return;
  const float nearEnd = p.z - 0.5f * lengthBarrier;
  if (speedMove != 0 && nearEnd <= Modules.rangeRunObj) {
    const float step = Time::deltaTime * speedMove * Modules.speedGameNow * kPieceSpeedScale;
    transform().SetPosition({p.x, p.y, p.z + step});
  }
  // nearEnd + lengthBarrier is the far end, so the whole obstacle must lie rangeHireBack +
  // farMoreHide behind z = 0.
  if (nearEnd <= -lengthBarrier - Modules.rangeHireBack - farMoreHide) {
    ReportPassed();
    return SwitchOff();
  }
  if (!statusPlay && nearEnd <= distancePlay) DecideHorn(p);
}

void BarrierController::DecideHorn(const Vec3& position) {
  // Set before the tests, so a runner out of reach or a lost roll uses up the one chance of this
  // reuse.
  statusPlay = true;
  const SceneObject* hero = Modules.mainCharacter.get();
  if (!hero) return;
  const Vec3 h = hero->transform().position();
  if (std::abs(h.y - position.y) > kHornHeight || std::abs(h.x - position.x) > kHornSideways) return;
  if (!RollPercent(percentPlay)) return;
  Modules.PlayAudioClipFree(audioHorn, false);
  if (SceneObject* lights = listLights.get()) lights->SetActive(true);
}

void BarrierController::ReportPassed() const {
  const SceneObject* o = gameObject();
  if (o->CompareTag("Barrier")) TaskData::Report(TaskEvent::barrierPassed);
  else if (o->CompareTag("MonoTrain") || o->CompareTag("GroundTrain")) TaskData::Report(TaskEvent::trainPassed);
}

void BarrierController::ClearBehindCrash(const Vec3& position) {
  const SceneObject* hero = Modules.mainCharacter.get();
  const Vec3 h = hero ? hero->transform().position() : Vec3(0);
  // Compares the far end: with length 10 and farMoreHide 0 the centre must be more than 5 behind
  // the runner.
  const bool behind = position.z - h.z + 0.5f * lengthBarrier + farMoreHide < 0;
  if (behind && std::abs(position.x - h.x) <= kClearSideways) SwitchOff();
}

}  // namespace vt
