/*
 * Runs the dialog of a daily set as a small state machine over noContent, offered and active, with
 * the set's own data and functions reached through the member pointers of Def().
 * StartShowMessage() shows the stored set or starts Fetch(), which ends in ShowContent() or
 * HandleFailLoad(); the button then acts on state_. A set counts as in play while its "use" string
 * is not empty, so that string is tested again after a reset or a wait.
 */
#include "ui/daily_set_box.h"

#include "engine/base/log.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "localization/language_tables.h"
#include "online/load_list_enemy.h"
#include "ui/dialog_motion.h"
#include "ui/language_text.h"

namespace vt {

namespace {
Text* TextOf(const Ref<SceneObject>& ref) {
  SceneObject* o = ref.get();
  return o ? o->GetComponent<Text>() : nullptr;
}

void Show(const Ref<SceneObject>& ref, bool on) {
  // SetActive() is called only on a real change, so refreshing the dialog does not switch its
  // parts again.
  if (SceneObject* o = ref.get(); o && o->activeSelf() != on) o->SetActive(on);
}

void Label(const Ref<SceneObject>& ref, const std::vector<std::string>& key, const std::vector<AssetRef<Font>>& family) {
  SetLanguageText(TextOf(ref), key, family);
}

void ClickSound() { Modules.PlayAudioClipFree(Modules.audioButton, false); }
}  // namespace

void DailySetBox::SetIcon(const Ref<SceneObject>& ref, const AssetRef<Sprite>& sprite) {
  SceneObject* o = ref.get();
  if (auto* image = o ? o->GetComponent<Image>() : nullptr) image->sprite = sprite;
}

void DailySetBox::SetNumber(const Ref<SceneObject>& ref, const std::string& value) {
  if (Text* t = TextOf(ref)) t->SetText(value);
}

AssetRef<Sprite> DailySetBox::RewardIcon(int kind) {
  const auto& icons = Modules.listIconBonus;
  // With three icons, kinds 0 to 2 give one, while -1 and 3 give an empty reference.
  return kind >= 0 && static_cast<std::size_t>(kind) < icons.size() ? icons[static_cast<std::size_t>(kind)]
                                                                      : AssetRef<Sprite>();
}

void DailySetBox::Reflect(FieldVisitor& v) {
  v.Field("textTitle", textTitle);
  v.Field("textInfo", textInfo);
  v.Field("textNote", textNote);
  v.Field("textNoContent", textNoContent);
  v.Field("parentContent", parentContent);
  v.Field("buttonApply", buttonApply);
  v.Field("colorApply", colorApply);
  v.Field("colorCancel", colorCancel);
}

// Reopening the dialog is also how the player asks the service again.
void DailySetBox::OnEnable() { StartShowMessage(true); }

// Ends with SetButton() because the button's label depends on the state as well as on the
// language.
void DailySetBox::UpdateLanguage() {
  const DailySetDef& d = Def();
  Label(textTitle, *d.title, AllLanguages::listFontLangA);
  Label(textInfo, *d.info, AllLanguages::listFontLangB);
  Label(textNote, *d.note, AllLanguages::listFontLangB);
  Label(textNoContent, *d.noContent, AllLanguages::listFontLangA);
  SetButton(state_);
}

// The offered and noContent states look the same here, both with the Apply label and colour; only
// state_ tells a click which one it is.
void DailySetBox::SetButton(DailyBoxState state) {
  SceneObject* button = buttonApply.get();
  if (!button) return;
  const bool cancel = state == DailyBoxState::active;
  if (auto* image = button->GetComponent<Image>()) image->color = cancel ? colorCancel : colorApply;
  if (SceneObject* label = button->FindChild("Text"))
    if (auto* t = label->GetComponent<Text>()) {
      t->SetText(InLanguage(cancel ? AllLanguages::menuCancel : AllLanguages::menuApply));
      UseFont(t, AllLanguages::listFontLangA);
    }
}

void DailySetBox::HandleFailLoad() {
  state_ = DailyBoxState::noContent;
  Show(parentContent, false);
  Show(textNoContent, true);
  SetButton(state_);
}

void DailySetBox::ShowContent(const std::string& record, DailyBoxState state) {
  // Set before SetValueContent(), which may call HandleFailLoad() on a record it cannot read. The
  // last line draws the button from state_, not from the parameter, so that fallback is kept.
  state_ = state;
  Show(textNoContent, false);
  Show(parentContent, true);
  SetValueContent(record);
  SetButton(state_);
}

void DailySetBox::StartShowMessage(bool updateLanguages) {
  if (updateLanguages) UpdateLanguage();
  const DailySetDef& d = Def();
  ModulesClass& m = Modules;
  if ((m.*d.use).empty()) {
    // The set on offer stays on show while the next fetch runs.
    if (state_ != DailyBoxState::offered) HandleFailLoad();
    StartFetch();
    return;
  }
  m.*d.autoGet = false;
  // The reset can empty the stored set, hence the second test below.
  d.reset(m);
  // A stored set the game cannot play reads as none.
  if ((m.*d.use).empty()) {
    HandleFailLoad();
    StartFetch();
    return;
  }
  ShowContent(m.*d.use, DailyBoxState::active);
}

void DailySetBox::StartFetch() {
  // One fetch at a time: opening the dialog again during a wait starts no second request.
  if (fetching_) return;
  StartRoutine(Fetch());
}

Routine DailySetBox::Fetch() {
  const DailySetDef& d = Def();
  ModulesClass& m = Modules;
  LoadListEnemy* loader = LoadListEnemy::Find();
  // Leaves before fetching_ is set, so a later opening can try again.
  if (!loader || m.ServiceOff()) {
    HandleFailLoad();
    co_return;
  }
  fetching_ = true;
  bool loaded = false;
  // The result flag lives in this coroutine's frame, so the reference handed to the loader stays
  // valid across the wait.
  co_await (loader->*d.fetch)(loaded);
  fetching_ = false;
  // A set accepted meanwhile (the run reset fetches too) is what the dialog shows.
  if (!(m.*d.use).empty()) {
    ShowContent(m.*d.use, DailyBoxState::active);
    co_return;
  }
  if (!loaded) {
    HandleFailLoad();
    co_return;
  }
  ShowContent(m.*d.offered, DailyBoxState::offered);
}

// The content on show is already that of the offered set, so only the button needs redrawing.
void DailySetBox::GetNew() {
  const DailySetDef& d = Def();
  ModulesClass& m = Modules;
  m.*d.use = m.*d.offered;
  (m.*d.save)();
  d.reset(m);
  m.*d.autoGet = false;
  // Read after the reset, which may have emptied the set just accepted.
  state_ = (m.*d.use).empty() ? DailyBoxState::noContent : DailyBoxState::active;
  SetButton(state_);
}

void DailySetBox::ButtonApplyCancelClick() {
  ClickSound();
  const DailySetDef& d = Def();
  ModulesClass& m = Modules;
  switch (state_) {
    case DailyBoxState::active:
      // Abandoned: what it had collected goes with it.
      (m.*d.use).clear();
      (m.*d.save)();
      // The set is cleared and saved before the new fetch starts; otherwise Fetch() would find it
      // still in use and show it as active again.
      d.reset(m);
      HandleFailLoad();
      StartFetch();
      break;
    case DailyBoxState::offered: GetNew(); break;
    case DailyBoxState::noContent:
      (m.*d.save)();
      Close();
      break;
  }
}

void DailySetBox::ButtonCloseClick() {
  (Modules.*Def().save)();
  ClickSound();
  Close();
}

void DailySetBox::Close() {
  // With a DialogMotion the closing is left to its animation; without one the object is switched
  // off at once.
  if (auto* motion = GetComponent<DialogMotion>()) motion->Close();
  else gameObject()->SetActive(false);
}

}  // namespace vt
