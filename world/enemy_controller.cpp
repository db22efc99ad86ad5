/*
 * Replays the runner's recorded positions and states on the chaser, and moves it between two
 * stations in z. Each Update stores the runner's state, takes out the oldest record once enough
 * are held, then handles the end clip, the station move and the running clip in that order. The
 * copy sets only x and y, through pointNewEnemy, while the station code owns z. ReStart must run
 * for a new run, as it empties the records and measures the offset to the runner.
 */
#include "world/enemy_controller.h"

#include "core/modules.h"
#include "engine/anim/animation.h"
#include "engine/base/log.h"
#include "engine/render/blob_shadow.h"
#include "engine/time/time.h"
#include "runner/hero_controller.h"

#include <algorithm>

namespace vt {

void EnemyController::Reflect(FieldVisitor& v) {
  v.Field("aniEnemy", aniEnemy);
  v.Field("aniRun", aniRun);
  v.Field("aniJump", aniJump);
  v.Field("aniFall", aniFall);
  v.Field("aniStan", aniStan);
  v.Field("aniAttack", aniAttack);
  v.Field("aniIdleStart", aniIdleStart);
  v.Field("aniRunStart", aniRunStart);
  v.Field("audioCatch", audioCatch);
  v.Field("numEditSpeed", numEditSpeed);
  v.Field("pointShow", pointShow);
  v.Field("timeDelayFollow", timeDelayFollow);
  v.Field("playAudio", playAudio);
  v.Field("speedMoveNearFar", speedMoveNearFar);
  v.Field("pointZNear", pointZNear);
  v.Field("pointZFar", pointZFar);
  v.Field("pointX", pointX);
}

EnemyController* EnemyController::Find() {
  SceneObject* chaser = Modules.createEnemyLeft.get();
  return chaser ? chaser->GetComponent<EnemyController>() : nullptr;
}

void EnemyController::Awake() {
  if (!aniEnemy) aniEnemy = gameObject()->GetComponent<Animation>();
  // Above kMaxDelayFollow the delay could not be met, since recordCount_ stops there, and the
  // chaser would not follow at all.
  if (timeDelayFollow < 1 || timeDelayFollow > kMaxDelayFollow) {
    Log("EnemyController: timeDelayFollow " + std::to_string(timeDelayFollow) + " is outside 1.." +
        std::to_string(kMaxDelayFollow) + ", using the nearest");
    timeDelayFollow = std::clamp(timeDelayFollow, 1, kMaxDelayFollow);
  }
  // The latest chaser made is the one in the run (the main page makes a new one for each menu).
  Modules.createEnemyLeft = gameObject();
}

// Looks the runner up once and keeps it; ReStart drops it so that a new runner is found. Null
// while there is no runner.
HeroController* EnemyController::Hero() {
  if (!myHero)
    if (SceneObject* runner = Modules.mainCharacter.get()) myHero = runner->GetComponent<HeroController>();
  return myHero.get();
}

// Delay is counted in frames, so frozen frames must not be recorded: the chaser would otherwise
// use up its delay and close in on a runner standing still.
void EnemyController::Update() {
  const StatusGame status = Modules.statusGame;
  if (Time::timeScale == 0 || status == StatusGame::menu || status == StatusGame::start ||
      status == StatusGame::pause)
    return;
  HeroController* hero = Hero();
  if (!hero) return;
  Record(hero->transform().position(), hero->statusHero);
  FollowRecords();
  const bool ended = status == StatusGame::over || status == StatusGame::stop;
  if (ended && !overGame) PlayEndClip();

  const int level = Modules.distanceEnemy();
  // Level 0 starts no walk; the catch is played by PlayEndClip.
  if (level != oldDistanceEnemy && level != 0) StartStationMove(level);
  if (mesMoveNearFar) RunStationMove();
  transform().SetPosition({pointNewEnemy.x, pointNewEnemy.y, transform().position().z});

  if (status == StatusGame::play && mesRunAniNow != mesRunAniOld) PlayStateClip(mesRunAniNow);
  // Once the end clip has played the chaser holds it: nothing starts running again.
  Animation* anim = aniEnemy.get();
  // A clip that played out needs a successor: a copied jump starts over, a fall stays as it ended,
  // and other states go back to running.
  if (!overGame && anim && !anim->isPlaying() && mesRunAniNow != StatusHero::fall) {
    if (mesRunAniNow == StatusHero::jump) CallAniNew(aniJump, StatusHero::jump, false, 1, 0, -1);
    else PlayRun();
  }
}

// Writes into a ring. With the first record at 58 and 5 held, the new one goes to slot 63 % 60 =
// 3. When full, the slot is that of the oldest record, which is overwritten, and the start moves
// on by one.
void EnemyController::Record(const Vec3& position, StatusHero state) {
  const int slot = (recordFirst_ + recordCount_) % kMaxDelayFollow;
  stepHero[static_cast<std::size_t>(slot)] = position;
  aniHero[static_cast<std::size_t>(slot)] = state;
  if (recordCount_ < kMaxDelayFollow) ++recordCount_;
  else recordFirst_ = (recordFirst_ + 1) % kMaxDelayFollow;
}

// With a delay of 10, nine calls only let records gather; the tenth takes the first one out. After
// that each frame adds one and takes one.
void EnemyController::FollowRecords() {
  if (recordCount_ < timeDelayFollow) return;
  const auto oldest = static_cast<std::size_t>(recordFirst_);
  // After the crash the chaser goes for where the runner last stood in its lane.
  HeroController* hero = myHero.get();
  const Vec3 from = Modules.statusGame == StatusGame::over && hero ? hero->GetOldPoint() : stepHero[oldest];
  // Taking off the offset measured at the restart keeps the chaser's own place relative to the
  // runner's path.
  pointNewEnemy = {from.x - detalPoint.x, from.y - detalPoint.y, pointNewEnemy.z};
  mesRunAniNow = aniHero[oldest];
  recordFirst_ = (recordFirst_ + 1) % kMaxDelayFollow;
  --recordCount_;
}

void EnemyController::PlayEndClip() {
  // Set first, so Update calls this once per run even when no clip fits the way it ended.
  overGame = true;
  HeroController* hero = myHero.get();
  const StatusHero fall = hero ? hero->statusHero : StatusHero::run;
  if (fall == StatusHero::fallC) {
    // Two quick stumbles catch the runner before the chaser has walked in: it catches from
    // its station all the same.
    SetNearFarPoint(false);
    CallAniNew(aniAttack, fall, false, 1, 0, -1);
    Modules.PlayAudioClipFree(audioCatch, false);
  } else if (fall == StatusHero::fallA || fall == StatusHero::fallB) {
    CallAniNew(aniStan, fall, false, 1, 0, -1);
  }
}

// Remembers the level at once, so Update does not start the same walk again next frame. Coming
// near shows the model before the walk; falling back hides it only on arrival, in RunStationMove.
void EnemyController::StartStationMove(int level) {
  oldDistanceEnemy = level;
  mesMoveNearFar = true;
  speedMove = static_cast<float>(speedMoveNearFar) * Modules.speedGame;
  if (level >= 2) {
    SayLine(Modules.audioPoFar);
    pointFinalMove = pointZFar;
    sightCheckMove = -1;
  } else {
    SayLine(Modules.audioPoNear);
    pointFinalMove = pointZNear;
    sightCheckMove = 1;
    ShowMesh();
  }
}

void EnemyController::RunStationMove() {
  float z = transform().position().z + speedMove * Time::deltaTime * static_cast<float>(sightCheckMove);
  // The sign makes one test serve both directions. Toward near at -3, reaching -2.8 gives -0.2;
  // toward far at -20, reaching -20.3 gives 0.3 x -1 = -0.3. Both are past the target and snap to
  // it.
  if ((pointFinalMove - z) * static_cast<float>(sightCheckMove) <= 0) {
    z = pointFinalMove;
    mesMoveNearFar = false;
    if (Modules.distanceEnemy() >= 2) HideMesh();
  }
  transform().SetPosition({transform().position().x, transform().position().y, z});
}

void EnemyController::PlayStateClip(StatusHero state) {
  if (state == StatusHero::fall) CallAniNew(aniFall, state, false, 1, 0, -1);
  else if (state == StatusHero::jump) CallAniNew(aniJump, state, false, 1, 0, -1);
  else if (state == StatusHero::run) PlayRun();
  // Marked as played even when the state has no clip here or the clip is missing, so Update does
  // not try again each frame.
  mesRunAniOld = state;
}

void EnemyController::PlayRun() {
  CallAniNew(aniRun, StatusHero::run, true, 1, Modules.moreSpeedAni, Modules.maxSpeedAni);
}

void EnemyController::SayLine(const std::vector<AssetRef<AudioClip>>& lines) const {
  if (!playAudio || Modules.useBonus || Modules.useTemple) return;
  const int language = Modules.indexLanguage;
  // A language without a recorded line stays silent instead of reading past the list.
  if (language < 0 || language >= static_cast<int>(lines.size())) return;
  Modules.PlayAudioClipFree(lines[static_cast<std::size_t>(language)], false);
}

// The order matters: the old runner is dropped before the lookup, and the chaser is placed before
// the offset is measured. As placing copies the runner's y, the offset's y comes out as 0 and its
// x as the runner's x minus pointX.
void EnemyController::ReStart(bool firstStart) {
  overGame = false;
  mesMoveNearFar = false;
  recordFirst_ = recordCount_ = 0;
  mesRunAniNow = mesRunAniOld = StatusHero::run;
  myHero = nullptr;
  HeroController* hero = Hero();
  SetNearFarPoint(true);
  if (hero) detalPoint = hero->transform().position() - transform().position();
  if (!firstStart) PlayRun();
}

void EnemyController::SetNearFarPoint(bool newPointX) {
  const int level = Modules.distanceEnemy();
  HeroController* hero = Hero();
  const Vec3 here = transform().position();
  const Vec3 at{newPointX ? pointX : here.x, hero ? hero->transform().position().y : here.y,
                level > 1 ? pointZFar : pointZNear};
  transform().SetPosition(at);
  // Without this, Update would pull the chaser back to its old x and y until enough new records
  // are held.
  pointNewEnemy = at;
  // Placed at the level's station, the chaser has acted on that level: no walk, no line.
  oldDistanceEnemy = level;
  mesMoveNearFar = false;
  if (level < 2) ShowMesh();
  else HideMesh();
}

void EnemyController::ShowMesh() {
  if (Modules.useBonus || Modules.useTemple) return;
  SetMeshes(true);
}

void EnemyController::HideMesh() { SetMeshes(false); }

void EnemyController::SetMeshes(bool show) {
  Modules.SetAllRenderer(gameObject(), {}, show);
  if (auto* shadow = gameObject()->GetComponentInChildren<BlobShadow>(true)) shadow->SetEnabled(show);
}

float EnemyController::CallAniMenu(const ClipRef& aniClip, float speedAni) {
  // The menu's clips keep their own wrap.
  if (!PlayFromStart(aniClip, speedAni, WrapMode::kDefault)) return 0;
  // A 2-second clip at speed 0.5 gives 4 seconds; speed 0 returns 0 rather than dividing by it.
  return speedAni != 0 ? aniClip->length / speedAni : 0;
}

void EnemyController::CallAniNew(const ClipRef& aniClip, StatusHero typeAni, bool loopAni, float speedMore,
                                 float speedAdd, float maxSpeed) {
  // With numEditSpeed 0.75, speedMore 1 and speedAdd 0.5 the speed is 1.25, which a maxSpeed of
  // 1.2 cuts to 1.2.
  float speed = numEditSpeed * speedMore + speedAdd;
  if (maxSpeed != -1 && speed > maxSpeed) speed = maxSpeed;
  if (PlayFromStart(aniClip, speed, loopAni ? WrapMode::kLoop : WrapMode::kOnce)) mesRunAniOld = typeAni;
}

bool EnemyController::PlayFromStart(const ClipRef& clip, float speed, WrapMode wrap) {
  Animation* anim = aniEnemy.get();
  if (!anim || !clip) return false;
  AnimationState* state = anim->State(clip.get());
  // A clip the player does not have yet is added on first use.
  if (!state) state = anim->AddClip(clip.shared());
  if (!state) return false;
  state->speed = speed;
  state->wrapMode = wrap;
  // Rewinding makes a clip that is already playing start over.
  state->SetTime(0);
  anim->Play(clip);
  return true;
}

}  // namespace vt
