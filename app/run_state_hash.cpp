#include "app/run_state_hash.h"

#include "core/modules.h"
#include "engine/base/random.h"
#include "engine/base/sha256.h"
#include "world/terrain_controller.h"

#include <type_traits>

namespace vt {

namespace {
// The exact bits of each value: two runs agree only when every float agrees to the last bit.
class StateBytes {
 public:
  template <class T>
  void Add(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
  }
  void Add(const Vec3& v) {
    Add(v.x);
    Add(v.y);
    Add(v.z);
  }
  std::string Hash() const { return Sha256Hex(bytes_).substr(0, 16); }

 private:
  std::string bytes_;
};
}  // namespace

std::string RunStateHash() {
  StateBytes s;
  SceneObject* hero = Modules.mainCharacter.get();
  s.Add(hero != nullptr);
  if (hero) s.Add(hero->transform().position());
  auto* terrain = dynamic_cast<TerrainController*>(Modules.terrainController.get());
  s.Add(terrain ? static_cast<int>(terrain->listShowTerrain.size()) : -1);
  if (terrain)
    for (const Ref<SceneObject>& chunk : terrain->listShowTerrain) {
      SceneObject* o = chunk.get();
      s.Add(o != nullptr);
      if (!o) continue;
      s.Add(o->transform().position());
      s.Add(o->transform().eulerAngles());
    }
  s.Add(Modules.scorePlayer);
  s.Add(Modules.coinPlayer);
  s.Add(Modules.totalCoin);
  s.Add(Modules.statusGame);
  // The generator's state, read as the next draws of a copy so that the game's source moves on
  // exactly as it would have.
  Random next = Random::Global();
  for (int i = 0; i < 4; ++i) s.Add(next.NextU32());
  return s.Hash();
}

}  // namespace vt
