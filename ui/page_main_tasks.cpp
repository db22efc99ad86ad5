// The run's task popups on the main page: "task complete" with the finished task's text, and
// the reminder of the next open task.

#include "ui/page_main_game.h"

#include "core/modules.h"
#include "engine/anim/animator.h"
#include "engine/time/time.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/text.h"
#include "localization/language_tables.h"
#include "progression/task_messages.h"
#include "ui/language_text.h"
#include "ui/page_main_shared.h"

#include <algorithm>

namespace vt {

namespace {
// Room for the longest task text, so that showing one during a run allocates nothing.
constexpr std::size_t kTaskTextCapacity = 256;

Text* ChildText(const Ref<SceneObject>& ref, const char* name) {
  SceneObject* o = ref.get();
  SceneObject* child = o ? o->FindDescendant(name) : nullptr;
  return child ? child->GetComponent<Text>() : nullptr;
}
}  // namespace

void PageMainGame::ApplyTaskLanguage() {
  if (Text* t = ChildText(messageBox, "TextMessage")) {
    t->SetText(InLanguage(LanguageTask::taskMessage));
    UseFont(t, AllLanguages::listFontLangA);
  }
  taskTexts_.clear();
  for (const std::vector<std::string>& task : LanguageTask::taskContent) taskTexts_.push_back(InLanguage(task));
  for (Text* t : {ChildText(messageBox, "TextDetails"), ChildText(messageRemid, "TextRemid")})
    if (t) {
      t->text.reserve(kTaskTextCapacity);
      UseFont(t, AllLanguages::listFontLangA);
    }
  shownMessage_ = -1;
  warmScale_ = 0;
}

// The popups are hidden until a task is done in the middle of a run: their texts are laid out
// ahead, at the screen's scale, so that the frame that opens one draws it without allocating.
void PageMainGame::WarmTaskMessages() {
  Canvas* canvas = messageBox ? messageBox->GetComponentInParent<Canvas>() : nullptr;
  const float scale = canvas ? canvas->scale() : 0;
  if (scale <= 0 || scale == warmScale_) return;
  warmScale_ = scale;
  if (Text* t = ChildText(messageBox, "TextMessage")) t->WarmUp(scale);
  Text* details[] = {ChildText(messageBox, "TextDetails"), ChildText(messageRemid, "TextRemid")};
  for (Text* t : details)
    if (t) t->WarmUp(scale, taskTexts_);
  // Both drawn once, shown with the longest task, so that the canvas's draw list has room for a
  // popup before one opens; then back as they were.
  const auto longest = std::max_element(taskTexts_.begin(), taskTexts_.end(),
                                        [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
  if (longest == taskTexts_.end()) return;
  const bool boxShown = messageBox->activeSelf();
  const bool remidShown = messageRemid && messageRemid->activeSelf();
  const bool playShown = containUIPlay && containUIPlay->activeSelf();
  std::string shown[2];
  for (int i = 0; i < 2; ++i)
    if (details[i]) {
      shown[i] = details[i]->text;
      details[i]->SetText(*longest);
    }
  page_main::SetShown(containUIPlay, true);
  page_main::SetShown(messageBox, true);
  page_main::SetShown(messageRemid, true);
  canvas->BuildDrawList(canvas->size() * scale);
  page_main::SetShown(messageBox, boxShown);
  page_main::SetShown(messageRemid, remidShown);
  page_main::SetShown(containUIPlay, playShown);
  for (int i = 0; i < 2; ++i)
    if (details[i]) details[i]->SetText(shown[i]);
}

void PageMainGame::ShowTaskMessages() {
  const bool running = Modules.statusGame == StatusGame::play && page_main::Shown(containUIPlay);
  TaskMessages::SetRunScreenShowing(running);
  if (!running) TaskMessages::Reset();
  TaskMessages::Tick(Time::unscaledDeltaTime);
  const int task = TaskMessages::messageTask, remid = TaskMessages::messageRemid;
  page_main::SetShown(messageBox, task >= 0);
  page_main::SetShown(messageRemid, remid >= 0);
  if (TaskMessages::shownCount == shownMessage_) return;
  shownMessage_ = TaskMessages::shownCount;
  if (task >= 0)
    if (Text* t = ChildText(messageBox, "TextDetails")) t->SetText(TaskText(task));
  if (remid >= 0)
    if (Text* t = ChildText(messageRemid, "TextRemid")) t->SetText(TaskText(remid));
  for (const Ref<SceneObject>* box : {&messageBox, &messageRemid})
    if (SceneObject* o = box->get(); o && o->activeSelf())
      if (auto* animator = o->GetComponent<Animator>()) animator->SetTrigger("TriPlay");
}

}  // namespace vt
