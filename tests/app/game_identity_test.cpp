// The game's identity as the engine is given it. The device identifier of a machine must stay
// what every installed copy has derived so far: the key of the player's saved data is made
// from it, so a changed salt would make every player's data unreadable.

#include "core/game_identity.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace vt {
namespace {

TEST(GameIdentityTest, TheDeviceIdentifierOfAMachineNeverChanges) {
  ApplyGameIdentity();
  const struct {
    const char* machineId;
    const char* identifier;
  } cases[] = {{"0123456789abcdef0123456789abcdef", "46ae43aa35e3da75cbf3c64a3f19a670"},
               {"4c4c4544004a3910804eb4c04f4e4d32", "3cde065ab1103b53e8fa3ac1886e2b18"}};
  for (const auto& c : cases) EXPECT_EQ(device::IdentifierFromMachineId(c.machineId), c.identifier) << c.machineId;
}

TEST(GameIdentityTest, PlayerDataLivesInTheGamesFolder) {
  const char* old = std::getenv("XDG_DATA_HOME");
  const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  ApplyGameIdentity();
  setenv("XDG_DATA_HOME", "/data", 1);
  EXPECT_EQ(DefaultDataDir(), std::filesystem::path("/data/velvetrack"));
  if (saved) setenv("XDG_DATA_HOME", saved->c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace vt
