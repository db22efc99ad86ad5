#include "runner/register_runner.h"

#include "core/item_add_hero.h"
#include "runner/autoplay_bot.h"
#include "runner/hero_controller.h"
#include "runner/run_overlay.h"
#include "runner/runner_input.h"

namespace vt {

void RegisterRunnerComponents() {
  RegisterComponent<HeroController>();
  RegisterComponent<RunnerInput>();
  RegisterComponent<RunOverlay>();
  RegisterComponent<AutoplayBot>();
  RegisterComponent<ItemAddHero>();
}

}  // namespace vt
