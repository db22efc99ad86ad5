// The menu's task book in the game's own scene, headless and played with recorded taps and keys
// as a player does: the button opens the dialog, a locked page stays shut, an open page lists its
// tasks, a skip is paid and saved or refused, Escape backs out; a run's first task popup draws
// without rasterising or allocating, and the task save waits for the run to be over.

#include "core/modules.h"
#include "core/save_load_data.h"
#include "engine/base/allocation_counter.h"
#include "engine/scene/engine.h"
#include "engine/text/atlas_packer.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/text.h"
#include "localization/language_tables.h"
#include "progression/reward_popup.h"
#include "progression/task_data.h"
#include "progression/task_messages.h"
#include "tests/app/scripted_session.h"
#include "ui/page_main_game.h"
#include "ui/task_list_box.h"
#include "world/create_pool_terrains.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own interface (its headers do not come with the compiler here).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                          void (*free_hook)(const volatile void*));
extern "C" void __sanitizer_print_stack_trace();
#endif

namespace vt {
namespace {

// Screen points of a 540 x 960 window (canvas 480 x 853 at scale 1.125), the first the main
// page's task book button.
constexpr const char* kTasksButton = "108 457";
constexpr const char* kPage1 = "88 334";
constexpr const char* kPage2 = "209 334";
constexpr const char* kSkipRow1 = "434 221";
constexpr const char* kSkipRow2 = "434 289";
// The frame of the first tap: the track pieces are pooled by then.
constexpr int kFirstTap = 420;

std::string Tap(int frame, const char* point) { return test::PointerTap(frame, point); }
using test::KeyTap;

class TaskBookScreenTest : public test::ScriptedSessionTest {
 protected:
  void Start(const std::string& input) {
    StartSession(input, "taskbook01");
    for (int i = 0; i < 1200 && !PoolDone(); ++i) Frames(1);
    ASSERT_TRUE(PoolDone());
    ASSERT_LT(frame, kFirstTap - 2) << "the pool took longer than the script allows";
  }
  bool PoolDone() {
    SceneObject* p = Modules.poolTerrains.get();
    auto* pool = p ? p->GetComponent<CreatePoolTerrains>() : nullptr;
    return pool && pool->complete();
  }
  TaskListBox* Box() { return session->engine().FindObjectOfType<TaskListBox>(); }
  SceneObject* Find(const std::string& path) {
    SceneObject* root = session->engine().Find("TaskBook");
    return root ? root->FindByPath(path) : nullptr;
  }
  // Row `i` of the dialog (0-based; they follow the template in order).
  SceneObject* Row(int i) {
    SceneObject* rows = Find("ListTaskBox/Panel/ContainTask");
    return rows && i < rows->transform().childCount() ? rows->transform().GetChild(i) : nullptr;
  }
  bool SkipTakesTaps(int row) {
    SceneObject* skip = Row(row) ? Row(row)->FindChild("Skip") : nullptr;
    auto* button = skip ? skip->GetComponent<Button>() : nullptr;
    return button && skip->activeInHierarchy() && button->interactable;
  }
  std::string RowText(int row) {
    SceneObject* t = Row(row) ? Row(row)->FindChild("Text") : nullptr;
    return t ? t->GetComponent<Text>()->text : "<none>";
  }
};

// Heap allocations this thread makes between Arm() and Made(): the engine's counter, or in the
// sanitizer build (whose allocator is not ours) the sanitizer's allocation hook.
class FrameAllocations {
 public:
  FrameAllocations() {
#if defined(__SANITIZE_ADDRESS__)
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree) != 0;
    counting_ = installed;
#else
    counting_ = AllocationCountingOn();
#endif
  }
  bool counting() const { return counting_; }
  void Arm() {
    owner_ = std::this_thread::get_id();
    hooked_ = 0;
    armed_ = true;
    start_ = AllocationCount();
  }
  std::uint64_t Made() {
    armed_ = false;
    return AllocationCount() - start_ + hooked_;
  }

