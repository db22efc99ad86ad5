#pragma once
// Camera-facing particles: continuous emission (per second) and bursts (at every Play and at
// each start of a looping cycle), simulated in world space in the engine's animation step, so
// they freeze while the time scale is 0 unless `useUnscaledTime` is set. Particles live in a
// pool of maxParticles made once; nothing is allocated while they run.

#include "engine/render/live_list.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <vector>

namespace vt {

class ParticleSystem : public Component {
  VT_COMPONENT(ParticleSystem)
 public:
  bool playOnAwake = true;
  bool loop = true;
  /// Seconds of one cycle.
  float duration = 2;
  /// Particles per second while playing.
  float emissionRate = 10;
  /// Particles emitted at once when a cycle starts.
  int burstCount = 0;
  int maxParticles = 128;
  float startLifetime = 1.2f;
  float startSpeed = 3;
  float startSize = 0.3f;
  Color startColor{1, 1, 1, 1};
  /// The colour a particle fades to by the end of its life.
  Color endColor{1, 1, 1, 0};
  /// Size at the end of life as a fraction of the start size.
  float endSize = 1;
  /// Multiplies the world's gravity (9.81 down).
  float gravity = 0;
  /// Half-angle in degrees of the cone (around the object's up axis) particles leave in.
  float spreadAngle = 25;
  /// Particles start anywhere within this distance of the object.
  float emitRadius = 0;
  /// Added light instead of blended paint (sparks, glints).
  bool additive = false;
  bool useUnscaledTime = false;
  int randomSeed = 1;

  static void DeclareMethods(MethodTable<ParticleSystem>& m);
  void Reflect(FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void Play();
  /// Stops emitting; particles in flight live out their lives.
  void Stop();
  /// Removes every particle at once.
  void Clear();
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  /// Playing, or particles still in flight.
  bool isAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }

  struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
  };
  const std::vector<Particle>& particles() const { return particles_; }
  Color ColorAt(const Particle& p) const;
  float SizeAt(const Particle& p) const;

  /// Advances this system by its own clock (scaled or not).
  void Simulate(float dt);
  /// Advances every live system; the display calls it in the animation step.
  static void SimulateAll();
  static const std::vector<ParticleSystem*>& AllLive() { return LiveList<ParticleSystem>::All(); }

 private:
  friend class LiveList<ParticleSystem>;
  float Random01();
  void EnsurePool();
  void SpawnOne();

  std::vector<Particle> particles_;
  float cycleTime_ = 0;
  float emitDebt_ = 0;
  bool playing_ = false;
  std::uint32_t rng_ = 1;
  int liveIndex_ = -1;
};

}  // namespace vt
