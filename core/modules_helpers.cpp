// Small shared helpers of Modules: durations, parsing, look-ups and item models.

#include "core/item_add_hero.h"
#include "core/modules.h"
#include "engine/scene/engine.h"
#include "engine/scene/layers.h"

#include <cstdint>

namespace vt {

Vec2 ModulesClass::GetTimeItemUse(TypeItems codeItem) const {
  Vec2 base = timeUseSkis;
  int level = levelUpgradeSkis;
  float k = timeAddPerLevel;
  switch (codeItem) {
    case TypeItems::sneaker: base = timeUsePower; level = levelUpgradePower; break;
    case TypeItems::magnet: base = timeUseMagnet; level = levelUpgradeMagnet; break;
    case TypeItems::jetpack: base = timeUseRocket; level = levelUpgradeRocket; k = timeAddPerLevel * 0.5f; break;
    case TypeItems::xpoint: base = timeUseXPoint; level = levelUpgradeXPoint; break;
    case TypeItems::hoverbike: base = timeUseCable; level = levelUpgradeCable; k = timeAddPerLevel * 0.5f; break;
    case TypeItems::jetball: base = timeUseJetBall; level = levelUpgradeJetBall; k = timeAddPerLevel * 0.5f; break;
    case TypeItems::doubleCoin: base = timeUseDouble; level = levelUpgradeDouble; break;
    default: break;
  }
  const float add = k * static_cast<float>(level);
  return {base.x + add, base.y + add};
}

int ModulesClass::SecondsToTimePerFrame(int seconds) {
  // Truncated toward zero: the number of whole physics steps in that time.
  return static_cast<int>(static_cast<float>(seconds) / 0.02f);
}

// Expects decimal digits only, since no character is checked: "407" builds up as 4, 40, 407, and
// an empty string gives 0. The sum is unsigned so that a number too long for 32 bits wraps instead
// of being undefined behaviour.
int ModulesClass::IntParseFast(const std::string& value) {
  std::uint32_t r = 0;
  for (char c : value) r = r * 10u + static_cast<std::uint32_t>(static_cast<int>(static_cast<unsigned char>(c)) - '0');
  return static_cast<int>(r);
}

SceneObject* ModulesClass::GetChildGameObject(SceneObject* obj, const std::string& name) {
  return obj ? obj->FindDescendant(name) : nullptr;
}

// Returns null, creating nothing, unless the item carries an ItemAddHero with a record for
// codeBody; the first matching record wins. An item already attached under nameItem is not looked
// for, so a second call adds another clone.
SceneObject* ModulesClass::SetModelUseItem(SceneObject* tran, const std::string& codeBody, SceneObject* itemAdd,
                                           const std::string& nameItem) {
  if (!tran || !itemAdd) return nullptr;
  auto* setup = itemAdd->GetComponent<ItemAddHero>();
  if (!setup) return nullptr;
  const SetupItemBody* record = nullptr;
  for (const SetupItemBody& s : setup->setupItem)
    if (s.codeBody == codeBody) {
      record = &s;
      break;
    }
  if (!record) return nullptr;
  SceneObject* anchor = GetChildGameObject(tran, record->nameBoneAdd);
  // A body without the named bone still gets the item, attached to its root object.
  if (!anchor) anchor = tran;
  SceneObject* clone = Instantiate(*itemAdd, nullptr, anchor->transform().position(), Quat(1, 0, 0, 0));
  clone->SetName(nameItem);
  clone->SetParent(anchor);
  // The record's pose is relative to the anchor, so it is applied only once the clone has its
  // parent.
  clone->transform().SetLocalPosition(record->localPoint);
  clone->transform().SetLocalEulerAngles(record->localAngle);
  clone->transform().SetLocalScale(record->localScale);
  return clone;
}

void ModulesClass::RemoveModelUseItem(SceneObject* tran, const std::string& nameItem) {
  if (SceneObject* item = GetChildGameObject(tran, nameItem)) Destroy(item);
}

SceneObject* ModulesClass::GetModelUseItem(SceneObject* tran, const std::string& nameItem) {
  return GetChildGameObject(tran, nameItem);
}

// The item stays attached and is returned, so the caller can show it again without a new clone;
// null means none was found.
SceneObject* ModulesClass::HideModelUseItem(SceneObject* tran, const std::string& nameItem) {
  SceneObject* item = GetChildGameObject(tran, nameItem);
  if (item) item->SetActive(false);
  return item;
}

void ModulesClass::SetLayer(SceneObject* parent, const std::string& layerName, bool includeChildren) {
  if (!parent) return;
  // An unknown layer name leaves the whole subtree as it was.
  const int layer = Layers::NameToLayer(layerName);
  if (layer < 0) return;
  parent->SetLayer(layer);
  if (!includeChildren) return;
  for (SceneObject* child : parent->transform().children()) SetLayer(child, layerName, true);
}

// Picks the highest mark reached: 12000 passes 1000, 5000 and 10000, giving index 2. A score under
// 1000, or a badge beyond the end of listBadge, yields an empty reference.
AssetRef<Sprite> ModulesClass::GetBadgesSprite(float score) const {
  static const float kMarks[] = {1000, 5000, 10000, 50000, 100000, 1000000, 10000000};
  int badge = -1;
  for (int i = 0; i < 7; ++i)
    if (score >= kMarks[i]) badge = i;
  if (badge < 0 || badge >= static_cast<int>(listBadge.size())) return {};
  return listBadge[badge];
}

// The endpoints are separate strings built once from linkHost, so changing linkHost alone would
// leave them on the old host. Their paths must match the initialisers in OnlineState. An empty
// host also makes ServiceOff() true.
void ModulesClass::SetServerHost(const std::string& host) {
  // No host: every endpoint is empty and the requests fail at once without asking anyone.
  const auto at = [&host](const char* path) {
    return host.empty() ? std::string() : host + "/Orbitpine/Quillrun/" + path;
  };
  linkHost = host;
  linkLoadData = at("AssetBundles/");
  linkVersionData = at("AssetBundles/GetVersion.php");
  linkPost = at("PostScoreFW.php");
  linkLike = at("PostLikeFW.php");
  linkPostTop = at("PostToperFW.php");
  linkPostDCScore = at("PostDCScoreFW.php");
  linkGet = at("GetScoreFW.php");
  linkGetRank = at("GetScoreRankFW.php");
  linkGetCountry = at("GetScoreCountryFW.php");
  linkGetMissions = at("GetMissions.php");
  linkGetChallenge = at("GetChallenge.php");
  linkGetTop = at("GetToperFW.php");
  linkGetDCScore = at("GetDCScoreFW.php");
  linkAvatarNull = at("Avatars/");
  linkChange = at("ChangeLink.php");
}

}  // namespace vt
