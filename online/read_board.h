#pragma once
// A leaderboard read: the weekly world, country and dogecoin boards, the three weekly leaders
// and the rank bands, as the pages and the run reset ask for them.

#include "engine/time/routine.h"
#include "online/board_rows.h"
#include "online/service_call.h"
#include "online/service_forms.h"

#include <vector>

namespace vt {

struct BoardRead {
  /// The valid rows in reply order; empty for "null" and after a failure.
  std::vector<BoardRow> rows;
  /// The service answered (with rows or without).
  bool ok = false;
};

/// Reads a board into `out`, which must outlive the routine; a failure is logged.
Routine ReadBoard(Board board, BoardRead& out, int timeLimit = kServiceTimeLimit);

}  // namespace vt
