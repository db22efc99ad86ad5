/*
 * Runs the menu's task dialog, which switches between a grid of page icons and the task rows of
 * one page. The icons and rows are cloned from templates once and then refilled in place.
 * rowsShown_ tells which view is up, and focus_ is an index into that view, so it is set anew on
 * each switch. Closing takes two steps: Close starts the animation, and Update ends the dialog
 * once the panel is inactive. Progress is kept in TaskData, so rows are always redrawn from there
 * and not from state of their own.
 */
#include "ui/task_list_box.h"

#include "core/modules.h"
#include "engine/anim/animator.h"
#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/widgets/button.h"
#include "engine/widgets/grid_layout_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "localization/language_tables.h"
#include "progression/reward_popup.h"
#include "progression/task_data.h"
#include "ui/interface_look.h"
#include "ui/language_text.h"
#include "world/create_pool_terrains.h"

#include <algorithm>
#include <string>

namespace vt {

namespace {

// Backs the static IsOpen, which RunnerInput asks before it starts a run. The flag is shared by
// all instances, and waking or destroying any one of them clears it.
bool g_open = false;

template <class T>
T* Get(const Ref<SceneObject>& ref) {
  SceneObject* o = ref.get();
  return o ? o->GetComponent<T>() : nullptr;
}

template <class T>
T* ChildOf(SceneObject* o, const char* path) {
  SceneObject* child = o ? o->FindByPath(path) : nullptr;
  return child ? child->GetComponent<T>() : nullptr;
}

// Accepts null and skips objects already in the wanted state, so Update can call it every frame.
void Show(SceneObject* o, bool on) {
  if (o && o->activeSelf() != on) o->SetActive(on);
}

void ShowChild(SceneObject* o, const char* path, bool on) { Show(o ? o->FindByPath(path) : nullptr, on); }

void ClickSound() { Modules.PlayAudioClipFree(Modules.audioButton, false); }

// Columns of the page icons' grid.
int GridColumns(const GridLayoutGroup* grid) {
  // At least 1, because callers divide by the result. A grid without a fixed column count is
  // treated as one column.
  return grid && grid->constraint == GridConstraint::kFixedColumnCount ? std::max(1, grid->constraintCount) : 1;
}

// The pool of track pieces is built: the menu is on screen.
bool MenuOnScreen() {
  if (Modules.statusGame != StatusGame::menu) return false;
  SceneObject* poolObject = Modules.poolTerrains.get();
  auto* pool = poolObject ? poolObject->GetComponent<CreatePoolTerrains>() : nullptr;
  // A scene without a pool counts as ready.
  return !pool || pool->complete();
}

// Copies of the template (the first child of `parent`) until there are `count` in all.
std::vector<Ref<SceneObject>> CopiesOfFirstChild(SceneObject* parent, int count) {
  // The template itself becomes entry 0, so a count of 5 makes four clones. Without a parent or a
  // first child the list is empty, and the loops over it simply do nothing.
  std::vector<Ref<SceneObject>> out;
  if (!parent || parent->transform().childCount() == 0) return out;
  SceneObject* first = parent->transform().GetChild(0);
  out.emplace_back(first);
  for (int i = 1; i < count; ++i) out.emplace_back(Instantiate(*first, parent));
  return out;
}

}  // namespace

void TaskListBox::Reflect(FieldVisitor& v) {
  v.Field("buttonTasks", buttonTasks);
  v.Field("listTaskBox", listTaskBox);
  v.Field("panel", panel);
  v.Field("textTitle", textTitle);
  v.Field("textNote", textNote);
  v.Field("buttonClose", buttonClose);
  v.Field("containIcon", containIcon);
  v.Field("containTask", containTask);
  v.Field("colorTextOrigin", colorTextOrigin);
  v.Field("colorNotEnough", colorNotEnough);
  v.Field("colorButDisable", colorButDisable);
  v.Field("colorButEnable", colorButEnable);
  v.Field("colorPrice", colorPrice);
  v.Field("colorPageCurrent", colorPageCurrent);
  v.Field("colorPageDone", colorPageDone);
  v.Field("colorPageLocked", colorPageLocked);
  v.Field("notEnoughTime", notEnoughTime);
}

void TaskListBox::DeclareMethods(MethodTable<TaskListBox>& m) {
  // The name must match the string given to Invoke and CancelInvoke in this class.
  m.Add<&TaskListBox::SetNormalText>("SetNormalText");
  m.Add<&TaskListBox::StartShowMessage>("StartShowMessage");
  m.Add<&TaskListBox::ButtonCloseMessage>("ButtonCloseMessage");
}

bool TaskListBox::IsOpen() { return g_open; }

void TaskListBox::Awake() {
  // The main page takes this button over once it exists.
  if (auto* b = Get<Button>(buttonTasks))
    b->onClick.AddListener([this] {
      ClickSound();
      StartShowMessage();
    });
  // No click sound here, because ButtonCloseMessage plays it for the Escape key as well.
  if (auto* b = Get<Button>(buttonClose)) b->onClick.AddListener([this] { ButtonCloseMessage(); });
  // Must come before ApplyLanguage, which writes into the rows and orders the icons.
  GetObjectStart();
  ApplyLanguage();
  Show(listTaskBox.get(), false);
  g_open = false;
}

void TaskListBox::GetObjectStart() {
  // Reached from Awake and from each opening; the flag keeps a later call from cloning again and
  // adding every listener twice.
  if (!firstTime_) return;
  firstTime_ = false;
  // Both sets are cloned before any text or listener is added below, so each copy gets a listener
  // with its own index.
  icons_ = CopiesOfFirstChild(containIcon.get(), kTaskPageCount);
  rows_ = CopiesOfFirstChild(containTask.get(), kTaskPageSize);
  for (int i = 0; i < static_cast<int>(icons_.size()); ++i) {
    SceneObject* icon = icons_[i].get();
    if (auto* t = ChildOf<Text>(icon, "Number")) t->SetText(std::to_string(i + 1));
    if (auto* b = icon->GetComponent<Button>())
      b->onClick.AddListener([this, i] {
        ClickSound();
        ClickShowList(i);
      });
  }
  for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
    SceneObject* row = rows_[i].get();
    if (auto* b = ChildOf<Button>(row, "Skip")) b->onClick.AddListener([this, i] { ClickSkipTask(i); });
    if (auto* t = ChildOf<Text>(row, "Skip/Price")) t->SetText(std::to_string(TaskData::diamondSkip));
  }
  if (icons_.size() != static_cast<std::size_t>(kTaskPageCount) || rows_.size() != static_cast<std::size_t>(kTaskPageSize))
    Log("TaskListBox: the page icon or task row template is missing, the dialog shows what it has");
}

