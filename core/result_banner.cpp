// The result banner and the online milestone dialog.

#include "core/modules.h"
#include "core/scene_helpers.h"
#include "engine/anim/animator.h"
#include "engine/scene/engine.h"
#include "engine/widgets/gradient.h"
#include "engine/widgets/text.h"
#include "localization/language_tables.h"
#include "runner/hero_controller.h"

namespace vt {

namespace {
// The result can be null when there is no text for the current language, so callers test it before
// use.
const std::string* Localised(const std::vector<std::string>& texts) { return TextForSlot(texts, Modules.indexLanguage); }

// A missing object or Text component is skipped. With fontA set, the label also takes the font of
// the current language, and keeps its present one if that slot has none.
void SetLabel(SceneObject* o, const std::string& value, bool fontA) {
  if (!o) return;
  auto* text = o->GetComponent<Text>();
  if (!text) return;
  text->SetText(value);
  if (fontA)
    if (AssetRef<Font> face = FontForSlot(AllLanguages::listFontLangA, Modules.indexLanguage)) text->font = face;
}
}  // namespace

// The parts are found by position, not by name: child 1 of the panel is the body, whose children 0
// to 3 are headline, title, coins and special text. Reordering them in the scene breaks the
// banner. Type 0 is a win in green and 1 a loss in red; another value leaves the headline as it
// was.
void ModulesClass::ShowMessageWinLose(int typeMessage, const std::string& textTitle, int valueBonus,
                                      const std::string& textSpecial) {
  SceneObject* panel = panelTextEffectWinLose.get();
  if (!panel) return;
  panel->SetActive(true);
  SceneObject* body = panel->transform().GetChild(1);
  if (!body) return;
  SceneObject* headline = body->transform().GetChild(0);
  if (headline && (typeMessage == 0 || typeMessage == 1)) {
    const Color c = typeMessage == 0 ? Color{0, 1, 0, 1} : Color{1, 0, 0, 1};
    if (auto* g = headline->GetComponent<Gradient>()) g->colorTop = c;
    if (const std::string* t = Localised(typeMessage == 0 ? AllLanguages::playYouWin : AllLanguages::playYouLose))
      SetLabel(headline, *t, true);
  }
  // Both a title and a value of at least 1 are needed. A value of 50 with an empty title shows no
  // bonus lines and pays nothing.
  const bool bonus = valueBonus >= 1 && !textTitle.empty();
  SceneObject* title = body->transform().GetChild(1);
  SceneObject* coins = body->transform().GetChild(2);
  if (title) title->SetActive(bonus);
  if (coins) coins->SetActive(bonus);
  if (bonus) {
    SetLabel(title, textTitle, true);
    const std::string* word = Localised(AllLanguages::playCoins);
    SetLabel(coins, "+" + std::to_string(valueBonus) + " " + (word ? *word : std::string()), true);
    // The banner itself pays and saves the bonus, so a caller must not add it again.
    totalCoin += valueBonus;
    SaveCoin();
  }
  if (SceneObject* special = body->transform().GetChild(3)) {
    special->SetActive(!textSpecial.empty());
    if (!textSpecial.empty()) SetLabel(special, textSpecial, true);
  }
  if (auto* a = panel->GetComponent<Animator>()) a->Play("TextEffectWinLoseRun");
}

void ModulesClass::ShowMessageWinRunning() {
  // The run's interface gives way to the dialog.
  if (SceneObject* main = containMainGame.get()) main->SendMessage("HideInterfacePlay");
  // Values 2, 3 and 4 pick the friend, country and world texts; any other value falls back to the
  // player's own best.
  const std::vector<std::string>& texts = winRunning == 2   ? AllLanguages::topTopFriend
                                          : winRunning == 3 ? AllLanguages::topTopCountry
                                          : winRunning == 4 ? AllLanguages::topTopWorld
                                                            : AllLanguages::topTopYourself;
  const std::string* text = Localised(texts);
  // A win without a bonus, so no coins are paid. The brackets keep the special text from being
  // empty, so its line shows even when no translation is found.
  ShowMessageWinLose(0, "", 0, "(" + (text ? *text : std::string()) + ")");

  // The model of the previous result goes first and the reference is cleared, so none is left over
  // when no new one can be made.
  if (SceneObject* old = modelResultOnline.get()) Destroy(old);
  modelResultOnline = nullptr;
  SceneObject* parent = parentResultOnline.get();
  SceneObject* heroObject = mainCharacter.get();
  auto* hero = heroObject ? heroObject->GetComponent<HeroController>() : nullptr;
  if (parent && hero && hero->modelIdelWin) {
    SceneObject* model = Instantiate(*hero->modelIdelWin, parent);
    model->transform().SetLocalPosition(Vec3(0));
    model->transform().SetLocalEulerAngles(Vec3(0));
    model->transform().SetLocalScale(Vec3(1.25f));
    model->SetActive(true);
    modelResultOnline = model;
  }
  if (parent) {
    parent->SendMessage("SetColor", MethodArg::Int(1));
    parent->SetActive(true);
  }
  if (SceneObject* box = resultOnlineBox.get()) {
    box->SetActive(true);
    box->SendMessage("UpdateLanguages");
  }
}

// No coins are added here; the payout is left to whatever handles the message on the page's
// "MainCamera" child.
void ModulesClass::RewardDoubleCoin() {
  if (SceneObject* page = containAchievement.get())
    if (SceneObject* cam = page->FindChild("MainCamera")) cam->SendMessage("HandleReward");
}

void ModulesClass::RewardReborn() {
  if (SceneObject* box = mesSaveMeFullBox.get()) box->SendMessage("HandleClickAdsDone");
}

// The component is looked up by its registered name, so its class need not be included. Comparing
// type addresses matches exactly that type, and the button is disabled once no spins are left.
void ModulesClass::SetStatusButWheelSpin(SceneObject* objButton) {
  if (!objButton) return;
  const ComponentType* type = FindComponentType("ButtonStatus");
  if (!type) return;
  for (Component* c : objButton->components())
    if (&c->Type() == type) c->SetEnabled(totalWheelSpin > 0);
}

}  // namespace vt
