/*
 * Makes the two online components known to the engine's component registry.
 */
#include "online/register_online.h"

#include "online/button_like.h"
#include "online/load_list_enemy.h"

namespace vt {

void RegisterOnlineComponents() {
  RegisterComponent<LoadListEnemy>();
  RegisterComponent<ButtonLike>();
}

}  // namespace vt