void TaskListBox::StartShowMessage() {
  GetObjectStart();
  SceneObject* box = listTaskBox.get();
  if (!box) return;
  // Opening during the closing animation takes the close back; otherwise Update would end the
  // dialog once the panel went inactive.
  closing_ = false;
  g_open = true;
  Show(box, true);
  // The last close left the panel inactive, so it is switched on before its animator gets the
  // trigger.
  Show(panel.get(), true);
  if (auto* a = Get<Animator>(panel)) a->SetTrigger("TriOpen");
  if (Modules.indexLanguage != shownLanguage_) ApplyLanguage();
  // The dialog opens with the focus on the player's current page; ResetActive limits it to the
  // icons that exist.
  focus_ = TaskData::pageTask;
  ResetActive();
}

void TaskListBox::ApplyLanguage() {
  shownLanguage_ = Modules.indexLanguage;
  if (Text* t = ChildOf<Text>(buttonTasks.get(), "Label")) {
    t->SetText(InLanguage(LanguageTask::taskTitle));
    UseFont(t, AllLanguages::listFontLangA);
  }
  if (Text* t = Get<Text>(textTitle)) {
    t->SetText(InLanguage(LanguageTask::taskTitle));
    UseFont(t, AllLanguages::listFontLangA);
  }
  if (Text* t = Get<Text>(textNote)) {
    t->SetText(InLanguage(LanguageTask::taskNote));
    UseFont(t, AllLanguages::listFontLangB);
  }
  for (const Ref<SceneObject>& ref : rows_) {
    SceneObject* row = ref.get();
    UseFont(ChildOf<Text>(row, "Text"), AllLanguages::listFontLangB);
    if (Text* t = ChildOf<Text>(row, "Skip/Label")) {
      t->SetText(InLanguage(LanguageTask::taskButSkip));
      UseFont(t, AllLanguages::listFontLangA);
    }
  }
  // Right-to-left languages read the rows and the pages from the right.
  const AssetRef<Font> face = FontForSlot(AllLanguages::listFontLangB, Modules.indexLanguage);
  const bool rtl = face && face->rightToLeft();
  // mirrored_ holds the direction the layout has now, so the rows and the close button are
  // mirrored only when the direction changes, and once more on the way back.
  if (rtl != mirrored_) {
    mirrored_ = rtl;
    for (const Ref<SceneObject>& row : rows_)
      if (SceneObject* r = row.get()) MirrorChildren(r);
    MirrorRect(buttonClose.get());
  }
  ArrangeIcons();
  // Rows on screen hold translated texts and need refilling. Hidden rows are filled when a page is
  // opened.
  if (rowsShown_) FillRows();
}

