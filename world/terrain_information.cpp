/*
 * Collects the objects a track chunk shows and hides, remembers their local positions and puts
 * them back whenever the chunk is reused. GetStart fills the lists, and Restart works on what they
 * then hold. Restart either does the whole reset at once or sets startReset, after which Update
 * spends a per-frame budget on it, hiding the insteads before showing the displays. Both routes go
 * through HideInstead and ShowDisplay; runReset is the cursor and typeReset the phase of a spread
 * reset.
 */
#include "world/terrain_information.h"

#include "core/modules.h"
#include "world/chunk_piece.h"

namespace vt {

void TerrainInformation::Reflect(FieldVisitor& v) {
  v.Field("codeTerrain", codeTerrain);
  v.Field("lengthTerrain", lengthTerrain);
  v.Field("listTerrainRan", listTerrainRan);
  v.Field("percentRan", percentRan);
  v.Field("supportMenu", supportMenu);
  v.Field("isWaterTerrain", isWaterTerrain);
  v.Field("fakeFogWater", fakeFogWater);
  v.Field("highFogWater", highFogWater);
  v.Field("objectRotate", objectRotate);
  v.Field("objectTwoSide", objectTwoSide);
  v.Field("objectWater", objectWater);
  v.Field("containDisplays", containDisplays);
  v.Field("containInsteads", containInsteads);
  v.Field("coinDisplays", coinDisplays);
  v.Field("coinInsteads", coinInsteads);
  v.Field("listObjectChilds", listObjectChilds);
  v.Field("listDisplays", listDisplays);
  v.Field("listInsteads", listInsteads);
  v.Field("listOriginPointDisplays", listOriginPointDisplays);
  v.Field("listOriginPointInsteads", listOriginPointInsteads);
  v.Field("handelPerTime", handelPerTime);
}

namespace {
void AddChildren(const Ref<SceneObject>& parent, std::vector<Ref<SceneObject>>& out) {
  if (SceneObject* p = parent.get())
    for (SceneObject* c : p->transform().children()) out.emplace_back(c);
}

// Goes two levels down: the direct children are only rows, so they are not collected and a reset
// leaves their active state alone.
void AddGrandchildren(const Ref<SceneObject>& parent, std::vector<Ref<SceneObject>>& out) {
  if (SceneObject* p = parent.get())
    for (SceneObject* row : p->transform().children())
      for (SceneObject* c : row->transform().children()) out.emplace_back(c);
}

bool IsPiece(SceneObject* o) {
  for (Component* c : o->components())
    if (dynamic_cast<ChunkPiece*>(c)) return true;
  return false;
}

void RestartPiece(SceneObject* o) {
  for (Component* c : o->components())
    if (auto* piece = dynamic_cast<ChunkPiece*>(c)) {
      piece->CallStart();
      return;
    }
}
}  // namespace

void TerrainInformation::GetStart() {
  // Clearing first drops what Reflect loaded and keeps a second call from adding duplicates.
  listDisplays.clear();
  listInsteads.clear();
  AddChildren(containDisplays, listDisplays);
  AddChildren(containInsteads, listInsteads);
  AddGrandchildren(coinDisplays, listDisplays);
  AddGrandchildren(coinInsteads, listInsteads);
  for (const Ref<SceneObject>& ref : listObjectChilds) {
    SceneObject* o = ref.get();
    if (!o) continue;
    // A listed child that is itself a piece becomes one display; any other is treated as a
    // container and gives its direct children.
    if (IsPiece(o)) listDisplays.emplace_back(o);
    else AddChildren(ref, listDisplays);
  }
  listOriginPointDisplays.clear();
  listOriginPointInsteads.clear();
  // Entry i here belongs to entry i of the object list, so an empty reference still gets a zero
  // position to keep the two aligned.
  for (const auto& d : listDisplays) listOriginPointDisplays.push_back(d ? d->transform().localPosition() : Vec3(0));
  for (const auto& d : listInsteads) listOriginPointInsteads.push_back(d ? d->transform().localPosition() : Vec3(0));
}

void TerrainInformation::HideInstead(std::size_t i) {
  if (SceneObject* o = listInsteads[i].get()) {
    if (i < listOriginPointInsteads.size()) o->transform().SetLocalPosition(listOriginPointInsteads[i]);
    o->SetActive(false);
  }
}

void TerrainInformation::ShowDisplay(std::size_t i) {
  if (SceneObject* o = listDisplays[i].get()) {
    if (i < listOriginPointDisplays.size()) o->transform().SetLocalPosition(listOriginPointDisplays[i]);
    o->SetActive(true);
    RestartPiece(o);
  }
}

void TerrainInformation::Restart(bool handleSafe) {
  if (SceneObject* r = objectRotate.get()) r->transform().SetLocalEulerAngles({0, 0, 0});
  // At reducedEffect 0 both objects are shown, at 1 only objectTwoSide, at 2 neither.
  if (SceneObject* t = objectTwoSide.get()) t->SetActive(Modules.reducedEffect != 2);
  if (SceneObject* w = objectWater.get()) w->SetActive(Modules.reducedEffect < 1);
  if (!handleSafe) {
    for (std::size_t i = 0; i < listInsteads.size(); ++i) HideInstead(i);
    for (std::size_t i = 0; i < listDisplays.size(); ++i) ShowDisplay(i);
    // The immediate reset has covered everything, so a spread one still pending is dropped.
    startReset = false;
    return;
  }
  // Rewinding the cursor and phase makes a call during an unfinished spread reset begin again at
  // the first instead.
  runReset = 0;
  typeReset = 0;
  startReset = true;
}

void TerrainInformation::Update() {
  if (!startReset || handelPerTime <= 0) return;
  // With 3 insteads, 2 displays and a budget of 2, the first frame hides 0 and 1, the second hides
  // 2 and shows 0, and the third shows 1, finds the list used up and clears startReset.
  for (int handled = 0; handled < handelPerTime && startReset;) {
    if (typeReset == 0) {
      if (runReset < static_cast<int>(listInsteads.size())) {
        HideInstead(static_cast<std::size_t>(runReset++));
        ++handled;
      } else {
        // Moving to the second phase uses up no slot.
        typeReset = 1;
        runReset = 0;
      }
    } else if (runReset < static_cast<int>(listDisplays.size())) {
      ShowDisplay(static_cast<std::size_t>(runReset++));
      ++handled;
    } else {
      startReset = false;
      runReset = typeReset = 0;
    }
  }
}

}  // namespace vt
