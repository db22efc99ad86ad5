#include "ui/run_controls.h"

#include "core/modules.h"
#include "engine/base/paths.h"
#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/pad_navigator.h"
#include "progression/reward_popup.h"
#include "runner/hero_controller.h"
#include "ui/task_list_box.h"

namespace vt {

bool PointerOnInterface(Vec2 screen) {
  for (const Canvas* canvas : Canvas::Live())
    if (canvas->HitTest(screen) >= 0) return true;
  return false;
}

void RunControls::Reflect(FieldVisitor& v) {
  v.Field("minSwipeDistX", minSwipeDistX);
  v.Field("minSwipeDistY", minSwipeDistY);
  v.Field("readPointer", readPointer);
}

void RunControls::DeclareMethods(MethodTable<RunControls>& m) {
  m.Add<&RunControls::InputButtonDown>("InputButtonDown");
  m.Add<&RunControls::InputButtonStay>("InputButtonStay");
  m.Add<&RunControls::InputButtonUp>("InputButtonUp");
  m.Add<&RunControls::UpdateValueSensitivity>("UpdateValueSensitivity");
  m.Add<&RunControls::ReloadBindings>("ReloadBindings");
}

RunControls* RunControls::Find() {
  return Engine::HasCurrent() ? Engine::Current().FindObjectOfType<RunControls>() : nullptr;
}

void RunControls::Awake() {
  swipe_.SetThresholds(minSwipeDistX, minSwipeDistY, Modules.valueSensitivity);
  ReloadBindings();
}

void RunControls::UpdateValueSensitivity() { swipe_.ApplySensitivity(Modules.valueSensitivity); }

void RunControls::ReloadBindings() { bindings_ = LoadControlBindings(DataDir() / ControlBindings::kFileName); }

void RunControls::SetHost(Component* host) {
  // A host that is not one is a programming error; it is left out rather than half used.
  host_ = dynamic_cast<RunControlsHost*>(host) ? host : nullptr;
}

RunControlsHost* RunControls::Host() const { return dynamic_cast<RunControlsHost*>(host_.get()); }

HeroController* RunControls::Hero() const {
  SceneObject* hero = Modules.mainCharacter.get();
  return hero ? hero->GetComponent<HeroController>() : nullptr;
}

bool RunControls::DialogShown() const {
  if (const RunControlsHost* host = Host()) return host->ControlsDialogShown();
  return TaskListBox::IsOpen() || CurrentRewardPopup();
}

void RunControls::Update() {
  const bool dialog = DialogShown();
  const bool running = Modules.statusGame == StatusGame::play && !dialog && Time::timeScale != 0;
  LetPadNavigate(!running);
  if (Time::timeScale == 0) {
    // Held still: a touch begun before never becomes a swipe after.
    InputButtonUp();
    // With no pause dialog of its own, the pause key is the way back.
    if (pausedHere_ && bindings_.Pressed(RunAction::pause)) Resume();
    return;
  }
  // Something else let the game go again.
  pausedHere_ = false;
  if (bindings_.Pressed(RunAction::pause)) {
    if (!dialog) PressPause();
    return;
  }
  HeroController* hero = Hero();
  // While a dialog shows, the pad works the dialog.
  if (hero && Modules.statusGame == StatusGame::play) ReadActions(*hero, !dialog);
  if (readPointer) ReadPointer();
}

void RunControls::ReadActions(HeroController& hero, bool withPad) {
  // One action a frame, the first pressed in this order.
  constexpr RunAction kOrder[] = {RunAction::jump, RunAction::roll, RunAction::left, RunAction::right,
                                  RunAction::hoverboard};
  for (RunAction action : kOrder) {
    if (!bindings_.Pressed(action, withPad)) continue;
    switch (action) {
      case RunAction::jump: hero.MoveUp(true); break;
      case RunAction::roll: hero.MoveDown(true); break;
      case RunAction::left: hero.MoveLeft(true); break;
      case RunAction::right: hero.MoveRight(true); break;
      default: UseHoverboard(); break;
    }
    return;
  }
}

void RunControls::ReadPointer() {
  const PointerState& p = Input::pointer();
  if (p.phase == PointerPhase::kDown) {
    // A press on the interface (a button, a dialog) is its own, not a swipe.
    pressOnInterface_ = PointerOnInterface(p.position) || Modules.statusGame != StatusGame::play;
    if (!pressOnInterface_) InputButtonDown();
  }
  if (p.pressed() && !pressOnInterface_) InputButtonStay();
  if (p.phase == PointerPhase::kUp) InputButtonUp();
}

void RunControls::InputButtonDown() {
  if (swipe_.Down(Input::pointer().position, static_cast<float>(Time::time))) UseHoverboard();
}

void RunControls::InputButtonStay() {
  const SwipeMove move = swipe_.Stay(Input::pointer().position, Input::screenSize(), Modules.KTCScenes);
  if (move.direction == SwipeDirection::none) return;
  if (HeroController* hero = Hero()) Move(*hero, move.direction, move.checkMoreMove);
}

void RunControls::InputButtonUp() { swipe_.Up(); }

void RunControls::Move(HeroController& hero, SwipeDirection direction, bool checkMoreMove) {
  switch (direction) {
    case SwipeDirection::left: hero.MoveLeft(checkMoreMove); break;
    case SwipeDirection::right: hero.MoveRight(checkMoreMove); break;
    case SwipeDirection::up: hero.MoveUp(checkMoreMove); break;
    case SwipeDirection::down: hero.MoveDown(checkMoreMove); break;
    case SwipeDirection::none: break;
  }
}

void RunControls::UseHoverboard() {
  // The ride itself belongs to the run's interface, which knows the stock and the buy dialog.
  if (RunControlsHost* host = Host()) host->ControlsUseHoverboard();
}

void RunControls::PressPause() {
  RunControlsHost* host = Host();
  if (Modules.statusGame == StatusGame::play) {
    if (host) {
      host->ControlsPause();
      // A host whose pause dialog is not in the scene yet shows nothing: the game is held
      // still here instead.
      if (Time::timeScale == 0 || host->ControlsDialogShown()) return;
    }
    scaleBeforePause_ = Time::timeScale;
    Time::timeScale = 0;
    pausedHere_ = true;
  } else if (Modules.statusGame == StatusGame::menu && host) {
    host->ControlsMenuBack();
  }
}

void RunControls::Resume() {
  Time::timeScale = scaleBeforePause_ > 0 ? scaleBeforePause_ : 1;
  pausedHere_ = false;
}

void RunControls::LetPadNavigate(bool on) {
  if (auto* navigator = GetComponent<PadNavigator>()) navigator->navigate = on;
}

}  // namespace vt