// The icons in reading order: grid cells are filled left to right, so a right-to-left page
// takes each line's icons in reverse.
void TaskListBox::ArrangeIcons() {
  const int columns = GridColumns(Get<GridLayoutGroup>(containIcon));
  const int count = static_cast<int>(icons_.size());
  for (int cell = 0; cell < count; ++cell) {
    const int line = cell / columns, column = cell % columns;
    // With 3 columns and 7 icons, a mirrored first line takes pages 2, 1, 0. Cell 6 would ask for
    // page 8, which does not exist, so it keeps page 6.
    int page = mirrored_ ? line * columns + (columns - 1 - column) : cell;
    if (page >= count) page = cell;
    // Cells are handled in rising order, so each icon is moved forward from behind those already
    // placed and does not shift them.
    if (SceneObject* icon = icons_[page].get()) icon->transform().SetSiblingIndex(cell);
  }
}

void TaskListBox::ResetActive() {
  rowsShown_ = false;
  // The delayed restore belongs to the rows being left, and must not fire on a page opened
  // afterwards.
  CancelInvoke("SetNormalText");
  Show(textNote.get(), true);
  Show(containIcon.get(), true);
  Show(containTask.get(), false);
  // The inner max keeps the upper bound from falling below 0 when there are no icons, as clamp
  // needs an ordered range.
  focus_ = std::clamp(focus_, 0, std::max(0, static_cast<int>(icons_.size()) - 1));
  UpdateStatePage();
  ShowFocus();
}

void TaskListBox::UpdateStatePage() {
  for (int i = 0; i < static_cast<int>(icons_.size()); ++i) {
    SceneObject* icon = icons_[i].get();
    if (!icon) continue;
    // With pageTask at 2, icons 0 and 1 are done, icon 2 is the current page and those after it
    // are locked.
    const bool done = i < TaskData::pageTask, locked = i > TaskData::pageTask;
    ShowChild(icon, "Tick", done);
    ShowChild(icon, "Lock", locked);
    if (auto* image = icon->GetComponent<Image>())
      image->color = done ? colorPageDone : locked ? colorPageLocked : colorPageCurrent;
  }
}

void TaskListBox::ClickShowList(int index) {
  // Finished pages may be opened to look at, locked ones may not. The keyboard needs this check
  // too, since MoveFocus can rest on a locked icon.
  if (index < 0 || index > TaskData::pageTask || index >= static_cast<int>(icons_.size())) return;
  // ShowRow and ClickSkipTask work out task numbers from this page, so it is set before the rows
  // are filled.
  TaskData::pageTaskShow = index;
  rowsShown_ = true;
  Show(textNote.get(), false);
  Show(containIcon.get(), false);
  Show(containTask.get(), true);
  focus_ = 0;
  FillRows();
  ShowFocus();
}

