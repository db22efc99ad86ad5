/*
 * Charges the drawn coin penalty, puts the explosion where the trap stands and switches the trap
 * off.
 */
#include "world/destroy_trap.h"

#include "core/modules.h"
#include "engine/scene/engine.h"
#include "world/trap_controller.h"

namespace vt {

void DestroyTrap::DeclareMethods(MethodTable<DestroyTrap>& m) { m.Add<&DestroyTrap::DestroyMyTrap>("DestroyMyTrap"); }

void DestroyTrap::DestroyMyTrap() {
  Modules.ExploTrapBoom(DrawTrapDeduction());
  SceneObject* trap = parentTrap.get();
  if (const SceneObject* effect = effectDestroy.get()) {
    // Made under the trap's parent, not the trap, so switching the trap off does not hide the
    // effect.
    SceneObject* clone = Instantiate(*effect, trap ? trap->parent() : nullptr);
    if (trap) clone->transform().SetPosition(trap->transform().position());
  }
  if (trap) trap->SetActive(false);
}

}  // namespace vt
