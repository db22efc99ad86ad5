/*
 * Calls the registration function of each engine group and then those of the game, so that a
 * single call covers them all.
 */
#include "core/register_game.h"

#include "engine/anim/animation_system.h"
#include "engine/audio/sound_bank.h"
#include "engine/physics/physics.h"
#include "engine/render/render_components.h"
#include "engine/widgets/register_widgets.h"
#include "localization/message_list_language.h"
#include "online/get_country_player.h"
#include "online/register_online.h"
#include "platform/register_platform.h"
#include "runner/register_runner.h"
#include "ui/register_ui.h"
#include "world/register_world.h"

namespace vt {

void RegisterGameComponents() {
  RegisterRenderComponents();
  RegisterPhysicsComponents();
  RegisterAnimationComponents();
  RegisterWidgetComponents();
  RegisterAudio();
  RegisterWorldComponents();
  RegisterRunnerComponents();
  RegisterUiComponents();
  // This type, like MessageListLanguage and ButtonLanguage below, is registered singly; a new
  // component that none of the group functions covers needs a line of its own here.
  RegisterComponent<GetCountryPlayer>();
  RegisterOnlineComponents();
  RegisterPlatformComponents();
  RegisterComponent<MessageListLanguage>();
  RegisterComponent<ButtonLanguage>();
}

}  // namespace vt