void TaskListBox::FillRows() {
  // A refill rewrites every row's text, so a restore still waiting has nothing left to do.
  CancelInvoke("SetNormalText");
  for (int i = 0; i < static_cast<int>(rows_.size()); ++i) ShowRow(i);
}

void TaskListBox::ShowRow(int row) {
  SceneObject* o = rows_[row].get();
  if (!o) return;
  // Tasks are numbered through all pages: if a page held 3 tasks, row 1 of page 2 would be task 7.
  const int page = TaskData::pageTaskShow, task = page * kTaskPageSize + row;
  const bool current = page == TaskData::pageTask;
  // listTask is indexed by row and read only for the current page; on any other page every row
  // counts as done.
  const bool done = !current || TaskData::listTask[row] != 0;
  ShowChild(o, "Badge/Number", !done);
  ShowChild(o, "Badge/Tick", done);
  if (auto* t = ChildOf<Text>(o, "Badge/Number")) t->SetText(std::to_string(row + 1));
  if (auto* image = ChildOf<Image>(o, "Badge")) image->color = done ? colorButEnable : colorPageLocked;
  if (Text* t = ChildOf<Text>(o, "Text")) {
    std::string line = TaskText(task);
    // The last page's tasks cannot be skipped; an open one says so.
    if (!done && page >= TaskData::maxPage) line += " (" + InLanguage(LanguageTask::taskCantSkip) + ")";
    t->SetText(line);
    t->color = colorTextOrigin;
  }
  // Green when the player has the diamonds, red when not (a tap then says so), grey when the
  // task cannot be skipped.
  const bool canSkip = TaskData::CanSkip(task), enough = Modules.totalCoin >= TaskData::diamondSkip;
  if (auto* b = ChildOf<Button>(o, "Skip")) b->interactable = canSkip;
  if (auto* image = ChildOf<Image>(o, "Skip"))
    image->color = !canSkip ? colorButDisable : enough ? colorButEnable : colorNotEnough;
  if (auto* t = ChildOf<Text>(o, "Skip/Price")) t->color = canSkip ? colorPrice : colorTextOrigin;
  // A done task has nothing to skip: its button gives way to the tick.
  ShowChild(o, "Skip", !done);
}

void TaskListBox::ClickSkipTask(int row) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  ClickSound();
  const int task = TaskData::pageTaskShow * kTaskPageSize + row;
  switch (TaskData::SkipTask(task)) {
    case TaskData::SkipResult::skipped:
      // All rows are redrawn, not just this one, because their button colours depend on the
      // diamonds left and their ticks on which page is current.
      FillRows();
      // A page finished here is paid at once: the menu shows.
      TaskData::PayPendingPageRewards();
      break;
    case TaskData::SkipResult::notEnoughDiamonds:
      // The message takes the place of the task's text until SetNormalText refills the rows.
      if (Text* t = ChildOf<Text>(rows_[row].get(), "Text")) {
        t->SetText(InLanguage(LanguageTask::taskNotEnough));
        t->color = colorNotEnough;
      }
      // Restarts the wait, so a second tap shows its message for the full time instead of being
      // cut short by the first tap's timer.
      CancelInvoke("SetNormalText");
      Invoke("SetNormalText", notEnoughTime);
      break;
    case TaskData::SkipResult::refused:
      break;
  }
}

void TaskListBox::SetNormalText() {
  if (rowsShown_) FillRows();
}

void TaskListBox::ButtonCloseMessage() {
  // Ignored while the closing animation runs, so the sound and the trigger are not repeated.
  if (!g_open || closing_) return;
  ClickSound();
  // Closing goes back one level at a time: from the rows to the icons, with the focus on the page
  // just left, and from the icons out of the dialog.
  if (rowsShown_) {
    focus_ = TaskData::pageTaskShow;
    ResetActive();
    return;
  }
  Close();
}

void TaskListBox::Close() {
  // g_open stays true until Update sees the panel inactive, so a tap during the animation does not
  // start a run. Without an animator the panel is hidden at once and the next Update finishes the
  // close.
  closing_ = true;
  if (auto* a = Get<Animator>(panel)) a->SetTrigger("TriClose");
  else Show(panel.get(), false);
}

