#include "runner/register_runner.h"

#include "core/item_add_hero.h"
#include "runner/hero_controller.h"
#include "runner/power_up_scene.h"
#include "ui/panel_show_use_item.h"

namespace vt {

void RegisterRunnerComponents() {
  RegisterComponent<HeroController>();
  RegisterComponent<ItemAddHero>();
  RegisterComponent<PowerUpScene>();
  // The runner's power-up bars are made by the runner's pick-ups.
  RegisterComponent<PanelShowUseItem>();
}

}  // namespace vt
