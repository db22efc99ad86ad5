#pragma once
// The chaser: a figure that runs behind the runner, repeating its moves a few frames late. It
// stands at one of two stations behind the runner by the shared level Modules.distanceEnemy
// (2 far: hidden behind the camera; 1 near: close behind the runner; 0 caught), walking
// between them when the level changes, says a line on the way, and plays its end clip by the
// way the run ended. The runner's code decides the level; the chaser only follows it.

#include "engine/anim/animation_clip.h"
#include "engine/audio/audio_clip.h"
#include "engine/scene/asset.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "runner/hero_states.h"

#include <array>
#include <vector>

namespace vt {

class Animation;
class HeroController;

class EnemyController : public Component {
  VT_COMPONENT(EnemyController)
 public:
  using ClipRef = AssetRef<AnimationClip>;

  /// Most frames of delay the records can hold; a longer timeDelayFollow is cut to it.
  static constexpr int kMaxDelayFollow = 60;

  Ref<Animation> aniEnemy;
  ClipRef aniRun, aniJump, aniFall, aniStan, aniAttack, aniIdleStart, aniRunStart;
  /// Played with the catch clip when the run ends by capture.
  AssetRef<AudioClip> audioCatch;
  /// Clip speed factor of every clip.
  float numEditSpeed = 0.75f;
  /// The runner state being copied and the last one played.
  StatusHero mesRunAniNow = StatusHero::run;
  StatusHero mesRunAniOld = StatusHero::run;
  /// The runner's position minus the chaser's at the restart.
  Vec3 detalPoint{0};
  Ref<SceneObject> pointShow;
  /// Frames between the runner's move and the chaser's copy of it (1 to kMaxDelayFollow).
  int timeDelayFollow = 10;
  /// Say the lines on closing in and falling back.
  bool playAudio = true;
  /// The runner's recorded positions and states, oldest first from `recordFirst_`.
  std::array<Vec3, kMaxDelayFollow> stepHero{};
  std::array<StatusHero, kMaxDelayFollow> aniHero{};
  /// Station speed, in world units per second, per unit of game speed.
  int speedMoveNearFar = 15;
  /// World z of the near and far stations (the runner stands at 0), and the chaser's x at a
  /// restart.
  float pointZNear = -3, pointZFar = -20, pointX = 0;
  /// The level last acted on.
  int oldDistanceEnemy = 1;
  /// Walking between stations; the end clip has been played.
  bool mesMoveNearFar = false, overGame = false;
  Ref<HeroController> myHero;
  /// Where the copy puts the chaser this frame (x and y; z is the station's).
  Vec3 pointNewEnemy{0};
  /// Station move: speed (world units per second), target z and direction (1 toward near,
  /// -1 toward far).
  float speedMove = 1.0f;
  float pointFinalMove = 1.0f;
  int sightCheckMove = 1;

  void Reflect(FieldVisitor& v) override;
  void Awake() override;
  void Update() override;

  /// The chaser of the run (Modules.createEnemyLeft), or null.
  static EnemyController* Find();

  /// A run starts or goes on after a continue: the chaser at its station, copying from now.
  void ReStart(bool firstStart);
  /// Puts the chaser at the station of the current level (x = pointX when `newPointX`).
  void SetNearFarPoint(bool newPointX);
  /// Shows or hides every model (and shadow) under the chaser; the bonus road and the temple
  /// keep it hidden.
  void ShowMesh();
  void HideMesh();
  /// Plays a clip at a speed, with its own wrap; its length in seconds at that speed, 0 when
  /// there is no clip.
  float CallAniMenu(const ClipRef& aniClip, float speedAni);
  /// Plays a clip for a runner state at numEditSpeed x `speedMore` + `speedAdd`, at most
  /// `maxSpeed` (-1: no cap), from its start. A missing clip keeps the one playing.
  void CallAniNew(const ClipRef& aniClip, StatusHero typeAni, bool loopAni, float speedMore, float speedAdd,
                  float maxSpeed);

 private:
  HeroController* Hero();
  void Record(const Vec3& position, StatusHero state);
  void FollowRecords();
  void PlayEndClip();
  void StartStationMove(int level);
  void RunStationMove();
  void PlayStateClip(StatusHero state);
  void PlayRun();
  void SetMeshes(bool show);
  void SayLine(const std::vector<AssetRef<AudioClip>>& lines) const;
  /// Plays a clip from its start; false when the clip or the clip player is missing.
  bool PlayFromStart(const ClipRef& clip, float speed, WrapMode wrap);

  int recordFirst_ = 0;
  int recordCount_ = 0;
};

}  // namespace vt
