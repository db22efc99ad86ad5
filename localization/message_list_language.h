#pragma once
// The language picker dialog: one row per offered language (flag, name in its own face);
// picking a row switches the slot, saves it, refreshes the open pages and closes the dialog.

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

#include <string>
#include <vector>

namespace vt {

class Text;

/// A page to refresh after a switch: the named operation on the target object.
struct LanguageRefresh {
  Ref<SceneObject> target;
  std::string method;
  void Reflect(FieldVisitor& v) {
    v.Field("target", target);
    v.Field("method", method);
  }
};

class MessageListLanguage : public Component {
  VT_COMPONENT(MessageListLanguage)
 public:
  Ref<Text> textTitle;
  /// Holds the row template, a child named "Item".
  Ref<SceneObject> listContent;
  /// Called in order after a switch: the settings dialog, the pause dialog, the main page.
  std::vector<LanguageRefresh> refreshAfterChange;

  void Reflect(FieldVisitor& v) override;
  static void DeclareMethods(MethodTable<MessageListLanguage>& m);
  void Update() override;

  void StartShowMessage();
  void ChangeLanguage(int indexLang);
  void CloseListLanguage();
};

/// A row of the picker.
class ButtonLanguage : public Component {
  VT_COMPONENT(ButtonLanguage)
 public:
  int indexLang = 0;
  Ref<SceneObject> listLanguageBox;

  void Reflect(FieldVisitor& v) override {
    v.Field("indexLang", indexLang);
    v.Field("listLanguageBox", listLanguageBox);
  }
  static void DeclareMethods(MethodTable<ButtonLanguage>& m) { m.Add<&ButtonLanguage::ClickButton>("ClickButton"); }
  void Awake() override;
  void ClickButton();
};

}  // namespace vt