 private:
  static void OnMalloc(const volatile void*, std::size_t) {
    if (!armed_ || std::this_thread::get_id() != owner_) return;
    ++hooked_;
#if defined(__SANITIZE_ADDRESS__)
    // VT_TRACE_ALLOCATIONS=1 prints where each one comes from.
    if (std::getenv("VT_TRACE_ALLOCATIONS")) __sanitizer_print_stack_trace();
#endif
  }
  static void OnFree(const volatile void*) {}
  static inline std::atomic<bool> armed_{false};
  static inline std::thread::id owner_;
  static inline std::uint64_t hooked_ = 0;
  std::uint64_t start_ = 0;
  bool counting_ = false;
};

TEST_F(TaskBookScreenTest, APlayerOpensPagesSkipsATaskAndBacksOut) {
  const int notEnoughFrames = 2 * 60;
  Start(Tap(kFirstTap, kTasksButton) + Tap(kFirstTap + 30, kPage2) + Tap(kFirstTap + 50, kPage1) +
        Tap(kFirstTap + 70, kSkipRow1) + Tap(kFirstTap + 90, kSkipRow2) +
        KeyTap(kFirstTap + 100 + notEnoughFrames, "Escape") + KeyTap(kFirstTap + 130 + notEnoughFrames, "Escape"));
  Modules.totalCoin = TaskData::diamondSkip + 1000;
  ASSERT_NE(Box(), nullptr);
  ASSERT_EQ(Box()->notEnoughTime * 60, notEnoughFrames);
  EXPECT_TRUE(PageMainGame::Find()->CheckNoMessageShow());
  SceneObject* icons = Find("ListTaskBox/Panel/ContainIcon");

  FramesTo(kFirstTap + 10);
  ASSERT_TRUE(TaskListBox::IsOpen());
  EXPECT_EQ(Modules.statusGame, StatusGame::menu) << "the tap opened the dialog, not a run";
  EXPECT_FALSE(PageMainGame::Find()->CheckNoMessageShow()) << "the dialog holds the menu";
  EXPECT_FALSE(Box()->rowsShown());
  EXPECT_FALSE(icons->transform().GetChild(0)->FindChild("Lock")->activeSelf());
  EXPECT_TRUE(icons->transform().GetChild(1)->FindChild("Lock")->activeSelf());

  FramesTo(kFirstTap + 40);
  EXPECT_FALSE(Box()->rowsShown()) << "page 2 is locked";
  FramesTo(kFirstTap + 60);
  ASSERT_TRUE(Box()->rowsShown());
  EXPECT_EQ(TaskData::pageTaskShow, 0);
  EXPECT_EQ(RowText(3), LanguageTask::taskContent[3][0]);
  for (int row = 0; row < kTaskPageSize; ++row) EXPECT_TRUE(SkipTakesTaps(row)) << row;

  FramesTo(kFirstTap + 80);
  EXPECT_EQ(Modules.totalCoin, 1000);
  EXPECT_EQ(TaskData::listTask[0], 1);
  EXPECT_FALSE(SkipTakesTaps(0));
  EXPECT_TRUE(Row(0)->FindByPath("Badge/Tick")->activeSelf());
  EXPECT_EQ(SaveLoadData::LoadData("SaveTaskList", true), "1;0;0;0;0;0;0;0;0;0");
  EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "1000");

  FramesTo(kFirstTap + 100);
  EXPECT_EQ(Modules.totalCoin, 1000) << "not enough diamonds: nothing paid";
  EXPECT_EQ(TaskData::listTask[1], 0);
  EXPECT_EQ(RowText(1), LanguageTask::taskNotEnough[0]);
  FramesTo(kFirstTap + 95 + notEnoughFrames);
  EXPECT_EQ(RowText(1), LanguageTask::taskContent[1][0]) << "the row's text comes back";

  FramesTo(kFirstTap + 110 + notEnoughFrames);
  EXPECT_FALSE(Box()->rowsShown()) << "Escape goes back to the pages";
  EXPECT_TRUE(TaskListBox::IsOpen());
  FramesTo(kFirstTap + 170 + notEnoughFrames);
  EXPECT_FALSE(TaskListBox::IsOpen()) << "and then closes";
  EXPECT_EQ(Modules.statusGame, StatusGame::menu);
  EXPECT_TRUE(PageMainGame::Find()->CheckNoMessageShow());
}

