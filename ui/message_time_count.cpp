/*
 * StartCount clones the number object under the dialog and gives the clone the dialog and the
 * starting value; from there the clone's UpdateCountTime works alone. Each step lowers timeBegin
 * and redraws it, until a value below 1 restores time, hides the dialog, acts on the purchase
 * flags in Modules and destroys the clone. Steps come from Update while countsItself is set, or
 * from calls to UpdateValueCount by name.
 */
#include "ui/message_time_count.h"

#include "core/modules.h"
#include "engine/scene/engine.h"
#include "engine/time/time.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "localization/language_tables.h"
#include "ui/language_text.h"
#include "ui/page_main_game.h"

#include <string>

namespace vt {

void MessageTimeCount::Reflect(FieldVisitor& v) {
  v.Field("effectTimeShow", effectTimeShow);
  v.Field("pointShow", pointShow);
  v.Field("numberBegin", numberBegin);
  v.Field("textStartIn", textStartIn);
}

void MessageTimeCount::DeclareMethods(MethodTable<MessageTimeCount>& m) {
  m.Add<&MessageTimeCount::StartCount>("StartCount");
}

void MessageTimeCount::StartCount() {
  SetLanguageText(textStartIn.get(), AllLanguages::playStartIn, AllLanguages::listFontLangA);
  const SceneObject* number = effectTimeShow.get();
  if (!number) return;
  SceneObject* clone = Instantiate(*number, gameObject());
  if (auto* rect = clone->GetComponent<RectTransform>()) rect->anchoredPosition = Vec2(pointShow.x, pointShow.y);
  else clone->transform().SetLocalPosition(pointShow);
  clone->SetActive(true);
  if (auto* count = clone->GetComponent<UpdateCountTime>()) {
    count->parentMe = gameObject();
    count->timeBegin = numberBegin;
  }
}

void UpdateCountTime::Reflect(FieldVisitor& v) {
  v.Field("parentMe", parentMe);
  v.Field("timeBegin", timeBegin);
  v.Field("myText", myText);
  v.Field("countsItself", countsItself);
}

void UpdateCountTime::DeclareMethods(MethodTable<UpdateCountTime>& m) {
  m.Add<&UpdateCountTime::UpdateValueCount>("UpdateValueCount");
}

void UpdateCountTime::Start() {
  if (!myText) myText = gameObject()->GetComponentInChildren<Text>(true);
  Show();
}

void UpdateCountTime::Show() {
  if (Text* t = myText.get()) t->SetText(std::to_string(timeBegin));
}

void UpdateCountTime::Update() {
  if (!countsItself || done_) return;
  // Real time: the game is frozen while it counts.
  since_ += Time::unscaledDeltaTime;
  if (since_ < 1) return;
  // Taking off one second instead of zeroing keeps the remainder, so the count does not drift: at
  // 1.02 the step is taken and 0.02 carries over. A frame of 2.5 seconds makes one step and leaves
  // 1.5, so the next frame steps again.
  since_ -= 1;
  UpdateValueCount();
}

void UpdateCountTime::UpdateValueCount() {
  // Keeps a further call from running the ending twice.
  if (done_) return;
  timeBegin -= 1;
  Show();
  // From 3 the calls show 2, 1 and 0, and the third goes on to the ending.
  if (timeBegin >= 1) return;
  done_ = true;
  Time::timeScale = 1;
  if (SceneObject* dialog = parentMe.get()) dialog->SetActive(false);
  if (Modules.useBoat)
    if (SceneObject* main = Modules.containMainGame.get()) Modules.PlayAudioClipLoop(Modules.audioBoatRun, main, false, false);
  // What the shop's dialogs sold during the pause starts now: a hoverboard (the runner's
  // UseSkis comes with the rides) and the in-run buttons (the page's ReCreateButtonItemBuys).
  if (Modules.useSkisAfterBuy) {
    // Cleared before the runner is looked up, so the request is used once and lapses if there is
    // no runner.
    Modules.useSkisAfterBuy = false;
    if (SceneObject* hero = Modules.mainCharacter.get()) hero->SendMessage("UseSkis");
  }
  if (Modules.reloadItemBuy) {
    Modules.reloadItemBuy = false;
    if (PageMainGame* page = PageMainGame::Find()) page->gameObject()->SendMessage("ReCreateButtonItemBuys");
  }
  Engine::Current().Destroy(gameObject());
}

}  // namespace vt
