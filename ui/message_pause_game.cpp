/*
 * Freezes a run by setting the time scale to 0, then leaves that state in one of two ways. Closing
 * hands over to the countdown object; going home banks score and coins, then either opens the page
 * for won boxes or resets the game.
 */
#include "ui/message_pause_game.h"

#include "core/modules.h"
#include "core/page_controller.h"
#include "core/scene_helpers.h"
#include "engine/input/input.h"
#include "engine/time/time.h"
#include "engine/widgets/text.h"
#include "localization/language_tables.h"
#include "ui/language_text.h"
#include "ui/message_time_count.h"
#include "ui/page_main_game.h"

#include <climits>

namespace vt {

void MessagePauseGame::Reflect(FieldVisitor& v) {
  v.Field("countTimeResume", countTimeResume);
  v.Field("effectCount", effectCount);
  v.Field("textSetting", textSetting);
  v.Field("textGoHome", textGoHome);
}

void MessagePauseGame::DeclareMethods(MethodTable<MessagePauseGame>& m) {
  m.Add<&MessagePauseGame::ShowMessageBox>("ShowMessageBox");
  m.Add<&MessagePauseGame::ButtonCloseClick>("ButtonCloseClick");
  m.Add<&MessagePauseGame::ButtonHomeClick>("ButtonHomeClick");
}

void MessagePauseGame::UpdateLanguages() {
  SetLanguageText(textSetting.get(), AllLanguages::playSetting, AllLanguages::listFontLangA);
  SetLanguageText(textGoHome.get(), AllLanguages::playGoHome, AllLanguages::listFontLangA);
}

void MessagePauseGame::ShowMessageBox() {
  UpdateLanguages();
  Time::timeScale = 0;
  // The boat's engine loop stops; the music on the camera plays on.
  if (SceneObject* main = Modules.containMainGame.get()) Modules.StopAudioClipLoop(main);
}

void MessagePauseGame::Update() {
  if (Input::GetKeyDown(Key::kEscape)) ButtonCloseClick();
}

void MessagePauseGame::ButtonCloseClick() {
  CloseDialog(gameObject());
  // With a countdown object the time scale is not restored here, so the run stays frozen as the
  // count starts.
  if (SceneObject* count = countTimeResume.get()) {
    count->SetActive(true);
    if (auto* timer = count->GetComponent<MessageTimeCount>()) {
      timer->effectTimeShow = effectCount;
      timer->StartCount();
    }
  } else {
    // With no countdown to hand over to, time has to restart at once.
    Time::timeScale = 1;
  }
  Modules.PlayAudioClipFree(Modules.audioButton, false);
}

void MessagePauseGame::ButtonHomeClick() {
  Modules.CheckShowAds();
  Time::timeScale = 1;
  Modules.UpdateIndexRunTerrain();
  if (Modules.scorePlayer > Modules.totalScore) {
    Modules.totalScore = Modules.scorePlayer;
    Modules.SaveScore();
  }
  // The sum stops at INT_MAX instead of overflowing: with a total of 2147483640 and 10 new coins,
  // the total becomes 2147483647. Testing coinPlayer > 0 first keeps the subtraction itself in
  // range.
  Modules.totalCoin =
      Modules.coinPlayer > 0 && Modules.totalCoin > INT_MAX - Modules.coinPlayer ? INT_MAX : Modules.totalCoin + Modules.coinPlayer;
  Modules.SaveCoin();
  // Cleared once banked, so the same coins cannot be added twice.
  Modules.coinPlayer = 0;
  gameObject()->SetActive(false);
  Modules.autoTapPlay = false;
  PageMainGame* page = PageMainGame::Find();
  if (page) page->UpdateScoreNow();
  // The boxes won in the run are opened on their page, which comes back to the menu; the
  // reset would throw them away.
  if (Modules.totalMysteryBox >= 1 && Modules.containOpenBox) {
    Modules.statusGame = StatusGame::over;
    Modules.nextPageOpenBox = "MenuGame";
    if (SceneObject* main = Modules.containMainGame.get()) main->SetActive(false);
    OpenPage(Modules.containOpenBox.get());
    // Returns before ResetGame, which would discard the boxes.
    return;
  }
  if (page) page->ResetGame();
}

}  // namespace vt
