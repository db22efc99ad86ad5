#pragma once
// The player's persistent state as JSON, keyed by the Modules field names: what tests and
// tools compare after a run (--dump-state).

#include <nlohmann/json.hpp>

namespace vt {

nlohmann::json DumpPlayerState();

}  // namespace vt
