#pragma once
// The playable character: its lane model, the four moves (left, right, jump, roll), the
// kinematics of lane changes, jumps, rolls and falls, the ground and side probes, the choice of
// animation clips, and the first-run guide. The world scrolls toward it: it stays at z = 0 and
// only its x (lane) and y (height) change.
// Split by concern: hero_controller.cpp (life and the frame), hero_lanes.cpp (lane changes),
// hero_jump.cpp (jumps, hangs and falls), hero_roll.cpp (rolls), hero_probes.cpp (rays),
// hero_clips.cpp (which clip to play), hero_guide.cpp (the first-run guide), hero_contacts.cpp
// (landing).

#include "engine/anim/animation_clip.h"
#include "engine/scene/asset.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "runner/hero_clip_slots.h"
#include "runner/hero_states.h"
#include "world/camera_controller.h"

#include <string>
#include <vector>

namespace vt {

class Animation;
class Rigidbody;
class BoxCollider;
class Collider;
class TerrainController;

using ClipRef = AssetRef<AnimationClip>;
using ClipList = std::vector<AssetRef<AnimationClip>>;

class HeroController : public Component {
  VT_COMPONENT(HeroController)
 public:
  // Input handlers run first in a frame; the runner steps right after them.
  static constexpr int kExecutionOrder = -50;

  // --- tuning of a character (the character templates set playable values) ---
  std::string idHero = "001";
  std::string codeBody = "N01";
  float costHero = 10000;
  int noteHero = 0;
  bool maleHero = true;
  float speedPercent = 0;
  float numSpeedAni = 3.0f;
  float numSpeedAct = 2.0f;
  float moveLeftRight = 5.0f;
  float speedMoveLeftRight = 1.0f;
  float speedMoveBack = 1.0f;
  float jumpNormalHeight = 5.0f, speedJumpNormal = 1.0f;
  float jumpPowerHeight = 7.0f, speedJumpPower = 1.0f;
  float jumpRocketHeight = 20.0f, speedJumpRocket = 1.0f;
  float jumpJumperHeight = 20.0f, speedJumpJumper = 1.0f;
  float jumpCableHeight = 20.0f, speedJumpCable = 1.0f;
  float jumpJetBallHeight = 20.0f, speedJumpJetBall = 1.0f;
  float jumpBonusHeight = 10.0f, speedJumpBonus = 1.0f;
  float balloonHeight = 100.0f, speedBalloonFly = 1.0f;
  float flyHeight = 100.0f, speedFly = 1.0f;
  float distanceHeightFlyCam = 7.0f;
  float distanceCatchFlyCam = 3.0f;
  float distanceMissFlyCam = 5.0f;
  bool deactiveAfferInstan = false;
  Ref<SceneObject> pointCheckRay;
  Ref<SceneObject> pointShowHero;
  Ref<SceneObject> mySkis, myJetpack, myBoat;
  Ref<SceneObject> myCollider;
  Ref<SceneObject> boneTrap, boneFlyCam;
  Ref<SceneObject> effectStunned;
  std::vector<Ref<SceneObject>> listObjectHide;
  Ref<SceneObject> modelIdelShow, modelIdelStun, modelIdelWin, modelIdelLose, effectUnlock, iconSale;
  Ref<SceneObject> myBagTake, myBagUse;
  Ref<Animation> aniHero;

#define VT_DECLARE_SLOT(name) ClipRef name;
#define VT_DECLARE_LIST(name) ClipList name;
  VT_HERO_CLIP_SLOTS(VT_DECLARE_SLOT, VT_DECLARE_LIST)
#undef VT_DECLARE_SLOT
#undef VT_DECLARE_LIST

