/*
 * Sets the engine's gravity from the component whenever it is enabled; disabling restores nothing.
 */
#include "world/world_physics.h"

#include "engine/physics/physics.h"

namespace vt {

void WorldPhysics::OnEnable() { Physics::SetGravity(gravity); }

}  // namespace vt