// The last page's tasks cannot be skipped: its rows say so and their buttons take no tap. The
// keys open the dialog's current page.
TEST_F(TaskBookScreenTest, TheLastPageCannotBeSkipped) {
  Start(Tap(kFirstTap, kTasksButton) + KeyTap(kFirstTap + 30, "Return"));
  TaskData::pageTask = TaskData::maxPage;
  Modules.totalCoin = 3 * TaskData::diamondSkip;
  FramesTo(kFirstTap + 40);
  ASSERT_TRUE(TaskListBox::IsOpen());
  ASSERT_TRUE(Box()->rowsShown());
  EXPECT_EQ(TaskData::pageTaskShow, TaskData::maxPage);
  for (int row = 0; row < kTaskPageSize; ++row) {
    EXPECT_FALSE(SkipTakesTaps(row)) << row;
    EXPECT_NE(RowText(row).find(LanguageTask::taskCantSkip[0]), std::string::npos) << RowText(row);
  }
  EXPECT_EQ(TaskData::SkipTask(TaskData::maxPage * kTaskPageSize), TaskData::SkipResult::refused);
  EXPECT_EQ(Modules.totalCoin, 3 * TaskData::diamondSkip);
}

// Skipping the last open task of a page turns it and pays its scratch card in the menu at once:
// the reward popup shows it, and its button closes it.
TEST_F(TaskBookScreenTest, SkippingThePagesLastTaskPaysItsCard) {
  Start(Tap(kFirstTap, kTasksButton) + Tap(kFirstTap + 30, kPage1) + Tap(kFirstTap + 50, kSkipRow2) +
        KeyTap(kFirstTap + 80, "Return"));
  TaskData::listTask.fill(1);
  TaskData::listTask[1] = 0;
  Modules.totalCoin = TaskData::diamondSkip;
  const int cards = Modules.totalScratchCard;
  FramesTo(kFirstTap + 60);
  EXPECT_EQ(TaskData::pageTask, 1);
  EXPECT_EQ(Modules.totalCoin, 0);
  EXPECT_EQ(Modules.totalScratchCard, cards + 1);
  ASSERT_NE(CurrentRewardPopup(), nullptr);
  EXPECT_EQ(CurrentRewardPopup()->kind, static_cast<int>(RewardKind::scratchCards));
  EXPECT_TRUE(Modules.panelBonus->activeInHierarchy());
  EXPECT_EQ(SaveLoadData::LoadData("SaveTaskPage", true), "1");
  FramesTo(kFirstTap + 90);
  EXPECT_EQ(CurrentRewardPopup(), nullptr);
  EXPECT_FALSE(Modules.panelBonus->activeInHierarchy());
  EXPECT_TRUE(TaskListBox::IsOpen()) << "Return closed the popup, not the dialog";
  EXPECT_EQ(Modules.statusGame, StatusGame::menu);
}

// A task done in the middle of a run: the frame that opens its popup and draws it rasterises no
// glyph (nor allocates, where that is counted), and the done flag reaches the store only once
// the run is over.
TEST_F(TaskBookScreenTest, ATaskPopupOpensMidRunWithoutRasterisingAndSavesAfterTheRun) {
  Start(KeyTap(kFirstTap, "Return"));
  Modules.gameGuide = "NO";
  FramesTo(kFirstTap + 120);
  ASSERT_EQ(Modules.statusGame, StatusGame::play);
  const auto draw = [&] {
    for (Canvas* canvas : Canvas::Live()) canvas->BuildDrawList({540, 960});
  };
  const auto atlasVersions = [] {
    std::uint64_t sum = 0;
    for (const auto& page : InterfaceAtlas().pages()) sum += page->version;
    return sum;
  };
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    draw();
  }
  const std::string saved = SaveLoadData::LoadData("SaveTaskList", true);
  TaskData::countVar[3] = 19;
  const std::uint64_t versions = atlasVersions();
  FrameAllocations allocations;
  allocations.Arm();
  TaskData::Report(TaskEvent::jump);
  Frames(1);
  draw();
  const std::uint64_t made = allocations.Made();
  ASSERT_EQ(TaskMessages::messageTask, 3);
  EXPECT_EQ(atlasVersions(), versions) << "the popup's glyphs were laid out ahead";
  if (allocations.counting()) EXPECT_EQ(made, 0u);
  EXPECT_TRUE(TaskData::TaskSavePending());
  EXPECT_EQ(SaveLoadData::LoadData("SaveTaskList", true), saved) << "no store write in a running frame";

  Modules.statusGame = StatusGame::over;
  Frames(1);
  EXPECT_FALSE(TaskData::TaskSavePending());
  EXPECT_EQ(SaveLoadData::LoadData("SaveTaskList", true), "0;0;0;1;0;0;0;0;0;0");
}

}  // namespace
}  // namespace vt
