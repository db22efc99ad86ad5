// The main page's buttons and what they open. Every page and dialog reachable from the page is
// one row of kEntries: a page container replaces the main page and starts its controller, a
// dialog opens over it. A row whose object is not in the scene leaves its button greyed and
// deaf, so that plugging a page in is setting its reference in the scene.

#include "ui/page_main_game.h"

#include "core/modules.h"
#include "core/page_controller.h"
#include "engine/anim/animator.h"
#include "engine/base/log.h"
#include "engine/widgets/button.h"
#include "engine/widgets/graphic.h"
#include "platform/ads_manager.h"
#include "progression/task_data.h"
#include "ui/dialog_motion.h"
#include "ui/interface_look.h"
#include "ui/page_main_shared.h"
#include "ui/task_list_box.h"

#include <array>

namespace vt {

namespace {

struct PageEntry {
  PageId id;
  /// The field of the page (and of Modules) that holds the object.
  const char* field;
  Ref<SceneObject> PageMainGame::*target;
  /// A page container, else a dialog.
  bool page;
  /// The operation that prepares a dialog, sent to its object; null for none.
  const char* prepare;
  /// The button's object under the page; null for a dialog that no menu button opens.
  const char* button;
};

using P = PageMainGame;
constexpr PageEntry kEntries[] = {
    {PageId::pauseGame, "mesPauseGame", &P::mesPauseGame, false, "ShowMessageBox", "ButtonPause"},
    {PageId::setting, "mesSetting", &P::mesSetting, false, "StartShowMessage", "ButtonSetting"},
    {PageId::ranking, "containAchievement", &P::containAchievement, true, nullptr, "ButtonRanking"},
    {PageId::hero, "containHeroConstruct", &P::containHeroConstruct, true, nullptr, "ButtonHero"},
    {PageId::shop, "containShopItem", &P::containShopItem, true, nullptr, "ButtonShop"},
    {PageId::rank, "containRank", &P::containRank, true, nullptr, "ButtonRank"},
    {PageId::spinWheel, "containWheelSpin", &P::containWheelSpin, true, nullptr, "ButtonSpin"},
    {PageId::skisMenu, "getSkisBox", &P::getSkisBox, false, "ShowMessageBox", "ButtonSkis"},
    {PageId::keyMenu, "getKeysBox", &P::getKeysBox, false, "ShowMessageBox", "ButtonKey"},
    {PageId::missions, "missionsBox", &P::missionsBox, false, nullptr, "ButtonMissions"},
    {PageId::challenge, "challengeBox", &P::challengeBox, false, nullptr, "ButtonChallenge"},
    {PageId::task, "listTaskBox", &P::listTaskBox, false, "StartShowMessage", "ButtonTask"},
    {PageId::rate, "rateBox", &P::rateBox, false, "StartShowMessage", "ButtonRate"},
    {PageId::shareFB, "shareFBBox", &P::shareFBBox, false, "StartShowMessage", "ButtonShare"},
    {PageId::buyHoverMore, "mesBuyHoverMore", &P::mesBuyHoverMore, false, "StartShowMessage", nullptr},
    {PageId::buyScoreMore, "mesBuyScoreMore", &P::mesBuyScoreMore, false, "StartShowMessage", nullptr},
};

const PageEntry& EntryOf(PageId id) {
  for (const PageEntry& e : kEntries)
    if (e.id == id) return e;
  return kEntries[0];
}

// The page's dialogs that no button opens, for the gate and the state dump.
struct DialogField {
  const char* field;
  Ref<SceneObject> PageMainGame::*target;
};
constexpr DialogField kOtherDialogs[] = {
    {"mesCountTime", &P::mesCountTime},       {"mesNotEnoughKey", &P::mesNotEnoughKey},
    {"mesSaveMeBox", &P::mesSaveMeBox},       {"mesSaveMeFullBox", &P::mesSaveMeFullBox},
    {"listLanguageBox", &P::listLanguageBox}, {"inviteFBBox", &P::inviteFBBox},
    {"bonusFirstBox", &P::bonusFirstBox},     {"resultOnlineBox", &P::resultOnlineBox},
};

constexpr DialogField kPages[] = {
    {"containMainGame", &P::containMainGame},   {"containHeroConstruct", &P::containHeroConstruct},
    {"containAchievement", &P::containAchievement}, {"containShopItem", &P::containShopItem},
    {"containHighScore", &P::containHighScore}, {"containOpenBox", &P::containOpenBox},
    {"containWheelSpin", &P::containWheelSpin}, {"containScratchCard", &P::containScratchCard},
    {"containRank", &P::containRank},
};

// The task book lives on the menu's own screen object: it is open when its dialog is.
bool DialogShown(const PageMainGame& page, Ref<SceneObject> PageMainGame::*target) {
  if (target == &P::listTaskBox) return TaskListBox::IsOpen();
  return page_main::Shown(page.*target);
}

void ClickSound() { Modules.PlayAudioClipFree(Modules.audioButton, false); }

}  // namespace

void PageMainGame::Press(PageId id) {
  ClickSound();
  OpenPage(id);
}

bool PageMainGame::PageAvailable(PageId id) const { return static_cast<bool>(this->*EntryOf(id).target); }

bool PageMainGame::OpenPage(PageId id) {
  const PageEntry& e = EntryOf(id);
  SceneObject* target = (this->*e.target).get();
  if (!target) {
    Log(std::string("PageMainGame: ") + e.field + " is not in the scene, nothing opened");
    return false;
  }
  if (e.page) {
    page_main::SetShown(containMainGame, false);
    vt::OpenPage(target);
    return true;
  }
  if (auto* motion = target->GetComponent<DialogMotion>()) {
    motion->Open();
  } else {
    target->SetActive(true);
    if (auto* animator = target->GetComponent<Animator>()) animator->SetTrigger("TriOpen");
  }
  if (e.prepare) target->SendMessage(e.prepare);
  return true;
}

void PageMainGame::UpdatePageButtons() {
  for (const PageEntry& e : kEntries) {
    if (!e.button) continue;
    SceneObject* o = gameObject()->FindDescendant(e.button);
    auto* button = o ? o->GetComponent<Button>() : nullptr;
    if (!button) continue;
    const bool available = PageAvailable(e.id);
    button->interactable = available;
    // A button that waits for its page wears the disabled grey and presses nothing in.
    if (Graphic* g = button->targetGraphic ? button->targetGraphic.get() : o->GetComponent<Graphic>()) {
      if (!available && g->color != look::kDisabled) {
        buttonColors_[e.button] = g->color;
        g->color = look::kDisabled;
      } else if (available) {
        if (auto kept = buttonColors_.find(e.button); kept != buttonColors_.end()) g->color = kept->second;
      }
    }
  }
}

std::string PageMainGame::OpenPageName() const {
  for (const DialogField& p : kPages)
    if (page_main::Shown(this->*p.target)) return p.field;
  return "";
}

std::vector<std::string> PageMainGame::ShownDialogs() const {
  std::vector<std::string> shown;
  for (const PageEntry& e : kEntries)
    if (!e.page && DialogShown(*this, e.target)) shown.emplace_back(e.field);
  for (const DialogField& d : kOtherDialogs)
    if (DialogShown(*this, d.target)) shown.emplace_back(d.field);
  return shown;
}

void PageMainGame::ButtonPauseGameClick() { Press(PageId::pauseGame); }
void PageMainGame::ButtonSettingClick() { Press(PageId::setting); }
void PageMainGame::ButtonRankingClick() { Press(PageId::ranking); }
void PageMainGame::ButtonHeroClick() {
  AdsManager::Instance().HideBanner();
  Press(PageId::hero);
}
void PageMainGame::ButtonShopClick() { Press(PageId::shop); }
void PageMainGame::ButtonRankClick() { Press(PageId::rank); }

void PageMainGame::ButtonSpinWheel() {
  ClickSound();
  if (!PageAvailable(PageId::spinWheel)) return;
  Modules.nextPageWheelSpin = "MenuGame";
  OpenPage(PageId::spinWheel);
}

void PageMainGame::ButtonSkisMenuClick() { Press(PageId::skisMenu); }
void PageMainGame::ButtonKeyMenuClick() { Press(PageId::keyMenu); }
void PageMainGame::ButtonMissionsClick() { Press(PageId::missions); }
void PageMainGame::ButtonChallengeClick() { Press(PageId::challenge); }

void PageMainGame::ButtonTaskClick() {
  ClickSound();
  // What the run left to save is written before the book shows it.
  TaskData::FlushTaskSave();
  OpenPage(PageId::task);
}

void PageMainGame::ButtonRateClick() { Press(PageId::rate); }

void PageMainGame::ButtonShareFacebook() {
  ClickSound();
  if (Modules.CheckReceivedFB()) return;
  OpenPage(PageId::shareFB);
}

// The invite button makes its sound only.
void PageMainGame::ButtonInviteFacebook() { ClickSound(); }

// The free-key advert grants nothing itself: the free keys come from their own dialog.
void PageMainGame::ButtonViewAdsClick() {
  ClickSound();
  Modules.itemBonusViewAds = "Key";
  AdsManager::Instance().ShowVideoReward([](AdvertOutcome) {});
}

void PageMainGame::BuyScoreBooster() { Press(PageId::buyScoreMore); }

void PageMainGame::ShowRateBox() {
  if (Modules.statusGame != StatusGame::menu || !page_main::Shown(containMainGame) || !MenuShown() ||
      !CheckNoMessageShow())
    return;
  ButtonRateClick();
}

// The task book's own menu button gives way to the page's.
void PageMainGame::TakeOverTaskButton() {
  auto* book = page_main::Get<TaskListBox>(listTaskBox);
  if (!book) return;
  page_main::SetShown(book->buttonTasks, false);
  book->buttonTasks = {};
}

}  // namespace vt
