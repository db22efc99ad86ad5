/*
 * Decides on each reuse whether an item shows, then runs it while it is live. CallStart applies
 * its refusals, the percent roll and the choice of model in turn, and sets startNow only when all
 * pass; Update does nothing without that flag. A live item spins, moves, sounds once and is
 * switched off when far enough behind. Coins and airborne pieces start with their children hidden,
 * and PopIn shows them near the runner.
 */
#include "world/item_information.h"

#include "core/modules.h"
#include "engine/scene/engine.h"
#include "engine/time/time.h"
#include "progression/task_data.h"
#include "world/high_items_controller.h"
#include "world/move_to_magnet.h"
#include "world/random_pick.h"
#include "world/track_piece.h"

#include <cmath>

namespace vt {

namespace {
// Items farther sideways than this never play their sound (another street).
constexpr float kSoundSideways = 50;
}  // namespace

void ItemInformation::Reflect(FieldVisitor& v) {
  v.Field("typeItem", typeItem);
  v.Field("percentShow", percentShow);
  v.Field("speedMove", speedMove);
  v.Field("objectOther", objectOther);
  v.Field("objectMore", objectMore);
  v.Field("pointFllow", pointFllow);
  v.Field("meshShow", meshShow);
  v.Field("speedRotate", speedRotate);
  v.Field("heightItem", heightItem);
  v.Field("audioPlay", audioPlay);
  v.Field("playedAudio", playedAudio);
  v.Field("valueText", valueText);
  v.Field("indexText", indexText);
  v.Field("checkShowItems", checkShowItems);
  v.Field("startNow", startNow);
}

void ItemInformation::Awake() {
  if (typeItem != TypeItems::coin || GetComponent<MoveToMagnet>()) return;
  // An enabled MoveToMagnet means a pull is under way, so leaving it on would make Pull refuse
  // this coin.
  gameObject()->AddComponent<MoveToMagnet>()->SetEnabled(false);
}

void ItemInformation::SwitchOff() {
  startNow = false;
  gameObject()->SetActive(false);
}

// Every refusal ends in SwitchOff. Those before the percent roll start neither object list; a
// failed roll starts objectOther in the item's place, and a passed one starts objectMore.
void ItemInformation::CallStart() {
  const TypeItems kind = typeItem;
  if (Modules.useTakeBag && kind != TypeItems::endBag) return SwitchOff();
  if (Modules.gameGuide == "YES" && kind != TypeItems::trap && kind != TypeItems::playAudio) return SwitchOff();
  if (Modules.statusGame != StatusGame::play && kind != TypeItems::playAudio) {
    if (RunHalted()) return SwitchOff();
    // The cleared stretch grows with the item's own speed in either direction; an item with
    // speedMove 0 is refused only up to rangeTakeOff.
    if (InRunUp() && transform().position().z <= Modules.rangeTakeOff + kRunUpPerSpeed * std::abs(speedMove))
      return SwitchOff();
  }
  // During a high ride ground items give way to the pieces HighItemsController marked with
  // heightItem in its Awake.
  if (OnHighRide() && !heightItem && kind != TypeItems::trap && kind != TypeItems::endBag) return SwitchOff();
  if (kind == TypeItems::missions && Modules.dataMissionsUse.empty()) return SwitchOff();
  if (kind == TypeItems::challenge && Modules.dataChallengeUse.empty()) return SwitchOff();
  if (!RollPercent(percentShow)) {
    StartChunkObjects(objectOther);
    return SwitchOff();
  }
  StartChunkObjects(objectMore);
  if (PopsIn()) {
    // Only the children are hidden: the item itself stays active so that Update can watch for the
    // runner.
    for (SceneObject* child : transform().children()) child->SetActive(false);
    checkShowItems = true;
  }
  if (kind == TypeItems::chestTemple) gameObject()->SendMessage("ResetChest");
  if (!ChooseModel()) return SwitchOff();
  startNow = true;
  playedAudio = false;
}

// Other types keep the model they have and pass. A false result makes CallStart switch the item
// off.
bool ItemInformation::ChooseModel() {
  if (typeItem == TypeItems::challenge) {
    // The next letter the word needs; a word already complete has none to show.
    const std::size_t collected = Modules.listTextColect.size();
    if (collected >= Modules.listTextRequire.size()) return false;
    // The count doubles as the next index: with two letters collected, index 2 is the third letter
    // required.
    indexText = static_cast<int>(collected);
    valueText = Modules.listTextRequire[collected];
    for (const ListChallengeClass& record : Modules.listChallenge)
      if (record.value == valueText)
        if (const SceneObject* model = record.model.get()) {
          ReplaceMesh(*model);
          return true;
        }
    return false;
  }
  if (typeItem == TypeItems::missions) {
    const int index = Modules.indexItemMissions;
    if (index < 0 || index >= static_cast<int>(Modules.listMissions.size())) return false;
    const SceneObject* model = Modules.listMissions[static_cast<std::size_t>(index)].model.get();
    if (!model) return false;
    ReplaceMesh(*model);
  }
  return true;
}

// The old model is destroyed first, or each reuse would leave another one under the item.
void ItemInformation::ReplaceMesh(const SceneObject& model) {
  if (SceneObject* old = meshShow.get()) Destroy(old);
  SceneObject* shown = Instantiate(model, gameObject());
  shown->transform().SetLocalPosition(Vec3(0));
  shown->SetActive(true);
  meshShow = shown;
}

void ItemInformation::CallStartObject(const std::vector<Ref<SceneObject>>& listObject) {
  StartChunkObjects(listObject);
}

void ItemInformation::ResetItem() {
  playedAudio = false;
  startNow = false;
  // A magnet pull turns the coin with LookAt, so the rotation has to be cleared before the next
  // use.
  transform().SetLocalEulerAngles(Vec3(0));
}

void ItemInformation::OnDisable() {
  // If the object's own flag is still set, it was hidden from above; clearing it keeps the item
  // hidden when the chunk is shown again.
  SceneObject* self = gameObject();
  // Hidden with its chunk: the chunk is being recycled or cleared.
  if (typeItem == TypeItems::endBag && self->activeSelf()) SwitchOff();
}

void ItemInformation::Update() {
  if (!startNow) return;
  const float dt = Time::deltaTime;
  if (typeItem != TypeItems::challenge)
    if (SceneObject* mesh = meshShow.get(); mesh && mesh->activeInHierarchy())
      mesh->transform().Rotate({0, speedRotate * dt, 0});
  Vec3 p = transform().position();
  if (Modules.statusGame == StatusGame::play) {
    if (speedMove != 0 && p.z <= Modules.rangeRunObj) {
      // p is updated together with the transform, so the range tests below see the moved position.
      p.z += dt * speedMove * Modules.speedGame * kPieceSpeedScale;
      transform().SetPosition(p);
    }
    if (!playedAudio && p.z <= Modules.rangeShowCoin && std::abs(p.x) < kSoundSideways) {
      playedAudio = true;
      Modules.PlayAudioClipFree(audioPlay, false);
    }
    if (p.z <= -Modules.rangeHireBack) {
      // Reported only here, so a barrel switched off earlier does not count as passed.
      if (typeItem == TypeItems::boomTNT) TaskData::Report(TaskEvent::barrelPassed);
      return SwitchOff();
    }
  }
  // Outside the play check, so pieces can also appear before play begins, though without the
  // sparkle.
  if (checkShowItems && PopsIn()) PopIn(p);
}

void ItemInformation::PopIn(const Vec3& position) {
  // checkShowItems stays set on these returns, so the test repeats each frame until the piece's
  // layer is the one in use.
  if (heightItem ? !AirborneLayerInUse() : OnHighRide()) return;
  const SceneObject* hero = Modules.mainCharacter.get();
  const Vec3 h = hero ? hero->transform().position() : Vec3(0);
  const float ahead = position.z - h.z;
  // An item level with the runner or behind does not pop in. Without a main character, distances
  // are taken from the origin.
  if (ahead <= 0 || ahead > Modules.rangeShowCoin || std::abs(position.x - h.x) > Modules.rangeShowCoin) return;
  // The sparkle becomes a child of this item, so it has to be attached before the loop below
  // switches the children on.
  if (Modules.reducedEffect < 2 && Modules.statusGame == StatusGame::play)
    if (HighItemsController* pool = HighItemsController::Find()) pool->PlayEffectCoin(gameObject());
  for (SceneObject* child : transform().children()) child->SetActive(true);
  checkShowItems = false;
}

}  // namespace vt
