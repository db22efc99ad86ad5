/*
 * Polls the shared game state each frame and derives from it which parts of the overlay are
 * active. The language, status, progress and popup count last shown are remembered, and texts are
 * rewritten only when these differ. Update's order matters: a language change comes first because
 * it refills the task texts, then the warm-up lays those texts out, then a new run is noticed, and
 * visibility is settled last. Absent objects or components are mostly skipped, so a scene may
 * leave parts out.
 */
#include "ui/run_overlay.h"

#include "core/modules.h"
#include "engine/anim/animator.h"
#include "engine/input/input.h"
#include "engine/time/time.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "localization/language_tables.h"
#include "progression/task_messages.h"
#include "ui/language_text.h"
#include "world/create_pool_terrains.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vt {

namespace {

// Null both for an empty reference and for an object without the component, so callers need one
// test.
template <class T>
T* Get(const Ref<SceneObject>& ref) {
  SceneObject* o = ref.get();
  return o ? o->GetComponent<T>() : nullptr;
}

// Compares the object's own flag first, so callers can state the wanted result every frame and
// SetActive runs only on a change.
void SetActive(const Ref<SceneObject>& ref, bool on) {
  if (SceneObject* o = ref.get(); o && o->activeSelf() != on) o->SetActive(on);
}

Text* ChildText(const Ref<SceneObject>& ref, const char* name) {
  SceneObject* o = ref.get();
  SceneObject* child = o ? o->FindDescendant(name) : nullptr;
  return child ? child->GetComponent<Text>() : nullptr;
}

// Room for the longest task text, so that showing one during a run allocates nothing.
constexpr std::size_t kTaskTextCapacity = 256;

}  // namespace

void RunOverlay::Reflect(FieldVisitor& v) {
  v.Field("loading", loading);
  v.Field("title", title);
  v.Field("bar", bar);
  v.Field("barText", barText);
  v.Field("hint", hint);
  v.Field("score", score);
  v.Field("guide", guide);
  v.Field("messageBox", messageBox);
  v.Field("messageRemid", messageRemid);
  v.Field("colorStart", colorStart);
  v.Field("colorEnd", colorEnd);
  v.Field("hintPulse", hintPulse);
}

void RunOverlay::Awake() {
  if (!Modules.textScorePlay)
    if (Text* t = Get<Text>(score)) Modules.textScorePlay = t;
  if (!Modules.panelGameGuide && guide) Modules.panelGameGuide = guide.get();
}

void RunOverlay::Start() {
  if (Text* t = Get<Text>(title)) t->SetText(AllLanguages::gameName);
  for (Text* t : {ChildText(messageBox, "TextDetails"), ChildText(messageRemid, "TextRemid")})
    if (t) t->text.reserve(kTaskTextCapacity);
  // Hidden whatever state the scene gave them; from here ShowTaskMessages decides.
  SetActive(messageBox, false);
  SetActive(messageRemid, false);
  ApplyLanguage();
}

void RunOverlay::ApplyLanguage() {
  // Update compares against this index, so the texts are redone once per language change and not
  // every frame.
  shownLanguage_ = Modules.indexLanguage;
  UseFont(Get<Text>(title), AllLanguages::listFontLangA);
  UseFont(Get<Text>(barText), AllLanguages::listFontLangB);
  if (Text* t = Get<Text>(hint)) {
    t->SetText(InLanguage(AllLanguages::menuTapToPlay));
    UseFont(t, AllLanguages::listFontLangA);
  }
  if (Text* t = ChildText(messageBox, "TextMessage")) {
    t->SetText(InLanguage(LanguageTask::taskMessage));
    UseFont(t, AllLanguages::listFontLangA);
  }
  // Every task text of the language: the popups lay them out ahead (WarmTaskMessages).
  taskTexts_.clear();
  for (const std::vector<std::string>& task : LanguageTask::taskContent) taskTexts_.push_back(InLanguage(task));
  for (Text* t : {ChildText(messageBox, "TextDetails"), ChildText(messageRemid, "TextRemid")})
    if (t) UseFont(t, AllLanguages::listFontLangA);
  // Both resets force work again in the new language: ShowTaskMessages rewrites a popup that is
  // open, which also replays its animation, and WarmTaskMessages lays out the new task texts.
  shownMessage_ = -1;
  warmScale_ = 0;
}

