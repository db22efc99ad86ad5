/*
 * Registers the interface's components, along with some from progression, in one call, so that
 * data files can refer to them by name.
 */
#include "ui/register_ui.h"

#include "progression/missions_content.h"
#include "progression/task_save_keeper.h"
#include "ui/challenge_box.h"
#include "ui/dialog_motion.h"
#include "ui/hud_booster_meter.h"
#include "ui/hud_count_up.h"
#include "ui/hud_guide.h"
#include "ui/hud_hoverboard_reminder.h"
#include "ui/hud_layout.h"
#include "ui/hud_pop.h"
#include "ui/interface_look.h"
#include "ui/missions_box.h"
#include "ui/missions_box_panel.h"
#include "ui/message_pause_game.h"
#include "ui/message_save_me.h"
#include "ui/message_time_count.h"
#include "ui/loading_panel.h"
#include "ui/page_main_game.h"
#include "ui/reward_popup_box.h"
#include "ui/run_controls.h"
#include "ui/task_list_box.h"

namespace vt {

// A new interface component that data files name needs a line here. PanelShowUseItem is not in
// this list: ModulesClass::SetPanelShowItem attaches it in code with AddComponent.
void RegisterUiComponents() {
  // The interface look registers through a function of its own, not as a single component type.
  RegisterInterfaceLook();
  RegisterComponent<HudCountUp>();
  RegisterComponent<HudPop>();
  RegisterComponent<HudBoosterMeter>();
  RegisterComponent<HudLayout>();
  RegisterComponent<HudGuide>();
  RegisterComponent<WarningHoverboard>();
  RegisterComponent<DialogMotion>();
  RegisterComponent<RunControls>();
  RegisterComponent<PageMainGame>();
  RegisterComponent<LoadingPanel>();
  RegisterComponent<TaskListBox>();
  RegisterComponent<MessageSaveMe>();
  RegisterComponent<MessagePauseGame>();
  RegisterComponent<MessageTimeCount>();
  RegisterComponent<UpdateCountTime>();
  RegisterComponent<RewardPopupBox>();
  RegisterComponent<MissionsController>();
  RegisterComponent<ChallengeController>();
  // The content comes from progression, but is registered here together with the panels of the
  // interface.
  RegisterComponent<MissionsContent>();
  RegisterComponent<DailySetPanel>();
  // The task book's deferred save rides on the menu's task book screen.
  RegisterComponent<TaskSaveKeeper>();
}

}  // namespace vt
