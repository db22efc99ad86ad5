// The menu's information: the hoverboard and key counters with their pop-ups, the player's
// badge, picture and flag, the week's leader, the weekly reward and the key-shop labels.

#include "ui/page_main_game.h"

#include "core/modules.h"
#include "core/save_load_data.h"
#include "engine/anim/animator.h"
#include "engine/base/math.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "localization/language_tables.h"
#include "online/load_list_enemy.h"
#include "ui/language_text.h"
#include "ui/page_main_shared.h"

#include <string>

namespace vt {

namespace {
// Seconds between two looks for the leader's picture address, and the weekly reward's stay.
constexpr float kTopRetry = 1;
constexpr float kWeekRewardShowTime = 10;

// No picture leaves the frame around the image empty rather than a blank square.
void ShowSprite(const Ref<SceneObject>& ref, const AssetRef<Sprite>& sprite) {
  auto* image = page_main::Get<Image>(ref);
  if (!image) return;
  image->sprite = sprite;
  image->SetEnabled(static_cast<bool>(sprite));
}

// The flag of the player's saved country, or the world's when none is saved.
AssetRef<Sprite> MyFlag() {
  const std::string code = SaveLoadData::LoadData("CodeCountry", true);
  return Modules.GetIconFlag(code.empty() ? "Null" : code);
}

// Yields null for a missing object, for too few children and for a child without a Text, so
// callers test the result and skip that label. With two children, index 1 is the last that passes
// the count check.
Text* ChildText(SceneObject* o, int index) {
  if (!o || o->transform().childCount() <= index) return nullptr;
  return o->transform().GetChild(index)->GetComponent<Text>();
}
}  // namespace

WeekRewardPay WeekRewardOf(int typeWeekReward) {
  static constexpr WeekRewardPay kPlaces[] = {{250000, "1"}, {150000, "2"}, {50000, "3"}};
  // The range check must come before the table lookup, since place n sits at index n - 1: type 2
  // reads index 1 and pays 150000, while type 0 would index before the table.
  if (typeWeekReward < 1 || typeWeekReward > 3) return {0, "1"};
  return kPlaces[typeWeekReward - 1];
}

void PageMainGame::UpdateMyInfo() {
  ShowSprite(myAvatar, Modules.fbMyAvatar ? Modules.fbMyAvatar : Modules.iconAvatarNull);
  ShowSprite(myFlag, MyFlag());
  // A name holding the literal "Null" counts as no name, just like an empty one, and the label
  // falls back to the localized text.
  const bool named = !Modules.fbName.empty() && Modules.fbName != "Null";
  page_main::SetText(textPlayerName, named ? Modules.fbName : InLanguage(AllLanguages::topNoName));
  page_main::SetText(textScoreTop, Modules.scoreTop > 0 ? std::to_string(Modules.scoreTop) : "");
  const int score = RoundToInt(Modules.totalScore);
  auto* animator = page_main::Get<Animator>(panelIconMe);
  // The first pass puts the badge in place directly and leaves the animator idle, so the change
  // animation plays only for a badge that differs on a later refresh.
  if (firstChangeBadge) {
    Modules.SetBadges(panelIconMe.get(), score);
    firstChangeBadge = false;
    if (animator) animator->SetTrigger("TriIdle");
    return;
  }
  const auto* badge = page_main::Get<Image>(myBadge);
  // The sprite now on the image serves as the record of the last badge shown; without a badge
  // image nothing counts as changed.
  const bool changed = badge && badge->sprite != Modules.GetBadgesSprite(static_cast<float>(score));
  // The badge's animation applies the new badge with its sound; without one it changes now.
  if (!animator) {
    if (changed) Modules.SetBadges(panelIconMe.get(), score);
    return;
  }
  animator->SetTrigger(changed ? "TriPlay" : "TriIdle");
}

void PageMainGame::EffectAddSkisKeys() {
  if (Modules.statusGame != StatusGame::menu) return;
  if (Modules.totalSkis != oldValueSkis) {
    Modules.ShowPanelEffectAddPoint(Modules.totalSkis - oldValueSkis, Vec3{0}, parentSkis.get(), kCounterPopTime);
    Invoke("UpdateNewTotalSkis", kCounterPopTime);
    // Moved on at once rather than with the delayed text, otherwise another call within the delay
    // would pop up the same difference again.
    oldValueSkis = Modules.totalSkis;
  }
  if (Modules.totalKey != oldValueKeys) {
    Modules.ShowPanelEffectAddPoint(Modules.totalKey - oldValueKeys, Vec3{0}, parentKey.get(), kCounterPopTime);
    Invoke("UpdateNewTotalKey", kCounterPopTime);
    oldValueKeys = Modules.totalKey;
  }
}

// Reads the total when the timer fires, so a change made during the delay is already included.
void PageMainGame::UpdateNewTotalSkis() { page_main::SetText(textSkis, std::to_string(Modules.totalSkis)); }

void PageMainGame::UpdateNewTotalKey() { page_main::SetText(textKey, std::to_string(Modules.totalKey)); }

// Shows the leader once an address is known, and until then calls itself again through a timer. A
// caller starting it afresh should cancel the pending call and zero runTimeWait first, as EndIntro
// does, or two chains would share one counter.
void PageMainGame::UpdateAvatarTop() {
  if (!Modules.linkIconTop.empty()) {
    if (LoadListEnemy* loader = LoadListEnemy::Find()) loader->LoadImageTop(Modules.linkIconTop);
    ShowSprite(flagTop, Modules.GetIconFlag(Modules.codeCountryTop));
    return;
  }
  // With timeWaitTop at 5, the first five calls without an address each schedule another look, and
  // the sixth falls through to the player's own picture.
  if (runTimeWait < timeWaitTop) {
    runTimeWait += 1;
    Invoke("UpdateAvatarTop", kTopRetry);
    return;
  }
  // No leader yet: the slot shows the player.
  runTimeWait = 0;
  ShowSprite(avatarTop, Modules.fbMyAvatar ? Modules.fbMyAvatar : Modules.iconAvatarNull);
  ShowSprite(flagTop, MyFlag());
}

void PageMainGame::PayWeekReward() {
  const WeekRewardPay pay = WeekRewardOf(Modules.typeWeekReward);
  // Cleared as soon as it is read, so a repeated call finds type 0 and adds no coins.
  Modules.typeWeekReward = 0;
  Modules.totalCoin += pay.amount;
  // The coins are added and saved before the dialog is looked up, so a scene without the dialog
  // still pays.
  Modules.SaveCoin();
  SceneObject* box = mesWeekReward.get();
  if (!box) return;
  box->SetActive(true);
  // The dialog's labels are found by child position: 1 is the rank, 2 the title, 3 the detail.
  // Reordering the children would put the texts in the wrong places.
  if (Text* rank = ChildText(box, 1)) rank->SetText(pay.rank);
  if (Text* title = ChildText(box, 2)) {
    title->SetText(InLanguage(AllLanguages::menuTitleWeekReward));
    UseFont(title, AllLanguages::listFontLangA);
  }
  if (Text* detail = ChildText(box, 3)) {
    std::string line = InLanguage(AllLanguages::menuDetailWeekReward);
    const std::string amount = std::to_string(pay.amount);
    // Fills in every '?' of the translated line, resuming after the inserted digits: an amount of
    // 50000 placed at position 0 continues the search from position 5.
    for (std::size_t at = line.find('?'); at != std::string::npos; at = line.find('?', at + amount.size()))
      line.replace(at, 1, amount);
    detail->SetText(line);
    UseFont(detail, AllLanguages::listFontLangA);
  }
  Invoke("HideMesWeekReward", kWeekRewardShowTime);
}

void PageMainGame::HideMesWeekReward() { page_main::SetShown(mesWeekReward, false); }

// Writes the key total straight to its own label, without the pop-up delay that textKey goes
// through.
void PageMainGame::UpdateKeys() { page_main::SetText(textTotalKeySave, std::to_string(Modules.totalKey)); }

// The number is displayed as passed in, after the translated phrase and a space; it is not
// compared with the keys the player owns.
void PageMainGame::UpdateNeedKeys(int total) {
  page_main::SetText(textNeedKeys, InLanguage(AllLanguages::playKeyNeed) + " " + std::to_string(total));
}

}  // namespace vt
