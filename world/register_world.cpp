/*
 * Registers the world's component types one by one in a single function that keeps no state and
 * has no conditions. Each call hands over only a type, so that type's declaration has to come in
 * through the includes here. A new world component needs both its include and its call: without
 * the call the code still builds, but data that names the component gets no registration from this
 * function.
 */
#include "world/register_world.h"

#include "world/change_height_fog.h"
#include "world/change_mesh.h"
#include "world/create_pool_terrains.h"
#include "world/crossroads.h"
#include "world/curved_controller.h"
#include "world/rotate_models.h"
#include "world/rotate_particle_speed.h"
#include "world/rotate_quads.h"
#include "world/rotate_sky_box.h"
#include "world/terrain_controller.h"
#include "world/terrain_information.h"
#include "world/world_physics.h"
#include "world/world_look.h"
#include "world/score_templates.h"
#include "world/camera_controller.h"
#include "world/barrier_controller.h"
#include "world/barrier_information.h"
#include "world/item_information.h"
#include "world/trap_controller.h"
#include "world/change_light_car.h"
#include "world/change_light_fence.h"
#include "world/destroy_particle.h"
#include "world/destroy_trap.h"
#include "world/enemy_controller.h"
#include "world/high_items_controller.h"
#include "world/magnet_controller.h"
#include "world/move_to_magnet.h"
#include "world/play_particle.h"
#include "world/shadow_fixed.h"

namespace vt {

void RegisterWorldComponents() {
  RegisterComponent<TerrainInformation>();
  RegisterComponent<CreatePoolTerrains>();
  // Looks up CreatePoolTerrains, TerrainInformation, RotateSkyBox and ChangeHeightFog with
  // GetComponent and skips those it does not find, so one missing from this list shows up as
  // absent track, sky or fog behaviour, not as an error here.
  RegisterComponent<TerrainController>();
  RegisterComponent<Crossroads>();
  RegisterComponent<RotateSkyBox>();
  RegisterComponent<CurvedController>();
  RegisterComponent<ChangeHeightFog>();
  RegisterComponent<RotateQuads>();
  RegisterComponent<RotateModels>();
  RegisterComponent<RotateParticleSpeed>();
  RegisterComponent<ChangeMesh>();
  // Has no include under its own name; its declaration comes in through one of the headers above.
  RegisterComponent<AddChangeMesh>();
  RegisterComponent<CameraController>();
  RegisterComponent<WorldPhysics>();
  RegisterComponent<WorldLook>();
  RegisterComponent<ScoreTemplates>();
  RegisterComponent<EnemyController>();
  // Obstacles, trains and traps
  RegisterComponent<BarrierInformation>();
  RegisterComponent<BarrierController>();
  RegisterComponent<TrapController>();
  RegisterComponent<DestroyTrap>();
  RegisterComponent<ChangeLightCar>();
  RegisterComponent<ChangeLightFence>();
  // Collectibles, magnets and pick-up effects
  RegisterComponent<ItemInformation>();
  RegisterComponent<HighItemsController>();
  RegisterComponent<MagnetController>();
  RegisterComponent<MoveToMagnet>();
  RegisterComponent<PlayParticle>();
  RegisterComponent<DestroyParticle>();
  // Shadows
  RegisterComponent<ShadowFixed>();
}

}  // namespace vt
