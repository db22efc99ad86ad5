/*
 * Looks a country code up in the shared flag list, first match winning, with the world icon as
 * fallback.
 */
#include "core/modules.h"
#include "engine/base/log.h"

namespace vt {

AssetRef<Sprite> ModulesClass::GetIconFlag(const std::string& code) const {
  for (const ListSpriteFlags& flag : listSpriteFlags)
    if (flag.code == code) return flag.icon;
  Log("no flag for country code " + code);
  return iconWorld;
}

}  // namespace vt
