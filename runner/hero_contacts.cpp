// Contacts of the runner that movement needs: touching down on the ground ends a jump or fall.

#include "runner/hero_controller.h"

#include "core/modules.h"
#include "engine/physics/collision.h"

namespace vt {

void HeroController::OnCollisionEnter(const Collision& collision) {
  if (onlyShowMenu > 0 || !collision.gameObject) return;
  typeRunOn = collision.gameObject->tag();
  // Ground below the runner: the mean contact normal points up.
  Vec3 n{0};
  for (const ContactPoint& c : collision.Contacts()) n += c.normal;
  if (collision.contactCount > 0 && n.y > 0.5f * static_cast<float>(collision.contactCount) && (checkFalling || !doneJumpHero || statusHero == StatusHero::fall)) {
    HandleOnTerrain();
    SetAniAfterFall();
    if (!mesStartMove && !isDown) SetReturnRunBasic(false);
  }
}

}  // namespace vt
