#pragma once

namespace vt {

/// Fills every audio clip field of Modules from the sound bank (after RegisterSoundBank);
/// the per-language lists get one entry per language slot.
void PublishGameClips(int languageSlots);

}  // namespace vt
