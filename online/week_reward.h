#pragma once
// The weekly reward record: the service freezes the top three of each week and keeps one paid
// flag per place. The player's own place is claimed once: the claim is saved before the
// service hears of it, so a report that never arrives is sent again and never pays twice.

#include "core/modules.h"

#include <optional>
#include <string>
#include <string_view>

namespace vt {

/// Reads a GetToperFW reply into lastWeek, idGetReward, statusGetReward, myIDDB and, when no
/// reward is waiting and the player holds an unpaid place, typeWeekReward (1 to 3); saves what
/// it claimed. A reply of "null", "", or one whose record is malformed changes nothing.
/// Returns the paid flags to report to the service (PostUpdateTopper with the week) when the
/// service's flags lag behind the ones the game holds.
std::optional<std::string> ApplyWeekReward(std::string_view reply, ModulesData& m);

}  // namespace vt
