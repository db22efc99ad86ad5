#include "ui/message_save_me.h"

#include "core/modules.h"
#include "core/scene_helpers.h"
#include "engine/base/log.h"
#include "engine/time/time.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "localization/language_tables.h"
#include "platform/ads_manager.h"
#include "runner/hero_controller.h"
#include "ui/language_text.h"

#include <algorithm>
#include <string>

namespace vt {

namespace {
// The free continue of a watched advert comes this long after the advert closed.
constexpr float kAdvertContinueDelay = 0.5f;
}  // namespace

void MessageSaveMe::Reflect(FieldVisitor& v) {
  v.Field("iconCooldown", iconCooldown);
  v.Field("textKey", textKey);
  v.Field("totalTextKey", totalTextKey);
  v.Field("textSaveMe", textSaveMe);
  v.Field("textSaveMeAds", textSaveMeAds);
  v.Field("timeCooldown", timeCooldown);
}

void MessageSaveMe::DeclareMethods(MethodTable<MessageSaveMe>& m) {
  m.Add<&MessageSaveMe::StartShowMessage>("StartShowMessage");
  m.Add<&MessageSaveMe::ButtonSaveMeClick>("ButtonSaveMeClick");
  m.Add<&MessageSaveMe::ButtonSaveMeAdsClick>("ButtonSaveMeAdsClick");
  m.Add<&MessageSaveMe::HandleClickAdsDone>("HandleClickAdsDone");
  m.Add<&MessageSaveMe::PanelOutsideTap>("PanelOutsideTap");
}

void MessageSaveMe::StartShowMessage() {
  SetLanguageText(textSaveMe.get(), AllLanguages::playSaveMe, AllLanguages::listFontLangA);
  SetLanguageText(textSaveMeAds.get(), AllLanguages::playSaveMeAds, AllLanguages::listFontLangA);
  if (Text* t = totalTextKey.get()) t->SetText(std::to_string(Modules.totalKey));
  if (Text* t = textKey.get()) t->SetText(std::to_string(Modules.ContinueCost()));
  if (Image* i = iconCooldown.get()) i->fillAmount = 1;
  totalTime = ModulesClass::SecondsToTimePerFrame(timeCooldown);
  tunTime = 0;
  mesShow = true;
  clickReborn = false;
  waitingForAdvert_ = false;
  continueGranted_ = false;
}

void MessageSaveMe::FixedUpdate() {
  if (!mesShow) return;
  if (tunTime < totalTime) {
    ++tunTime;
    if (Image* i = iconCooldown.get())
      i->fillAmount = std::clamp(1.0f - static_cast<float>(tunTime) / static_cast<float>(std::max(totalTime, 1)), 0.0f, 1.0f);
  }
  if (tunTime >= totalTime) {
    mesShow = false;
    GiveUp();
  }
}

void MessageSaveMe::GiveUp() {
  gameObject()->SetActive(false);
  EndRunWithoutContinue();
}

void MessageSaveMe::ButtonSaveMeClick() {
  // Every other press in the process shows an advert; it pays nothing.
  if (runTimeShowInterstitial < timeShowInterstitial - 1) {
    AdsManager::Instance().ShowVideoReward({});
    ++runTimeShowInterstitial;
  } else {
    runTimeShowInterstitial = 0;
  }
  AdsManager::Instance().HideBanner();
  if (tunTime >= totalTime || continueGranted_ || waitingForAdvert_) return;
  clickReborn = true;
  Modules.PlayAudioClipFree(Modules.audioButton, false);
  continueGranted_ = Modules.HandleReborn();
  SceneObject* buyKeys = continueGranted_ ? nullptr : Modules.mesNotEnoughKey.get();
  if (buyKeys) {
    OpenDialog(buyKeys);
    buyKeys->SendMessage("StartShowMessage");
  }
  CloseDialog(gameObject());
  tunTime = 0;
  mesShow = false;
  if (!continueGranted_ && !buyKeys) {
    // No way to buy keys here: the run ends as if the countdown had run out.
    Log("MessageSaveMe: too few keys and no key shop, the run ends");
    EndRunWithoutContinue();
  }
}

void MessageSaveMe::ButtonSaveMeAdsClick() {
  if (tunTime >= totalTime || !mesShow || continueGranted_) return;
  // The countdown waits while the advert plays and goes on where it stood when there is none.
  mesShow = false;
  clickReborn = true;
  waitingForAdvert_ = true;
  Modules.PlayAudioClipFree(Modules.audioButton, false);
  Ref<MessageSaveMe> self(this);
  AdsManager::Instance().ShowVideoReward([self](AdvertOutcome outcome) {
    if (MessageSaveMe* me = self.get()) me->AdvertEnded(outcome);
  });
}

void MessageSaveMe::AdvertEnded(AdvertOutcome outcome) {
  if (!waitingForAdvert_) return;
  waitingForAdvert_ = false;
  if (outcome == AdvertOutcome::watched) {
    CallReward(true);
    return;
  }
  Log(std::string("MessageSaveMe: ") + AdvertOutcomeName(outcome) + ", the countdown goes on");
  clickReborn = false;
  if (gameObject()->activeSelf() && Modules.statusGame == StatusGame::over) mesShow = true;
}

void MessageSaveMe::CallReward(bool watched) {
  // One free continue, only for the advert this dialog asked for while it is open over a
  // crashed run.
  if (!watched || continueGranted_ || !clickReborn || !gameObject()->activeSelf() ||
      Modules.statusGame != StatusGame::over)
    return;
  continueGranted_ = true;
  mesShow = false;
  tunTime = 0;
  Invoke("HandleClickAdsDone", kAdvertContinueDelay);
}

void MessageSaveMe::HandleClickAdsDone() {
  if (Modules.statusGame == StatusGame::over) {
    Modules.RebornNow();
    // The same short grace after the continue as one paid with keys.
    Modules.timeSaveMeLatest = static_cast<float>(Time::time);
  }
  CloseDialog(gameObject());
  mesShow = false;
  tunTime = 0;
}

void MessageSaveMe::PanelOutsideClick(bool check) {
  if (continueGranted_ || waitingForAdvert_ || (check && clickReborn)) return;
  mesShow = false;
  GiveUp();
}

}  // namespace vt
