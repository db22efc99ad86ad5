#include "runner/register_runner.h"

#include "core/item_add_hero.h"
#include "runner/hero_controller.h"

namespace vt {

void RegisterRunnerComponents() {
  RegisterComponent<HeroController>();
  RegisterComponent<ItemAddHero>();
}

}  // namespace vt
