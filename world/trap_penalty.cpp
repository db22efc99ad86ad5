#include "core/modules.h"

#include <algorithm>

namespace vt {

void ModulesClass::ExploTrapBoom(int numDeduction) { coinPlayer = std::max(0, coinPlayer - numDeduction); }

}  // namespace vt
