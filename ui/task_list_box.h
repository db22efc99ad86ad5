#pragma once
// The task book dialog (listTaskBox): the sixteen pages as icons, finished ones ticked and later
// ones locked; a page opened shows its ten tasks, each with its number or a tick, its text in
// the player's language and a skip button with its price, green when the player has the
// diamonds and red when not. Arabic lays the pages and the rows out from the right. Mouse: tap
// an icon, a skip button, the close button. Keys: the arrows move the highlight, Return or
// Space opens the page or skips the task, Escape goes back to the pages, then closes.
//
// Until the main page exists the menu opens it from a button of its own (buttonTasks).

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

#include <vector>

namespace vt {

class Text;

class TaskListBox : public Component {
  VT_COMPONENT(TaskListBox)
 public:
  /// The menu's "Tasks" button; shown in the menu while the dialog is closed.
  Ref<SceneObject> buttonTasks;
  /// The dialog: the shade over the menu and the panel (children "Shade" and "Panel").
  Ref<SceneObject> listTaskBox;
  /// The panel that opens and closes with TriOpen and TriClose.
  Ref<SceneObject> panel;
  Ref<SceneObject> textTitle;
  Ref<SceneObject> textNote;
  Ref<SceneObject> buttonClose;
  /// Holds the page icons: one template child "PageIcon" (children "Number", "Lock", "Tick",
  /// "Focus"), copied once per page.
  Ref<SceneObject> containIcon;
  /// Holds the rows: one template child "TaskRow" (children "Badge" with "Number" and "Tick",
  /// "Text", "Skip" with "Label" and "Price", "Focus"), copied once per task of a page.
  Ref<SceneObject> containTask;

  Color colorTextOrigin{1.0f, 0.957f, 0.863f, 1};
  Color colorNotEnough{0.898f, 0.282f, 0.302f, 1};
  Color colorButDisable{0.541f, 0.576f, 0.651f, 1};
  Color colorButEnable{0.235f, 0.784f, 0.353f, 1};
  Color colorPrice{1.0f, 0.784f, 0.239f, 1};
  Color colorPageCurrent{0.235f, 0.784f, 0.353f, 1};
  Color colorPageDone{0.247f, 0.776f, 0.910f, 1};
  Color colorPageLocked{0.541f, 0.576f, 0.651f, 1};
  /// Seconds "not enough diamonds" stays on a row.
  float notEnoughTime = 2;

  void Reflect(FieldVisitor& v) override;
  static void DeclareMethods(MethodTable<TaskListBox>& m);
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  /// Opens the dialog on the page icons.
  void StartShowMessage();
  /// The page icons: ticks before the current page, locks after it.
  void UpdateStatePage();
  /// Shows the tasks of page `index`; a locked page is ignored.
  void ClickShowList(int index);
  /// Back to the page icons from the rows; closes the dialog from the icons.
  void ButtonCloseMessage();
  /// Skips the task of row `row` of the shown page (as its button does).
  void ClickSkipTask(int row);
  /// Puts the row texts back after "not enough diamonds".
  void SetNormalText();

  /// The dialog shows (opening, open or closing).
  static bool IsOpen();
  /// The rows of a page show (rather than the page icons).
  bool rowsShown() const { return rowsShown_; }
  /// The highlighted page icon or row.
  int focus() const { return focus_; }

 private:
  void GetObjectStart();
  void ResetActive();
  void ApplyLanguage();
  void ArrangeIcons();
  void FillRows();
  void ShowRow(int row);
  void MoveFocus(int dx, int dy);
  void ShowFocus();
  void Close();

  std::vector<Ref<SceneObject>> icons_;
  std::vector<Ref<SceneObject>> rows_;
  bool firstTime_ = true;
  bool rowsShown_ = false;
  bool closing_ = false;
  bool mirrored_ = false;
  int focus_ = 0;
  int shownLanguage_ = -1;
  /// Rows showing "not enough diamonds" until this unscaled time; negative when none.
  double normalTextAt_ = -1;
};

}  // namespace vt