  // --- run state ---
  int onlyShowMenu = 0;
  StatusHero statusHero = StatusHero::run;
  TypeAniRun typeAniRun = TypeAniRun::runNormal;
  TypeAniRun mesAniRunNow = TypeAniRun::runNormal;
  int numberLaneOld = 0;
  int numberLaneNew = 0;
  Vec3 oldPointBefore{0, 0, 0};
  bool mesStartMove = false, doneMoveLeftRight = true, stopMoveLeftRight = false;
  int sightCheckMove = 1;
  float speedMove = 1.0f;
  bool checkInAir = false;
  bool mesStartJump = false, doneJumpHero = true;
  bool mesSwipeJump = false;
  float speedJump = 1, maxHeightJump = 100, timeLerpJump = 100, timeBeginJump = 0;
  bool checkFalling = false;
  float timeFallNormal = 0.25f, countTimeFallNormal = 0;
  float timeFallPower = 0.25f, countTimeFallPower = 0;
  float timeFallJumper = 0.25f, countTimeFallJumper = 0;
  bool isDown = false;
  float originScaleX = 1, originScaleY = 1, originPointY = 0.5f;
  /// Queued move: 1 left, 2 right, 3 jump, 4 roll.
  int addMoreMove = 0;
  int handleJumpSkisWall = 0;
  bool mesStartBack = false, doneBackHero = true;
  float speedBack = 1;
  int sightCheckBack = 1;
  bool overBonusRoad = false, hideMeshBonus = false;
  std::string typeRunOn = "Null";
  bool stumbleSlow = false, stumbleSide = false, usingNextGate = false, showRemindCatch = false;
  float oldSpeedRun = -1;

  void Reflect(FieldVisitor& v) override;
  static void DeclareMethods(MethodTable<HeroController>& m);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;

  // --- operations ---
  void MoveLeft(bool checkMoreMove);
  void MoveRight(bool checkMoreMove);
  void MoveUp(bool checkMoreMove);
  void MoveDown(bool checkMoreMove);
  void ReStart(float heightHero);
  void SetupShowMenu(int indexValue);
  float CallAniMenu(const ClipRef& clip, float speedAni, bool loopAni);
  Vec3 GetOldPoint() const { return oldPointBefore; }
  bool IsFinishJump() const { return doneJumpHero && !checkFalling; }
  void PlaySneakerLeft();
  void PlaySneakerRight();

  // --- used by the contacts, rides and power-ups ---
  void CallAniNew(const ClipRef& clip, TypeAniRun typeAni, bool loopAni, float speedMore, float speedAdd,
                  float maxSpeed);
  void JumpHero(bool useWaterRamp);
  void HandleOnTerrain();
  bool SetFallingAfterAction(bool addForce, bool checkDown);
  bool ResetDown(bool addForce, bool checkDown);
  void AddForceHero(float value);
  void RemoveForceHero(bool sleep);
  void SetRigibodyNormal();
  void SetAniFalling();
  void SetAniAfterFall();
  void SetReturnRunBasic(bool autoReturn);
  void SetLaneFollowItem(float pointItems);
  bool CheckOnTheAir();
  bool CheckNearGround(float heightCheck);
  /// Where the runner's rays start: its probe point, or its own position without one.
  Vec3 RayOrigin() const;
  bool CheckAniRunBasic() const { return IsBasicRun(mesAniRunNow); }
  bool CheckAniAllowReturnRun() const { return !IsJumpOrFall(mesAniRunNow); }
  bool CheckAniAllowJump() const;
  bool CheckAniAllowDown() const;
  bool CheckAniAllowSkis() const;
  bool FlightActive() const;

  // --- timed calls ---
  void UpdateFarEnemy();
  void CheckCeintBlock();
  void RemoveGuide();
  void ShowTextBegin();

  Rigidbody* body() const;
  BoxCollider* collider() const;

 private:
  void MoveHero(bool moveLeft);
  void RunMoveHero();
  void SetDoneMoveLeftRight();
  void RunJumpHero();
  void SetFallJumpHero();
  void ReturnRunBasic();
  void AutoControlLast();
  /// Starts the world's turn when a crossroads lies in `direction`.
  bool CheckCrossroads(const Vec3& direction);
  /// The track streamer's turn at a crossroads holds the runner's lane.
  bool Turning() const;
  TerrainController* Terrain() const;
  void SideClip(bool left);
  void JumpClip();
  void RollClip();
  void GuideStep(int from);
  bool ValidLane(int lane, int total) const;
  CameraController* Camera() const { return camera_.get(); }
  const ClipRef& Pick(const ClipList& list) const;

  bool started_ = false;
  mutable CameraLink camera_;
};

}  // namespace vt
