/*
 * Refreshes the panel each time it is enabled, with the challenge flag choosing which progress
 * updater runs.
 */
#include "ui/missions_box_panel.h"

#include "progression/challenge_progress.h"
#include "progression/missions_progress.h"

namespace vt {

void DailySetPanel::Reflect(FieldVisitor& v) { v.Field("challenge", challenge); }

void DailySetPanel::OnEnable() {
  if (challenge) UpdateValueChallenge();
  else UpdateValueMissions();
}

}  // namespace vt
