#pragma once
// What the game keeps of the week's leaders (the top three of the world board) and the rival
// list a run chases (the player's country board).

#include "core/modules.h"
#include "online/board_rows.h"

#include <string>
#include <vector>

namespace vt {

/// With at least two rows, the first is the weekly leader: its score, picture and country go
/// to scoreTop, linkIconTop and codeCountryTop. Returns the record identifiers of places 1 to
/// 3 joined by "," ("-1" for a missing place): the weekly leaders record the service keeps.
std::string ApplyLeaders(const std::vector<BoardRow>& rows, ModulesData& m);

/// Replaces the rival lists with the rows whose score reaches the player's best, in reply
/// order (the run chases them from the end).
void FillRivals(const std::vector<BoardRow>& rows, ModulesData& m);
/// Rivals a run can chase: the length of the shortest of the three parallel lists.
std::size_t RivalCount(const ModulesData& m);
/// Empties the three rival lists.
void ClearRivals(ModulesData& m);

}  // namespace vt
