#pragma once

namespace vt {

/// Registers the components of the web service requests and the leaderboards.
void RegisterOnlineComponents();

}  // namespace vt
