/*
 * Keeps the popup object in step with the reward that CurrentRewardPopup reports: Update brings it
 * back in the menu, animates it when it comes into view and turns key presses into ButtonOkClick,
 * which closes one reward and pops in the next.
 */
#include "ui/reward_popup_box.h"

#include "core/modules.h"
#include "engine/anim/animator.h"
#include "engine/input/input.h"
#include "engine/widgets/button.h"
#include "progression/reward_popup.h"

namespace vt {

void RewardPopupBox::Reflect(FieldVisitor& v) {
  v.Field("panelBonus", panelBonus);
  v.Field("body", body);
  v.Field("buttonOk", buttonOk);
}

void RewardPopupBox::Awake() {
  // A panel already published in Modules is kept; this one only fills an empty place.
  if (!Modules.panelBonus && panelBonus) Modules.panelBonus = panelBonus.get();
  if (SceneObject* b = buttonOk.get())
    if (auto* button = b->GetComponent<Button>()) button->onClick.AddListener([this] { ButtonOkClick(); });
  if (SceneObject* p = panelBonus.get(); p && !CurrentRewardPopup()) p->SetActive(false);
}

void RewardPopupBox::PopIn() {
  if (SceneObject* b = body.get())
    if (auto* animator = b->GetComponent<Animator>()) animator->SetTrigger("TriOpen");
}

void RewardPopupBox::ButtonOkClick() {
  if (!CurrentRewardPopup()) return;
  Modules.PlayAudioClipFree(Modules.audioButton, false);
  RewardPopupClosed();
  // Update does not see this change, because shown_ stays true from one reward to the next, so the
  // animation is triggered here.
  if (CurrentRewardPopup()) PopIn();
}

void RewardPopupBox::Update() {
  SceneObject* p = panelBonus.get();
  // The start of a run hides every popup; back in the menu a reward still in line shows again.
  if (p && !p->activeSelf() && CurrentRewardPopup() && Modules.statusGame == StatusGame::menu) p->SetActive(true);
  const bool shown = p && p->activeInHierarchy() && CurrentRewardPopup();
  if (shown && !shown_) PopIn();
  shown_ = shown;
  if (shown && (Input::GetKeyDown(Key::kReturn) || Input::GetKeyDown(Key::kSpace) || Input::GetKeyDown(Key::kEscape)))
    ButtonOkClick();
}

}  // namespace vt
