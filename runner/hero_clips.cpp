// Which clip the runner plays, and the return to the run clip after one-shot clips.

#include "runner/hero_controller.h"

#include "core/modules.h"
#include "engine/anim/animation.h"

namespace vt {

// The clip's speed is numSpeedAni * speedMore + speedAdd, capped at maxSpeed unless that is -1.
// With 1.2 * 1 + 0.5 and a cap of 1.5, the 1.7 becomes 1.5. Without an animation or a clip nothing
// changes, not even mesAniRunNow.
void HeroController::CallAniNew(const ClipRef& clip, TypeAniRun typeAni, bool loopAni, float speedMore, float speedAdd,
                                 float maxSpeed) {
  Animation* anim = aniHero.get();
  if (!anim || !clip) return;
  mesAniRunNow = typeAni;
  float speed = numSpeedAni * speedMore + speedAdd;
  if (maxSpeed != -1 && speed > maxSpeed) speed = maxSpeed;
  AnimationState* state = anim->State(clip.get());
  if (!state) state = anim->AddClip(clip.shared());
  if (!state) return;
  state->speed = speed;
  // A state is reused from an earlier play, so it is rewound here; otherwise a clip could start
  // where it last stopped.
  state->SetTime(0);
  state->wrapMode = loopAni ? WrapMode::kLoop : WrapMode::kOnce;
  anim->Play(clip);
}

// The fall clip follows the run kind in typeAniRun. Kinds not listed, such as rocket or cable,
// keep their current clip, yet statusHero still becomes fall.
void HeroController::SetAniFalling() {
  switch (typeAniRun) {
    case TypeAniRun::runNormal: CallAniNew(aniFallNormal, TypeAniRun::fallNormal, false, 1, 0, -1); break;
    case TypeAniRun::runMagnet: CallAniNew(aniFallMagnet, TypeAniRun::fallMagnet, false, 1, 0, -1); break;
    case TypeAniRun::runSkis: CallAniNew(aniFallSkis, TypeAniRun::fallSkis, false, 1, 0, -1); break;
    case TypeAniRun::runSkisMagnet: CallAniNew(aniFallSkisMagnet, TypeAniRun::fallSkisMagnet, false, 1, 0, -1); break;
    default: break;
  }
  statusHero = StatusHero::fall;
}

// Only picks the run kind and starts no clip. The pair of skis and magnet has to be tested first,
// since either single test would also match it.
void HeroController::SetAniAfterFall() {
  if (Modules.useSkis && Modules.useMagnet) typeAniRun = TypeAniRun::runSkisMagnet;
  else if (Modules.useSkis) typeAniRun = TypeAniRun::runSkis;
  else if (Modules.useMagnet) typeAniRun = TypeAniRun::runMagnet;
  else typeAniRun = TypeAniRun::runNormal;
}

void HeroController::ReturnRunBasic() {
  Animation* anim = aniHero.get();
  const bool playing = anim && anim->isPlaying();
  // A looping run clip never stops by itself, so the lines below are reached once a one-shot clip
  // has ended.
  if (playing) return;
  // Thrown back by a crash: once the fall is over the screen cracks.
  if (Modules.statusGame == StatusGame::over && statusHero == StatusHero::fallB) ShowPanelCrack();
  if (Modules.statusGame == StatusGame::play && !CheckAniRunBasic()) SetReturnRunBasic(true);
}

void HeroController::SetReturnRunBasic(bool autoReturn) {
  if (ResetDown(true, true)) return;
  if (overBonusRoad) return;
  // A jump or fall clip that runs out does not lead back to the run clip. With checkFalling set
  // the fall clip starts over; otherwise the last clip is left as it is.
  if (autoReturn && IsJumpOrFall(mesAniRunNow)) {
    if (checkFalling) SetAniFalling();
    return;
  }
  const float add = Modules.moreSpeedAni, cap = Modules.maxSpeedAni;
  // After the callSkis clip the run kind is set here, because typeAniRun may still name the kind
  // from before and the switch below would pick that clip.
  if (mesAniRunNow == TypeAniRun::callSkis) {
    if (Modules.useMagnet) {
      typeAniRun = TypeAniRun::runSkisMagnet;
      CallAniNew(aniRunSkisMagnet, TypeAniRun::runSkisMagnet, true, 1, add, cap);
    } else {
      typeAniRun = TypeAniRun::runSkis;
      CallAniNew(aniRunSkis, TypeAniRun::runSkis, true, 1, add, cap);
    }
    RemoveSpeedSlow();
    statusHero = StatusHero::run;
    return;
  }
  // usePower changes the clip only for the normal and magnet kinds, and useBoat only for the two
  // skis kinds.
  const bool power = Modules.usePower;
  switch (typeAniRun) {
    case TypeAniRun::runNormal: CallAniNew(power ? aniRunSneaker : aniRunNormal, typeAniRun, true, 1, add, cap); break;
    case TypeAniRun::runMagnet:
      CallAniNew(power ? aniRunSneakerMagnet : aniRunMagnet, typeAniRun, true, 1, add, cap);
      break;
    case TypeAniRun::runSkis: CallAniNew(Modules.useBoat ? aniRunBoat : aniRunSkis, typeAniRun, true, 1, add, cap); break;
    case TypeAniRun::runSkisMagnet:
      CallAniNew(Modules.useBoat ? aniRunBoatMagnet : aniRunSkisMagnet, typeAniRun, true, 1, add, cap);
      break;
    // The factor 0.25 slows only numSpeedAni; the added speed counts in full, so 1 with an
    // addition of 0.5 gives 0.75 before the cap.
    case TypeAniRun::runRocket: CallAniNew(aniRunRocket, typeAniRun, true, 0.25f, add, cap); break;
    case TypeAniRun::runRocketMagnet: CallAniNew(aniRunRocketMagnet, typeAniRun, true, 0.25f, add, cap); break;
    case TypeAniRun::runCable: CallAniNew(aniRunCable, typeAniRun, true, 1, add, cap); break;
    case TypeAniRun::runCableMagnet: CallAniNew(aniRunCableMagnet, typeAniRun, true, 1, add, cap); break;
    case TypeAniRun::runJetBall: CallAniNew(aniRunJetBall, typeAniRun, true, 1, add, cap); break;
    case TypeAniRun::runJetBallMagnet: CallAniNew(aniRunJetBallMagnet, typeAniRun, true, 1, add, cap); break;
    case TypeAniRun::runJumper: CallAniNew(Pick(aniRunJumper), typeAniRun, true, 1.3f, add, cap); break;
    // Any other kind keeps its clip, but the status and the slowdown are still reset below.
    default: break;
  }
  statusHero = StatusHero::run;
  // Back on the run clip a stumble is over: the run goes on at its speed.
  RemoveSpeedSlow();
  stumbleSlow = false;
  AutoControlLast();
}

}  // namespace vt