// The popups are hidden until a task is done in the middle of a run: their texts are laid out
// ahead, at the screen's scale, so that the frame that opens one draws it without allocating.
void RunOverlay::WarmTaskMessages() {
  Canvas* canvas = GetComponent<Canvas>();
  const float scale = canvas ? canvas->scale() : 0;
  // Without a canvas the scale is 0 and the work waits for a later frame. After that only a new
  // scale, or the 0 set by ApplyLanguage, lets another pass through.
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
  // Longest means most bytes, not widest on screen. With no task texts there is nothing to draw
  // ahead.
  if (longest == taskTexts_.end()) return;
  // A popup can be open when the scale or language changes, so its active flag and text are saved
  // here and put back after the draw.
  const bool boxShown = messageBox && messageBox.get()->activeSelf();
  const bool remidShown = messageRemid && messageRemid.get()->activeSelf();
  std::string shown[2];
  for (int i = 0; i < 2; ++i)
    if (details[i]) {
      shown[i] = details[i]->text;
      details[i]->SetText(*longest);
    }
  SetActive(messageBox, true);
  SetActive(messageRemid, true);
  // The canvas pointer is set here, because a missing canvas gave scale 0 and returned above.
  canvas->BuildDrawList(canvas->size() * scale);
  SetActive(messageBox, boxShown);
  SetActive(messageRemid, remidShown);
  for (int i = 0; i < 2; ++i)
    if (details[i]) details[i]->SetText(shown[i]);
}

// The task popups while this screen shows the run; the main page shows them once it exists.
void RunOverlay::ShowTaskMessages(bool running) {
  const SceneObject* main = Modules.containMainGame.get();
  // Returning before Tick means this screen does not advance the messages while the main page is
  // active.
  if (main && main->activeInHierarchy()) {
    SetActive(messageBox, false);
    SetActive(messageRemid, false);
    return;
  }
  TaskMessages::SetRunScreenShowing(running);
  // Reset comes before Tick and before the ids are read, so outside a run the popups follow the
  // cleared state.
  if (!running) TaskMessages::Reset();
  TaskMessages::Tick(Time::unscaledDeltaTime);
  const int task = TaskMessages::messageTask, remid = TaskMessages::messageRemid;
  // A negative id means there is no message. The active flags follow the ids every frame, while
  // texts and animation wait for shownCount to move.
  SetActive(messageBox, task >= 0);
  SetActive(messageRemid, remid >= 0);
  if (TaskMessages::shownCount == shownMessage_) return;
  shownMessage_ = TaskMessages::shownCount;
  if (task >= 0)
    if (Text* t = ChildText(messageBox, "TextDetails")) t->SetText(TaskText(task));
  if (remid >= 0)
    if (Text* t = ChildText(messageRemid, "TextRemid")) t->SetText(TaskText(remid));
  // Each box that is active gets the trigger, so a new reminder also restarts the animation of a
  // message box still open.
  for (const Ref<SceneObject>* box : {&messageBox, &messageRemid})
    if (SceneObject* o = box->get(); o && o->activeSelf())
      if (auto* animator = o->GetComponent<Animator>()) animator->SetTrigger("TriPlay");
}

