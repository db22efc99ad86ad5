#include "core/modules.h"

namespace vt {

ModulesClass Modules;

void ResetModulesToDefaults() { static_cast<ModulesData&>(Modules) = ModulesData{}; }

}  // namespace vt
