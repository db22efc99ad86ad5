#pragma once
// The playable character: its lane model, the four moves (left, right, jump, roll), the
// kinematics of lane changes, jumps, rolls and falls, the ground and side probes, the choice of
// animation clips, and the first-run guide. The world scrolls toward it: it stays at z = 0 and
// only its x (lane) and y (height) change.
// Split by concern: hero_controller.cpp (life and the frame), hero_lanes.cpp (lane changes),
// hero_jump.cpp (jumps, hangs and falls), hero_roll.cpp (rolls), hero_probes.cpp (rays),
// hero_clips.cpp (which clip to play), hero_guide.cpp (the first-run guide), hero_contacts.cpp
// (contact start and end, the side reaction), hero_contact_class.cpp (what kind of contact it
// is), hero_landing.cpp (touching down), hero_back.cpp (the bounce back from a side hit),
// hero_stumble.cpp (stumbles and the chaser's distance), hero_death.cpp (crashes and the end of
// a run), hero_triggers.cpp (pick-ups and track markers).

#include "engine/anim/animation_clip.h"
#include "engine/scene/asset.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "core/type_items.h"
#include "runner/hero_clip_slots.h"
#include "runner/hero_states.h"
#include "world/barrier_information.h"
#include "world/camera_controller.h"
#include "world/random_pick.h"

#include <string>
#include <vector>

namespace vt {

class Animation;
class Rigidbody;
class BoxCollider;
class Collider;
class TerrainController;
class BarrierInformation;
struct Collision;

using ClipRef = AssetRef<AnimationClip>;
using ClipList = std::vector<AssetRef<AnimationClip>>;

class HeroController : public Component {
  VT_COMPONENT(HeroController)
 public:
  // Input handlers run first in a frame; the runner steps right after them.
  static constexpr int kExecutionOrder = -50;
  /// An obstacle whose centre is nearer than this in x to the runner's lane stands in that lane.
  static constexpr float kLaneTolerance = 1.5f;
  /// Ground within this height below the ray origin counts as under the runner's feet.
  static constexpr float kNearGround = 5.5f;
  /// Ground this little above the runner's feet (a ramp's slope, a step) is stepped onto.
  static constexpr float kStepUp = 0.75f;
  /// A run starts on top of ground this little above the runner's spot (a run resumed where a
  /// raised deck now stands).
  static constexpr float kStartOnTop = 4.0f;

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
  /// Class of the contact being handled.
  TypeCollider typeCollider = TypeCollider::bottom;
  /// What the runner stands on (the last bottom contact), and the object of the previous contact.
  Ref<SceneObject> checkEnterExitCol, oldCol;
  /// Obstacles near the runner when a bounce back started; landing inside one kills.
  std::vector<Ref<Collider>> listCollCheck;
  /// Data of the last challenge letter touched.
  std::string valueChallenge;
  int indexChallenge = -1;

  void Reflect(FieldVisitor& v) override;
  static void DeclareMethods(MethodTable<HeroController>& m);

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnCollisionExit(const Collision& collision) override;
  void OnTriggerEnter(Collider& other) override;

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

  // --- contacts, stumbles and crashes ---
  /// The class of a contact by its points and the other object's BarrierInformation (a missing
  /// one, or one without a root, counts as plain ground); a glancing hit starts its stumble.
  /// Sets typeCollider and returns it.
  TypeCollider ClassifyContact(const Collision& collision);
  /// A front hit off the obstacle's centre (`pointA` the contact's x, `pointB` the obstacle's)
  /// turns into a sideways stumble.
  void CheckStumbleSide(float pointA, float pointB);
  /// A stumble: the chaser comes one step nearer; the run goes on at `moreSpeed` of its speed
  /// until the next completed move, or is caught.
  void ColliderObjectSlowSpeed(float moreSpeed);
  void RemoveSpeedSlow();
  void BackHero(float timeMore);
  void HandleBackHero(float timeMore);
  void GetCollWhenBack();
  /// A crash of the given kind; ignored in stop and once the run is over.
  void ColliderWithBarrier(TypeFalling typeDie);
  void ShowPanelCrack();
  void SetStopGame();
  void SetBackObjectFollow();
  /// Applies a collectible or bought item; `pointXItems` is the x of the pick-up.
  void RunFunctionItem(TypeItems codeItem, float pointXItems, bool useBuy);

  // --- timed calls ---
  void UpdateFarEnemy();
  /// The crash animation is over: the continue dialog's turn, or the end of the run.
  void ShowBoxSaveMe();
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
  void RunBackHero();
  void SetDoneBackHero();
  void HandleLanding(const BarrierInformation* bi, SceneObject* other);
  /// The reaction to a side contact; true when it started (or is) a wall ride.
  bool HandleSideContact(const BarrierInformation* bi);
  void StartWallRide(bool left);
  void LoseRide(bool resetLane);
  void HoldOnTrack();
  /// Height of the ground or ramp at most `reach` above the feet, or the feet's own height.
  float StepUnderFeet(float reach = kStepUp) const;
  void CheckFellOut();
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
  /// One entry of a list at random; an empty list gives an empty entry, which plays nothing.
  template <class T>
  static const T& Pick(const std::vector<T>& list);

  /// The BarrierInformation of a contact's object; none for plain ground and scenery.
  static const BarrierInformation* BarrierOf(const SceneObject* other);
  /// What a contact's object is called for the run's ending: its obstacle's name, else its own.
  static std::string HitName(const SceneObject* other);

  bool started_ = false;
  /// Name of what the runner last ran into, for the run's ending.
  std::string lastHit_;
  mutable CameraLink camera_;
};

/// The end of a run that is not continued: the first-run bonus, the record banner, then the
/// results (each waits for its dialog when the page has one).
void EndRunWithoutContinue();

template <class T>
const T& HeroController::Pick(const std::vector<T>& list) {
  static const T kNone{};
  const T* drawn = RandomPick(list);
  return drawn ? *drawn : kNone;
}

}  // namespace vt