// The start of a first run: the panel with its first line, the swipe arrow on phones and the
// four arrow keys elsewhere, the left one pulsing.
void RunOverlay::ShowGuide() {
  // Taken from the shared slot and not from guide, because Awake leaves a panel already registered
  // there in place. Without a panel nothing changes, the hoverbike permission included.
  SceneObject* panel = Modules.panelGameGuide.get();
  if (!panel) return;
  Modules.SetAllowHoverbike(false);
  panel->SetActive(true);
  const auto child = [panel](const char* name) { return panel->FindDescendant(name); };
  if (SceneObject* t = child("TextGuide"))
    if (Text* text = t->GetComponent<Text>()) {
      // With an empty translation the panel keeps the text it already has.
      if (const std::string& line = InLanguage(AllLanguages::playSwipeLeft); !line.empty()) text->SetText(line);
      UseFont(text, AllLanguages::listFontLangA);
    }
  const bool phone = Input::isMobilePlatform();
  if (SceneObject* a = child("ArrowGuide")) a->SetActive(phone);
  for (const char* k : {"KeyUp", "KeyDown", "KeyLeft", "KeyRight"})
    if (SceneObject* o = child(k)) o->SetActive(!phone);
  if (SceneObject* o = child("KeySpace")) o->SetActive(false);
  if (!phone)
    if (SceneObject* o = child("KeyLeft"))
      if (auto* animator = o->GetComponent<Animator>()) animator->SetTrigger("TriPlay");
  // The chaser keeps its distance while the guide runs.
  Modules.distanceEnemy(2);
}

// The bar is set on every call, the label only when the rounded percentage or the stage changes. A
// fill of 0.426 in stage 0 reads "Downloading (43%)".
void RunOverlay::ShowLoading(float fill, int stage) {
  fill = std::clamp(fill, 0.0f, 1.0f);
  if (Image* image = Get<Image>(bar)) {
    image->fillAmount = fill;
    image->color = Lerp(colorStart, colorEnd, fill);
  }
  const int percent = static_cast<int>(std::lround(fill * 100));
  if (percent == shownPercent_ && stage == shownStage_) return;
  shownPercent_ = percent;
  shownStage_ = stage;
  if (Text* t = Get<Text>(barText)) {
    // The clamp above limits percent to 0 to 100, so the longest label has 18 characters and fits
    // label_ with its terminator.
    std::snprintf(label_, sizeof label_, "%s%d%%)", stage == 0 ? "Downloading (" : "Installing (", percent);
    t->SetText(label_);
  }
}

void RunOverlay::Update() {
  if (Modules.indexLanguage != shownLanguage_) ApplyLanguage();
  WarmTaskMessages();
  if (Modules.statusGame != lastStatus_) {
    // Only the step from menu to play counts as a start; reaching play from another status shows
    // no guide.
    const bool runStarts = Modules.statusGame == StatusGame::play && lastStatus_ == StatusGame::menu;
    if (runStarts && Modules.gameGuide == "YES") ShowGuide();
    if (runStarts) TaskMessages::AutoShowRemidTask();
    lastStatus_ = Modules.statusGame;
  }
  SceneObject* poolObject = Modules.poolTerrains.get();
  auto* pool = poolObject ? poolObject->GetComponent<CreatePoolTerrains>() : nullptr;
  // A missing pool counts as built, so the loading panel stays hidden.
  const bool building = pool && !pool->complete();
  SetActive(loading, building);
  if (building) ShowLoading(pool->GetPercent(), pool->GetIndexLoad());

  const bool menu = !building && Modules.statusGame == StatusGame::menu;
  SetActive(hint, menu);
  // The score also stays up after a crash, since only the menu and the loading phase hide it.
  SetActive(score, !building && !menu);
  ShowTaskMessages(!building && Modules.statusGame == StatusGame::play);
  if (menu) {
    clock_ += Time::unscaledDeltaTime;
    // The alpha swings between 0.30 and 1.00. At 1.2 pulses per second it is lowest after about
    // 0.42 s and full again after 0.83 s.
    if (Graphic* g = Get<Text>(hint)) g->color.a = 0.65f + 0.35f * std::cos(clock_ * hintPulse * 6.2831853f);
  } else {
    // Makes the next visit to the menu begin its pulse near full opacity.
    clock_ = 0;
  }
}

}  // namespace vt
