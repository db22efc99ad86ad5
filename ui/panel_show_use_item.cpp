/*
 * Drives the power-up timer bars from opening to removal. SetPanelShowItem renews the bar of the
 * given kind or clones a template into a free slot; FixedUpdate then counts steps, runs the expiry
 * if it is wanted and starts the closing animation, after which DestroyPanel shifts the column and
 * deletes the bar. Bars() reads the children of Modules.containMesItems instead of a separate
 * list, so being parented there is what makes a bar count. A slot number holds both the column
 * (its parity) and the row (its half).
 */
#include "ui/panel_show_use_item.h"

#include "core/modules.h"
#include "engine/anim/animator.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/scene/engine.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "runner/hero_controller.h"
#include "ui/interface_look.h"

#include <algorithm>
#include <string>
#include <vector>

namespace vt {

namespace {
HeroController* Hero() {
  SceneObject* o = Modules.mainCharacter.get();
  return o ? o->GetComponent<HeroController>() : nullptr;
}

// These kinds keep counting through the flight flags and the play state that hold the other bars;
// see Counting.
bool IsFlightBar(TypeItems kind) {
  return kind == TypeItems::jetpack || kind == TypeItems::hoverbike || kind == TypeItems::jetball;
}

Animator* AnimatorOf(SceneObject* o) { return o ? o->GetComponent<Animator>() : nullptr; }

// Kinds other than the hoverboard get an empty text, which clears whatever the template's label
// held. With totalSkis at 3, a hoverboard bar shows 2.
void SetNumber(SceneObject* bar, TypeItems kind) {
  SceneObject* number = bar->FindChild("Number");
  Text* text = number ? number->GetComponent<Text>() : nullptr;
  if (!text) return;
  // A hoverboard bar shows the boards left besides the one in use.
  text->SetText(kind == TypeItems::hoverboard ? std::to_string(Modules.totalSkis - 1) : std::string());
}

}  // namespace

Color PanelShowUseItem::BarColor(TypeItems kind) {
  using namespace look;
  switch (kind) {
    case TypeItems::sneaker: return kSneakers;
    case TypeItems::magnet: return kMagnet;
    case TypeItems::jetpack: return kJetpack;
    case TypeItems::xpoint: return kBooster;
    case TypeItems::hoverbike:
    case TypeItems::hoverboard: return kHoverboard;
    case TypeItems::jetball: return kKey;
    default: return kDoubleCoin;
  }
}

namespace {
void SetIcon(SceneObject* bar, const AssetRef<Sprite>& icon) {
  SceneObject* o = bar->FindChild("Icon");
  Image* image = o ? o->GetComponent<Image>() : nullptr;
  if (image && icon) image->sprite = icon;
}

// The bar templates: published by the page, else found by name beside the bars' container
// (never among the bars themselves).
SceneObject* BarTemplate(bool left) {
  const Ref<SceneObject>& published = left ? Modules.panelShowEatItemsLeft : Modules.panelShowEatItemsRight;
  if (SceneObject* t = published.get()) return t;
  SceneObject* container = Modules.containMesItems.get();
  SceneObject* hud = container ? container->transform().parent() : nullptr;
  if (!hud) return nullptr;
  const std::string_view name = left ? "panelShowEatItemsLeft" : "panelShowEatItemsRight";
  for (SceneObject* child : hud->transform().children()) {
    if (child == container) continue;
    if (child->name() == name) return child;
    if (SceneObject* found = child->FindDescendant(name)) return found;
  }
  return nullptr;
}

std::vector<PanelShowUseItem*> Bars() {
  std::vector<PanelShowUseItem*> bars;
  if (SceneObject* container = Modules.containMesItems.get())
    for (SceneObject* child : container->transform().children())
      if (auto* bar = child->GetComponent<PanelShowUseItem>()) bars.push_back(bar);
  return bars;
}

// The lowest free slot: with the item buttons on screen (they take the left column) only odd
// slots qualify.
int FreeSlot(const std::vector<PanelShowUseItem*>& bars, bool buttons) {
  std::vector<int> used;
  for (const PanelShowUseItem* bar : bars) used.push_back(bar->numberSlot);
  const int largest = used.empty() ? 0 : *std::max_element(used.begin(), used.end());
  // The two numbers past the largest include one of either parity, so a free slot turns up within
  // the bound. Used slots 0, 1 and 3 give 2 without buttons; used slots 1 and 2 give 3 with them.
  for (int s = buttons ? 1 : 0; s <= largest + 2; s += buttons ? 2 : 1)
    if (std::find(used.begin(), used.end(), s) == used.end()) return s;
  return largest + 2;
}
}  // namespace

void PanelShowUseItem::Reflect(FieldVisitor& v) {
  v.Field("numberSlot", numberSlot);
  v.Field("codeItemNow", codeItemNow);
  v.Field("timeUseItem", timeUseItem);
  v.Field("totalTime", totalTime);
  v.Field("runTimeCool", runTimeCool);
  v.Field("imgProgressBar", imgProgressBar);
  v.Field("handleContent", handleContent);
  v.Field("finishNormal", finishNormal);
  v.Field("removingPanel", removingPanel);
}

void PanelShowUseItem::DeclareMethods(MethodTable<PanelShowUseItem>& m) {
  // Invoke and CancelInvoke below pass this same string, so the names must change together.
  m.Add<&PanelShowUseItem::DestroyPanel>("DestroyPanel");
}

// A bar playing its closing animation is still found, which lets SetPanelShowItem bring it back
// instead of opening a second one.
PanelShowUseItem* PanelShowUseItem::Find(TypeItems codeItem) {
  for (PanelShowUseItem* bar : Bars())
    if (bar->codeItemNow == codeItem) return bar;
  return nullptr;
}

void PanelShowUseItem::Start() {
  if (!imgProgressBar)
    if (SceneObject* fill = gameObject()->FindChild("RunTime")) imgProgressBar = fill->GetComponent<Image>();
  PlaceAtSlot();
}

void PanelShowUseItem::PlaceAtSlot() {
  auto* rect = gameObject()->GetComponent<RectTransform>();
  if (!rect) return;
  // The column's x is the template's; each row stacks one bar height higher.
  if (!placed_) {
    baseX_ = rect->anchoredPosition.x;
    placed_ = true;
  }
  // Integer division pairs the slots into rows: slots 4 and 5 both give row 2, so y = 120.
  rect->anchoredPosition = Vec2(baseX_, static_cast<float>(numberSlot / 2) * kRowHeight);
}

void PanelShowUseItem::ResetTime(Vec2 newTime) {
  timeUseItem = newTime;
  const int seconds = RoundToInt(Random::Global().Range(newTime.x, newTime.y));
  totalTime = ModulesClass::SecondsToTimePerFrame(seconds);
  runTimeCool = 0;
  handleContent = finishNormal = true;
  removingPanel = false;
  // A closing bar has its removal pending; left in place, it would destroy the renewed bar within
  // kCloseTime.
  CancelInvoke("DestroyPanel");
}

// A ground power-up keeps its remaining steps through a flight: a magnet at step 100 of 500 when a
// jetpack starts is still at 100 when the flight flags clear.
bool PanelShowUseItem::Counting() const {
  if (IsFlightBar(codeItemNow)) return true;
  const bool flight = Modules.useRocket || Modules.useJumper || Modules.useCable || Modules.useJetBall;
  return Modules.statusGame == StatusGame::play && !flight;
}

void PanelShowUseItem::FixedUpdate() {
  // The run is over: the power-ups are cleared elsewhere.
  if (Modules.statusGame == StatusGame::over) {
    Destroy(gameObject());
    return;
  }
  if (removingPanel) return;
  if (runTimeCool < totalTime) {
    if (Counting()) runTimeCool += 1;
    // With 125 of 500 steps gone the fill is (500 - 125) / 500 = 0.75.
    if (Image* fill = imgProgressBar.get())
      fill->fillAmount = totalTime > 0 ? static_cast<float>(totalTime - runTimeCool) / static_cast<float>(totalTime) : 0;
    return;
  }
  // A board's bar waits for the landing.
  if (codeItemNow == TypeItems::hoverboard)
    if (HeroController* hero = Hero(); hero && !hero->IsFinishJump()) return;
  // SetClosePanel below sets removingPanel, which stops later steps before they get here, so the
  // expiry does not repeat while the bar closes.
  if (handleContent) RunExpiry();
  // RemovePanel can end a bar whose fill is still partly full, so it is emptied here.
  if (Image* fill = imgProgressBar.get()) fill->fillAmount = 0;
  SetClosePanel();
}

void PanelShowUseItem::RunExpiry() {
  HeroController* hero = Hero();
  if (!hero) return;
  switch (codeItemNow) {
    case TypeItems::sneaker: hero->RemovePowerItem(); break;
    case TypeItems::magnet: hero->RemoveMagnetItem(true); break;
    case TypeItems::xpoint: hero->RemoveXPointItem(); break;
    case TypeItems::doubleCoin: hero->RemoveDoubleCoinItem(true); break;
    // The flights end themselves once their bar is gone; the board's end comes with the rides.
    default: break;
  }
}

void PanelShowUseItem::RemovePanel(bool handleContentInput) {
  handleContent = handleContentInput;
  finishNormal = false;
  // Jumping the clock to its end makes the next FixedUpdate skip the counting branch, so this
  // works even while Counting holds the bar. A hoverboard bar still waits for the landing.
  runTimeCool = totalTime;
}

bool PanelShowUseItem::LastTime() const { return runTimeCool >= totalTime && !removingPanel; }

void PanelShowUseItem::SetClosePanel() {
  if (Animator* a = AnimatorOf(gameObject())) a->SetTrigger("TriClose");
  Invoke("DestroyPanel", kCloseTime);
  removingPanel = true;
}

void PanelShowUseItem::DestroyPanel() {
  for (PanelShowUseItem* bar : Bars()) {
    if (bar == this || bar->numberSlot % 2 != numberSlot % 2 || bar->numberSlot < numberSlot) continue;
    // Stepping by 2 keeps the parity and so the column. When slot 2 goes from 0, 2, 3 and 4, only
    // 4 moves, to 2.
    bar->numberSlot -= 2;
    bar->PlaceAtSlot();
  }
  // Out of the slot count at once: a bar opened before the end of the frame takes the place.
  numberSlot = -2;
  // Once detached, the bar is no longer seen by Bars() or Find, so a pickup of the same kind opens
  // a new bar instead of renewing this one.
  gameObject()->SetParent(nullptr);
  Destroy(gameObject());
}

void ModulesClass::SetPanelShowItem(TypeItems codeItem, const AssetRef<Sprite>& icon) {
  if (PanelShowUseItem* bar = PanelShowUseItem::Find(codeItem)) {
    if (Animator* a = AnimatorOf(bar->gameObject())) {
      // Triggers still waiting are cleared first, so that a leftover TriClose does not play after
      // the bar reopens.
      a->ResetTrigger("TriOpen");
      a->ResetTrigger("TriClose");
      a->SetTrigger("TriOpen");
    }
    bar->ResetTime(GetTimeItemUse(codeItem));
    if (codeItem == TypeItems::hoverboard) {
      SetIcon(bar->gameObject(), icon);
      SetNumber(bar->gameObject(), codeItem);
    }
    return;
  }
  SceneObject* container = containMesItems.get();
  if (!container) return;
  const SceneObject* buttons = containButtonBuy.get();
  const bool buttonsShown = buttons && buttons->transform().childCount() > 0;
  const std::vector<PanelShowUseItem*> bars = Bars();
  const int slot = bars.empty() ? (buttonsShown ? 1 : 0) : FreeSlot(bars, buttonsShown);
  // The slot must be chosen before cloning, since the template supplies the column's x that
  // PlaceAtSlot keeps.
  SceneObject* source = BarTemplate(slot % 2 == 0);
  if (!source) return;
  SceneObject* clone = Instantiate(*source, container);
  clone->SetName(ItemKindName(codeItem));
  clone->SetActive(true);
  auto* bar = clone->AddComponent<PanelShowUseItem>();
  bar->numberSlot = slot;
  bar->codeItemNow = codeItem;
  // Its length is drawn now, not when it starts: a bar ended in the frame it opened stays ended.
  bar->ResetTime(GetTimeItemUse(codeItem));
  SetIcon(clone, icon);
  if (SceneObject* fill = clone->FindChild("RunTime"))
    if (auto* image = fill->GetComponent<Image>()) {
      image->fillAmount = 1;
      image->color = PanelShowUseItem::BarColor(codeItem);
    }
  SetNumber(clone, codeItem);
  if (Animator* a = AnimatorOf(clone)) a->SetTrigger("TriOpen");
}

}  // namespace vt
