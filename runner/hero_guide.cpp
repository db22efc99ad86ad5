// The first-run guide: swipe left, right, up, down, then the next steps of the tutorial.

#include "runner/hero_controller.h"

#include "core/modules.h"
#include "engine/anim/animator.h"
#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "localization/language_tables.h"

namespace vt {

namespace {
// Returns null when the guide panel or the named child is missing. The helpers below then do
// nothing, so GuideStep still advances the tutorial without its display.
SceneObject* GuideChild(const char* name) {
  SceneObject* panel = Modules.panelGameGuide.get();
  return panel ? panel->FindDescendant(name) : nullptr;
}

// The old text stays when TextForSlot has no line for the current language.
void SetGuideText(const std::vector<std::string>& texts) {
  if (SceneObject* t = GuideChild("TextGuide"))
    if (auto* text = t->GetComponent<Text>())
      if (const std::string* line = TextForSlot(texts, Modules.indexLanguage)) text->SetText(*line);
}

void Trigger(const char* child, const char* trigger) {
  if (SceneObject* o = GuideChild(child))
    if (auto* a = o->GetComponent<Animator>()) a->SetTrigger(trigger);
}

void Show(const char* child, bool shown) {
  if (SceneObject* o = GuideChild(child)) o->SetActive(shown);
}

void RotateArrow(float degrees) {
  if (SceneObject* o = GuideChild("ArrowGuide")) o->transform().SetLocalEulerAngles({0, 0, degrees});
}
}  // namespace

void HeroController::GuideStep(int from) {
  // Only the move the guide is waiting for advances it: MoveLeft passes 0, MoveRight 1 and MoveUp
  // 2. At step 0 a swipe to the right therefore changes nothing here, though the runner still
  // moves.
  if (Modules.gameGuide != "YES" || Modules.stepGuide != from) return;
  const bool phone = Input::isMobilePlatform();
  Modules.stepGuide = from + 1;
  switch (from) {
    case 0:
      SetGuideText(AllLanguages::playSwipeRight);
      // A phone has one arrow that is turned towards the next swipe: 180 for right, 270 for up, 90
      // for down. Elsewhere the key just used goes idle and the next one starts to play.
      if (phone) RotateArrow(180);
      else Trigger("KeyLeft", "TriIdle"), Trigger("KeyRight", "TriPlay");
      break;
    case 1:
      SetGuideText(AllLanguages::playSwipeUp);
      if (phone) RotateArrow(270);
      else Trigger("KeyRight", "TriIdle"), Trigger("KeyUp", "TriPlay");
      break;
    case 2:
      SetGuideText(AllLanguages::playSwipeDown);
      if (phone) RotateArrow(90);
      else Trigger("KeyUp", "TriIdle"), Trigger("KeyDown", "TriPlay");
      break;
    case 3:
      SetGuideText(AllLanguages::playCatchFlyCam);
      if (phone) {
        Show("ArrowGuide", false);
      } else {
        for (const char* k : {"KeyLeft", "KeyRight", "KeyUp", "KeyDown"}) Show(k, false);
      }
      // The flying camera that this step calls comes with the rides; until then the guide
      // ends here the way it ends for a player without a head start.
      Modules.stepGuide = 6;
      // Any value but "YES" makes the test at the top of GuideStep turn away every later call. It
      // is set before SaveGameGuide.
      Modules.gameGuide = "NO";
      Modules.SaveGameGuide();
      if (SceneObject* panel = Modules.panelGameGuide.get()) panel->SetActive(false);
      // The start text comes about 11 seconds after the last step: 1 second until RemoveGuide,
      // then 10 more until ShowTextBegin.
      Invoke("RemoveGuide", 1.0f);
      break;
    default: break;
  }
}

void HeroController::RemoveGuide() { Invoke("ShowTextBegin", 10.0f); }

void HeroController::ShowTextBegin() {
  SceneObject* parent = Modules.parentTextEffect.get();
  const int slot = Modules.indexLanguage;
  if (!parent || slot < 0 || slot >= static_cast<int>(Modules.textStartMove.size()) || !Modules.textStartMove[slot])
    return;
  // Old texts under the parent are destroyed first, so a repeated call does not pile them up.
  for (SceneObject* child : parent->transform().children()) Destroy(child);
  Instantiate(*Modules.textStartMove[slot], parent)->SetActive(true);
}

}  // namespace vt
