/*
 * Registers the platform's component, AdsManager, so data files can name it.
 */
#include "platform/register_platform.h"

#include "platform/ads_manager.h"

namespace vt {

void RegisterPlatformComponents() { RegisterComponent<AdsManager>(); }

}  // namespace vt
