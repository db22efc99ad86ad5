#pragma once
// What the daily mission's dialog (missionsBox) and the daily challenge's (challengeBox) have
// in common. The dialog shows the set in play with a Cancel button, or the set on offer with
// Apply, or "No missions" / "No challenge" when the service has none to give (or gave one the
// game cannot play, or the one completed today). Opening it (the menu's button) and
// StartShowMessage, which the main page calls whenever the menu comes back, show the set in
// play in the player's language, or fetch one when none is. Until the player accepts a set in
// this process, a fetched set is accepted at once.
//
// Cancel abandons the set in play (its progress is lost) and fetches again; Apply accepts the
// set on offer; with nothing on offer the button closes the dialog.

#include "core/modules.h"
#include "engine/base/math.h"
#include "engine/scene/asset.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "ui/interface_look.h"

#include <string>
#include <vector>

namespace vt {

class LoadListEnemy;
class Sprite;

/// The state a daily set's dialog shows.
enum class DailyBoxState { noContent, offered, active };

/// The parts of Modules and of the text tables that belong to one daily set.
struct DailySetDef {
  std::string ModulesData::*use;
  std::string ModulesData::*offered;
  bool ModulesData::*autoGet;
  void (ModulesClass::*save)();
  void (*reset)(ModulesData&);
  Routine (LoadListEnemy::*fetch)(bool&);
  const std::vector<std::string>* title;
  const std::vector<std::string>* info;
  const std::vector<std::string>* note;
  const std::vector<std::string>* noContent;
};

class DailySetBox : public Component {
 public:
  Ref<SceneObject> textTitle;
  Ref<SceneObject> textInfo;
  Ref<SceneObject> textNote;
  /// "No missions" / "No challenge".
  Ref<SceneObject> textNoContent;
  /// What a set shows; hidden with no content.
  Ref<SceneObject> parentContent;
  /// The Apply / Cancel button; its label is its child "Text".
  Ref<SceneObject> buttonApply;
  Color colorApply = look::kPlay;
  Color colorCancel = look::kWarning;

  void Reflect(FieldVisitor& v) override;
  /// Opening the dialog: StartShowMessage(true).
  void OnEnable() override;

  /// Shows the set in play, or fetches one when there is none. `updateLanguages` refreshes the
  /// texts first.
  void StartShowMessage(bool updateLanguages);
  /// StartShowMessage(false), for calls by name.
  void StartShowMessageQuiet() { StartShowMessage(false); }
  void UpdateLanguage();
  void ButtonCloseClick();
  void ButtonApplyCancelClick();
  /// The set on offer is accepted and saved.
  void GetNew();
  /// The no-content state: "No ..." shown, the button reads Apply.
  void HandleFailLoad();
  /// Shows a record's content.
  virtual void SetValueContent(const std::string& record) = 0;

  DailyBoxState state() const { return state_; }
  bool fetching() const { return fetching_; }

 protected:
  virtual const DailySetDef& Def() const = 0;
  template <class T>
  static void DeclareBoxMethods(MethodTable<T>& m);
  static void SetIcon(const Ref<SceneObject>& image, const AssetRef<Sprite>& sprite);
  static void SetNumber(const Ref<SceneObject>& text, const std::string& value);
  /// The icon of a reward kind (Modules.listIconBonus).
  static AssetRef<Sprite> RewardIcon(int kind);

 private:
  Routine Fetch();
  void StartFetch();
  void ShowContent(const std::string& record, DailyBoxState state);
  void SetButton(DailyBoxState state);
  void Close();

  DailyBoxState state_ = DailyBoxState::noContent;
  bool fetching_ = false;
};

template <class T>
void DailySetBox::DeclareBoxMethods(MethodTable<T>& m) {
  m.template Add<&T::ButtonCloseClick>("ButtonCloseClick");
  m.template Add<&T::ButtonApplyCancelClick>("ButtonApplyCancelClick");
  m.template Add<&T::UpdateLanguage>("UpdateLanguage");
  m.template Add<&T::StartShowMessageQuiet>("StartShowMessage");
}

}  // namespace vt
