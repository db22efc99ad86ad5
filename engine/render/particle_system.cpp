/*
 * Spawns particles from bursts and a per-second rate, ages and moves them, and derives colour and
 * size from age. Awake seeds the random state and may call Play, while OnEnable puts the system on
 * the live list that SimulateAll walks. Simulate moves the existing particles first and then adds
 * new ones through Emit and SpawnOne. The order of the particle vector changes when one dies.
 */
#include "engine/render/particle_system.h"

#include "engine/scene/scene_object.h"
#include "engine/time/time.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vt {

namespace {
constexpr float kGravity = 9.81f;
// A pool can never grow past this, whatever the data says.
constexpr int kPoolLimit = 10000;
}  // namespace

void ParticleSystem::DeclareMethods(MethodTable<ParticleSystem>& m) {
  m.Add<&ParticleSystem::Play>("Play");
  m.Add<&ParticleSystem::Stop>("Stop");
  m.Add<&ParticleSystem::Clear>("Clear");
  m.Add<&ParticleSystem::Emit>("Emit");
}

void ParticleSystem::Reflect(FieldVisitor& v) {
  v.Field("playOnAwake", playOnAwake);
  v.Field("loop", loop);
  v.Field("duration", duration);
  v.Field("emissionRate", emissionRate);
  v.Field("burstCount", burstCount);
  v.Field("maxParticles", maxParticles);
  v.Field("startLifetime", startLifetime);
  v.Field("startSpeed", startSpeed);
  v.Field("startSize", startSize);
  v.Field("startColor", startColor);
  v.Field("endColor", endColor);
  v.Field("endSize", endSize);
  v.Field("gravity", gravity);
  v.Field("spreadAngle", spreadAngle);
  v.Field("emitRadius", emitRadius);
  v.Field("additive", additive);
  v.Field("useUnscaledTime", useUnscaledTime);
  v.Field("randomSeed", randomSeed);
}

void ParticleSystem::Awake() {
  // Seed 0 gives state 1 here; a state of zero would make the xorshift in Random01 return zero
  // forever.
  rng_ = static_cast<std::uint32_t>(randomSeed) * 2654435761u + 1u;
  EnsurePool();
  if (playOnAwake) Play();
}

void ParticleSystem::OnEnable() { LiveList<ParticleSystem>::Add(this); }
void ParticleSystem::OnDisable() { LiveList<ParticleSystem>::Remove(this); }

void ParticleSystem::EnsurePool() {
  // The clamp turns a negative maxParticles into 0 before the unsigned cast, where -1 would become
  // a huge size. Capacity only grows.
  const auto wanted = static_cast<std::size_t>(std::clamp(maxParticles, 0, kPoolLimit));
  if (particles_.capacity() < wanted) particles_.reserve(wanted);
}

void ParticleSystem::Play() {
  EnsurePool();
  playing_ = true;
  cycleTime_ = 0;
  emitDebt_ = 0;
  Emit(burstCount);
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
  EnsurePool();
  for (int i = 0; i < count; ++i) SpawnOne();
}

float ParticleSystem::Random01() {
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
  return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::SpawnOne() {
  const std::size_t limit = static_cast<std::size_t>(std::clamp(maxParticles, 0, kPoolLimit));
  if (particles_.size() >= limit) return;
  const Transform& t = transform();
  // A direction inside the cone around the object's up axis.
  const float spread = glm::radians(std::clamp(spreadAngle, 0.0f, 180.0f));
  // Drawing the cosine evenly, not the angle, spreads directions evenly over the cone's cap; at 25
  // degrees it lies between about 0.906 and 1.
  const float cosTheta = 1 - Random01() * (1 - std::cos(spread));
  const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
  const float phi = Random01() * 2 * std::numbers::pi_v<float>;
  const Vec3 local(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
  const Vec3 dir = t.TransformDirection(local);
  Vec3 start = t.position();
  if (emitRadius > 0) {
    const Vec3 jitter(Random01() * 2 - 1, Random01() * 2 - 1, Random01() * 2 - 1);
    start += jitter * emitRadius;
  }
  Particle p;
  p.position = start;
  p.velocity = dir * startSpeed * (0.75f + 0.5f * Random01());
  // The floor keeps the divisions by lifetime in ColorAt and SizeAt defined; a startLifetime of
  // 1.2 gives 0.96 to 1.44 seconds.
  p.lifetime = std::max(0.01f, startLifetime * (0.8f + 0.4f * Random01()));
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  // Age and move; the dead are swapped out.
  const Vec3 fall(0, -kGravity * gravity, 0);
  for (std::size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last particle takes this slot and i stays put, so it gets its own step on the next
      // pass.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity += fall * dt;
    p.position += p.velocity * dt;
    ++i;
  }
  if (!playing_) return;
  cycleTime_ += dt;
  // The fraction carries over: at 10 per second and 0.016 s steps, the seventh step reaches 1.12,
  // emits one and keeps 0.12.
  emitDebt_ += std::max(0.0f, emissionRate) * dt;
  const int due = static_cast<int>(emitDebt_);
  emitDebt_ -= static_cast<float>(due);
  Emit(due);
  const float cycle = std::max(duration, 0.01f);
  if (cycleTime_ >= cycle) {
    if (loop) {
      // Keeps the overshoot so that cycles do not drift: 2.01 of 2 becomes 0.01. A step spanning
      // several cycles still gives one burst.
      cycleTime_ = std::fmod(cycleTime_, cycle);
      Emit(burstCount);
    } else {
      playing_ = false;
    }
  }
}

void ParticleSystem::SimulateAll() {
  for (ParticleSystem* s : AllLive()) s->Simulate(s->useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
}

Color ParticleSystem::ColorAt(const Particle& p) const {
  const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  return Lerp(startColor, endColor, t);
}

float ParticleSystem::SizeAt(const Particle& p) const {
  const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  // With startSize 0.3, endSize 0.5 and half the life gone, this is 0.3 * 0.75 = 0.225.
  return std::max(0.0f, startSize * (1 + (endSize - 1) * t));
}

}  // namespace vt
