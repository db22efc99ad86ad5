/*
 * Gives the runner's power-ups their icons, displayed multiplier, speed-line stop and sounds,
 * working from the shared Modules state. Playing a sound goes through one constant table:
 * PlayPowerUpSound asks FindPowerUpSounds for the kind's row, picks the start or end name and
 * hands it to Modules.
 */
#include "runner/power_up_kit.h"

#include "core/modules.h"
#include "engine/audio/audio_clip.h"
#include "engine/render/particle_system.h"
#include "engine/widgets/text.h"

#include <iterator>

namespace vt {

namespace {
// The flights' take-off sounds are the climb's (HeroController::JumpHero); their ends are here.
constexpr PowerUpSounds kSounds[] = {
    {TypeItems::sneaker, "audioSneakerOn", "audioSneakerOff"},
    {TypeItems::magnet, "audioMagnetOn", "audioMagnetOff"},
    {TypeItems::xpoint, "audioMultiplierOn", "audioMultiplierOff"},
    {TypeItems::doubleCoin, "audioDoubleCoinOn", "audioDoubleCoinOff"},
    {TypeItems::jetpack, "", "audioJetpackEnd"},
    {TypeItems::trampoline, "", "audioJumperEnd"},
    {TypeItems::hoverbike, "", "audioCableEnd"},
    {TypeItems::jetball, "", "audioJetBallEnd"},
};
}  // namespace

// Both ends are tested while the index is still signed; cast first, -1 would become a huge size_t.
AssetRef<Sprite> PowerUpIcon(int index) {
  if (index < 0 || index >= static_cast<int>(Modules.listIconItem.size())) return {};
  return Modules.listIconItem[static_cast<std::size_t>(index)];
}

int DisplayedMultiplier() { return Modules.textXPointPlay ? Modules.GetXScoreNow() : Modules.xPointPlayer; }

void StopSpeedLines() {
  if (SceneObject* lines = Modules.parSpeedFly.get())
    if (auto* system = lines->GetComponentInChildren<ParticleSystem>(true)) system->Stop();
}

const PowerUpSounds* FindPowerUpSounds(TypeItems kind) {
  for (const PowerUpSounds& s : kSounds)
    if (s.kind == kind) return &s;
  return nullptr;
}

void PlayPowerUpSound(TypeItems kind, bool start) {
  const PowerUpSounds* sounds = FindPowerUpSounds(kind);
  // A kind without a row falls back to a literal rather than null, because the next line
  // dereferences the pointer.
  const char* name = sounds ? (start ? sounds->start : sounds->end) : "";
  if (*name) Modules.PlayAudioClipFree(AudioClipRef::Named(name), false);
}

}  // namespace vt
