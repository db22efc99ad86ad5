/*
 * Builds the rows of the language dialog from the AllLanguages tables and turns a click on a row
 * into a switch of slot. StartShowMessage hands each row's ButtonLanguage its slot and the dialog
 * object; the click then sends ChangeLanguage to that object by name. The names in DeclareMethods
 * and SendMessage must therefore stay the same.
 */
#include "localization/message_list_language.h"

#include "core/modules.h"
#include "engine/anim/animator.h"
#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "localization/language_tables.h"

namespace vt {

void MessageListLanguage::Reflect(FieldVisitor& v) {
  v.Field("textTitle", textTitle);
  v.Field("listContent", listContent);
  v.Field("refreshAfterChange", refreshAfterChange);
}

void MessageListLanguage::DeclareMethods(MethodTable<MessageListLanguage>& m) {
  m.Add<&MessageListLanguage::StartShowMessage>("StartShowMessage");
  m.Add<&MessageListLanguage::ChangeLanguage>("ChangeLanguage");
  m.Add<&MessageListLanguage::CloseListLanguage>("CloseListLanguage");
}

namespace {
template <class T>
const T* AtSlot(const std::vector<T>& list, int slot) {
  return slot >= 0 && slot < static_cast<int>(list.size()) ? &list[static_cast<std::size_t>(slot)] : nullptr;
}
}  // namespace

void MessageListLanguage::StartShowMessage() {
  const int slot = Modules.indexLanguage;
  if (Text* title = textTitle.get()) {
    if (auto* font = AtSlot(AllLanguages::listFontLangA, slot)) title->font = *font;
    if (auto* text = AtSlot(AllLanguages::menuLanguage, slot)) title->SetText(*text);
  }
  SceneObject* content = listContent.get();
  if (!content) return;
  SceneObject* item = content->FindChild("Item");
  // Rows of an earlier showing go, but the template stays, because the new rows are made from it.
  for (SceneObject* child : content->transform().children())
    if (child != item) Destroy(child);
  if (!item) return;
  bool first = true;
  for (int i = 0; i < static_cast<int>(AllLanguages::listLanguage.size()); ++i) {
    if (i >= static_cast<int>(AllLanguages::listSupport.size()) || !AllLanguages::listSupport[i]) continue;
    // The first supported language takes the template itself and the later ones take copies. With
    // slots 0, 2 and 5 supported, slot 0 fills the template and two copies are made.
    SceneObject* row = first ? item : Instantiate(*item, content);
    first = false;
    if (i < static_cast<int>(AllLanguages::listIconLang.size()))
      if (SceneObject* avatar = row->FindChild("Avatar"))
        if (auto* image = avatar->GetComponent<Image>()) image->sprite = AllLanguages::listIconLang[i];
    if (SceneObject* name = row->FindChild("Name"))
      if (auto* text = name->GetComponent<Text>()) {
        if (auto* font = AtSlot(AllLanguages::listFontLangA, i)) text->font = *font;
        text->SetText(AllLanguages::listLanguage[i]);
      }
    // The row gets its slot, not its position: unsupported slots are skipped, so the second row
    // may stand for slot 2.
    if (auto* button = row->GetComponent<ButtonLanguage>()) {
      button->indexLang = i;
      button->listLanguageBox = gameObject();
    }
  }
}

// The new slot is stored and saved before the refresh calls, so that the pages already read it
// when they redraw. Entries whose target is gone or whose method is empty are passed over.
void MessageListLanguage::ChangeLanguage(int indexLang) {
  if (indexLang < 0 || indexLang >= static_cast<int>(AllLanguages::listLangShort.size())) return;
  Modules.indexLanguage = indexLang;
  // The player chose: the device language never overrides it again.
  Modules.autoCheckLang = 0;
  Modules.SaveCheckLanguage();
  Modules.SaveSettingValue();
  for (const LanguageRefresh& r : refreshAfterChange)
    if (SceneObject* target = r.target.get(); target && !r.method.empty()) target->SendMessage(r.method);
  CloseListLanguage();
}

void MessageListLanguage::CloseListLanguage() {
  // With an Animator, hiding the dialog is left to what the trigger starts; without one it is
  // switched off at once.
  if (auto* a = gameObject()->GetComponent<Animator>()) a->SetTrigger("TriClose");
  else gameObject()->SetActive(false);
  Modules.PlayAudioClipFree(Modules.audioButton, false);
}

void MessageListLanguage::Update() {
  if (Input::GetKeyDown(Key::kEscape)) CloseListLanguage();
}

void ButtonLanguage::Awake() {
  if (auto* button = gameObject()->GetComponent<Button>()) button->onClick.AddListener([this] { ClickButton(); });
}

void ButtonLanguage::ClickButton() {
  if (SceneObject* box = listLanguageBox.get()) box->SendMessage("ChangeLanguage", MethodArg::Int(indexLang));
}

}  // namespace vt