void TaskListBox::MoveFocus(int dx, int dy) {
  // The rows form a single column, so dx has no effect on them.
  if (rowsShown_) {
    focus_ = std::clamp(focus_ + dy, 0, std::max(0, static_cast<int>(rows_.size()) - 1));
  } else {
    const int columns = GridColumns(Get<GridLayoutGroup>(containIcon));
    const int count = static_cast<int>(icons_.size());
    // Left and right follow the screen: on a mirrored page "left" is the next page.
    const int step = mirrored_ ? -dx : dx;
    // The focus stops at the edges and does not wrap. With 3 columns and 8 icons, right from icon
    // 4 gives 5 and stays there; down from 5 would give 8 and is held at 7.
    const int line = focus_ / columns, column = std::clamp(focus_ % columns + step, 0, columns - 1);
    const int next = std::clamp(line + dy, 0, (count - 1) / columns) * columns + column;
    focus_ = std::clamp(next, 0, std::max(0, count - 1));
  }
  ShowFocus();
}

void TaskListBox::ShowFocus() {
  // Both lists are updated each time, so the marker of the view just left goes out as well.
  for (int i = 0; i < static_cast<int>(icons_.size()); ++i) ShowChild(icons_[i].get(), "Focus", !rowsShown_ && i == focus_);
  for (int i = 0; i < static_cast<int>(rows_.size()); ++i) ShowChild(rows_[i].get(), "Focus", rowsShown_ && i == focus_);
}

void TaskListBox::Update() {
  SceneObject* box = listTaskBox.get();
  const bool menu = MenuOnScreen();
  SceneObject* shownPanel = panel.get();
  // A missing panel counts as hidden, so the dialog cannot stay stuck in its closing state.
  if (g_open && closing_ && !(shownPanel && shownPanel->activeSelf())) {
    // The closing animation hid the panel.
    closing_ = false;
    g_open = false;
    Show(box, false);
  }
  if (g_open && Modules.statusGame != StatusGame::menu) {
    // A run started from elsewhere (a bot, a demo) takes the screen.
    closing_ = false;
    g_open = false;
    Show(box, false);
  }
  // Comes after the two checks above, so the button can return in the same frame in which the
  // dialog ends.
  Show(buttonTasks.get(), menu && !g_open && !CurrentRewardPopup());
  if (Modules.indexLanguage != shownLanguage_) ApplyLanguage();
  // The reward popup over the dialog takes the keys (it comes after this on the object, so it
  // closes on a key only after this frame's look).
  if (!g_open || closing_ || CurrentRewardPopup()) return;
  // Returns at once, so other keys pressed in this frame do not act on the view it switched to.
  if (Input::GetKeyDown(Key::kEscape)) return ButtonCloseMessage();
  if (Input::GetKeyDown(Key::kLeft) || Input::GetKeyDown(Key::kA)) MoveFocus(-1, 0);
  if (Input::GetKeyDown(Key::kRight) || Input::GetKeyDown(Key::kD)) MoveFocus(1, 0);
  if (Input::GetKeyDown(Key::kUp) || Input::GetKeyDown(Key::kW)) MoveFocus(0, -1);
  if (Input::GetKeyDown(Key::kDown) || Input::GetKeyDown(Key::kS)) MoveFocus(0, 1);
  // Read after the arrows, so a move and a confirm in one frame act on the new focus.
  if (Input::GetKeyDown(Key::kReturn) || Input::GetKeyDown(Key::kSpace)) {
    if (!rowsShown_) {
      ClickSound();
      ClickShowList(focus_);
    } else if (auto* b = ChildOf<Button>(rows_[focus_].get(), "Skip"); b && b->IsInteractable()) {
      // Goes through the button, so key and tap share ClickSkipTask, which plays the click sound
      // itself.
      b->Click();
    }
  }
}

// The flag outlives the object: left set, it would keep RunnerInput from starting a run from the
// menu.
void TaskListBox::OnDestroy() { g_open = false; }

}  // namespace vt
