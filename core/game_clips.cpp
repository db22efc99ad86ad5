// Puts the sound bank's clips into the global state under their names, and the lists the game
// picks from (per language, or at random).

#include "core/game_clips.h"

#include "core/modules.h"
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <initializer_list>

namespace vt {

namespace {
// Looks clips up by name and stores the resulting references in fields of Modules. Most fields
// take a single clip, while the rest take lists made by two helpers: one gathers different clips
// in the order given, the other repeats one clip for a number of slots. PublishGameClips does all
// the storing, and its assignments do not depend on one another's order.
std::vector<AudioClipRef> Clips(std::initializer_list<const char*> names) {
  std::vector<AudioClipRef> out;
  for (const char* name : names) out.push_back(AudioClipRef::Named(name));
  return out;
}

/// One whistle speaks every language: the same clip in each language slot.
std::vector<AudioClipRef> InEverySlot(const char* name, int languageSlots) {
  // The clamp comes before the cast because a negative int would turn into an enormous size and
  // the vector's constructor would throw. A count of -1 or 0 gives an empty list, and 3 gives
  // three copies of one reference.
  return std::vector<AudioClipRef>(static_cast<std::size_t>(std::max(languageSlots, 0)), AudioClipRef::Named(name));
}
}  // namespace

// The slot count affects only the three audioPo lists. Lists are assigned whole, so calling again
// with another count replaces them instead of appending to them.
void PublishGameClips(int languageSlots) {
  // The string is the lookup key and is spelled exactly like the field. The compiler checks the
  // field name but not the string, so a rename has to keep the key in step with the clip's own
  // name.
  Modules.audioBackgrond = AudioClipRef::Named("audioBackgrond");
  Modules.audioRoadBonus = AudioClipRef::Named("audioRoadBonus");
  Modules.audioTempleRun = AudioClipRef::Named("audioTempleRun");
  Modules.audioBGMenu = AudioClipRef::Named("audioBGMenu");
  Modules.audioBGOpenBox = AudioClipRef::Named("audioBGOpenBox");
  Modules.audioBGWheelSpin = AudioClipRef::Named("audioBGWheelSpin");
  Modules.audioButton = AudioClipRef::Named("audioButton");
  Modules.audioTapPlay = AudioClipRef::Named("audioTapPlay");
  Modules.audioOpenBox = AudioClipRef::Named("audioOpenBox");
  Modules.audioSwipeMove = AudioClipRef::Named("audioSwipeMove");
  Modules.audioSwipeUp = AudioClipRef::Named("audioSwipeUp");
  Modules.audioSwipeDown = AudioClipRef::Named("audioSwipeDown");
  Modules.audioUpSkis = AudioClipRef::Named("audioUpSkis");
  Modules.audioBoatSwipeMove = AudioClipRef::Named("audioBoatSwipeMove");
  Modules.audioBoatRun = AudioClipRef::Named("audioBoatRun");
  Modules.audioSneakerLeft = AudioClipRef::Named("audioSneakerLeft");
  Modules.audioSneakerRight = AudioClipRef::Named("audioSneakerRight");
  Modules.audioSneakerJump = AudioClipRef::Named("audioSneakerJump");
  Modules.audioPickSpinWheel = AudioClipRef::Named("audioPickSpinWheel");
  Modules.audioChallMissDone = AudioClipRef::Named("audioChallMissDone");
  Modules.audioTaskDone = AudioClipRef::Named("audioTaskDone");
  Modules.audioBuyCoin = AudioClipRef::Named("audioBuyCoin");
  Modules.audioCollider = AudioClipRef::Named("audioCollider");
  Modules.audioColliderDie = AudioClipRef::Named("audioColliderDie");
  Modules.audioSurprise = AudioClipRef::Named("audioSurprise");
  Modules.audioShowMessage = AudioClipRef::Named("audioShowMessage");
  Modules.audioRocket = AudioClipRef::Named("audioRocket");
  Modules.audioCable = AudioClipRef::Named("audioCable");
  Modules.audioJetBall = AudioClipRef::Named("audioJetBall");
  Modules.audioTrapoline = AudioClipRef::Named("audioTrapoline");
  Modules.audioBrokenGlass = AudioClipRef::Named("audioBrokenGlass");
  Modules.audioParReborn = AudioClipRef::Named("audioParReborn");
  Modules.audioParColSkis = AudioClipRef::Named("audioParColSkis");
  Modules.audioBonusText = AudioClipRef::Named("audioBonusText");
  Modules.audioEatBonusBox = AudioClipRef::Named("audioEatBonusBox");
  Modules.audioTrapClose = AudioClipRef::Named("audioTrapClose");
  Modules.audioSkisJumpStart = AudioClipRef::Named("audioSkisJumpStart");
  Modules.audioSkisJumpLanding = AudioClipRef::Named("audioSkisJumpLanding");
  Modules.audioJetpackStart = AudioClipRef::Named("audioJetpackStart");
  Modules.audioBoatSpeedUp = AudioClipRef::Named("audioBoatSpeedUp");
  Modules.audioBoatDown = AudioClipRef::Named("audioBoatDown");
  Modules.audioBoatJump = AudioClipRef::Named("audioBoatJump");
  Modules.audioUpgrade = AudioClipRef::Named("audioUpgrade");
  Modules.audioKeyReborn = AudioClipRef::Named("audioKeyReborn");
  Modules.audioDiamondFrenzy = AudioClipRef::Named("audioDiamondFrenzy");
  // With four slots, each of these three lists holds four entries of its one clip. Code that
  // indexes them by language must stay below the count passed in, and with a count of zero there
  // is no entry to read.
  Modules.audioPoStart = InEverySlot("audioPoStart", languageSlots);
  Modules.audioPoNear = InEverySlot("audioPoNear", languageSlots);
  Modules.audioPoFar = InEverySlot("audioPoFar", languageSlots);
  // The length of these lists comes from the names written here and not from the slot count: two
  // entries each, with the name ending in 1 at index 0.
  Modules.audioMissCatchMale = Clips({"audioMissCatchMale1", "audioMissCatchMale2"});
  Modules.audioMissCatchFemale = Clips({"audioMissCatchFemale1", "audioMissCatchFemale2"});
  Modules.audioDeliveryBag = Clips({"audioDeliveryBag1", "audioDeliveryBag2"});
}

}  // namespace vt
