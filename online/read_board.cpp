/*
 * Builds a board's form, posts it and parses the reply into rows; a failed exchange leaves the
 * rows empty and ok false.
 */
#include "online/read_board.h"

#include "engine/base/log.h"

#include <iterator>

namespace vt {

namespace {
// Indexed by the Board value, so the order must match the enum; the assertion below checks only
// the count.
const char* const kBoardNames[] = {"week's leaders", "world board", "country board", "dogecoin board",
                                   "legendary band", "diamond band", "gold band",     "silver band"};
static_assert(std::size(kBoardNames) == static_cast<std::size_t>(Board::silver) + 1);
}  // namespace

Routine ReadBoard(Board board, BoardRead& out, int timeLimit) {
  const ServiceForm form = BoardForm(board);
  ServiceReply reply;
  co_await PostService(form.url, form.fields, reply, timeLimit);
  out.ok = reply.ok();
  out.rows = out.ok ? ParseBoardRows(reply.text) : std::vector<BoardRow>{};
  if (!out.ok)
    Log(std::string("Leaderboard: the ") + kBoardNames[static_cast<int>(board)] + " was not read (" + reply.error +
        "), nothing shown");
}

}  // namespace vt
