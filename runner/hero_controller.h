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
// a run), hero_triggers.cpp (pick-ups and track markers), hero_power_ups.cpp (what each
// collectible does, the timed power-ups and the multiplier rewards), hero_flights.cpp (the four
// flights, their speed effect and run styles).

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

#include <initializer_list>
#include <string>
#include <vector>

namespace vt {

class Animation;
class Rigidbody;
class BoxCollider;
class Collider;
class TerrainController;
class ModulesClass;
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
  /// The board model the last flight start hid; the return to the board's run shows it again.
  Ref<SceneObject> skisHide;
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
  /// Applies a collectible or bought item; `pointXItems` is the x of the pick-up (or of the
  /// runner for the item buttons), `useBuy` is true only from the item buttons.
  void RunFunctionItem(TypeItems codeItem, float pointXItems, bool useBuy);

  // --- power-ups (hero_power_ups.cpp, hero_flights.cpp) ---
  /// Run-clip speed factor of the jetpack's clips.
  static constexpr float kRocketClipSpeed = 0.25f;
  /// Run speed the trampoline sets while it lasts, whatever the speed was.
  static constexpr float kJumperSpeed = 1.2f;
  /// Run-speed factor of the other flights, times speedAddUseRocket.
  static constexpr float kFlightSpeedMore = 1.0f;
  /// Seconds before the multiplier's text shows a change.
  static constexpr float kXPointTextDelay = 0.3f;
  /// Seconds a blue arrow's burst and a secret box's multiplier last.
  static constexpr float kBlueArrowTime = 15.0f;
  static constexpr float kSecretBoxTime = 60.0f;
  static constexpr float kBlueArrowSpeed = 0.35f;
  /// Coins a barrel takes: drawn from [min, max).
  static constexpr int kBoomLossMin = 15, kBoomLossMax = 38;

  void UseDoubleCoin();
  /// Clean-up on a continue, before the runner restarts: the worn models go and the secret
  /// box's rewards end (the flags are cleared by RebornGame right after).
  void ResetItemUse();
  void RemovePowerItem();
  void RemoveMagnetItem(bool setAni);
  void RemoveRocketItem(bool setAni);
  void RemoveJumperItem(bool setAni);
  void RemoveCableItem(bool setAni);
  void RemoveJetBallItem(bool setAni);
  void RemoveXPointItem();
  void RemoveDoubleCoinItem(bool setAudio);
  /// Ends every power-up as the runner enters the bonus road.
  void SetAniAddBonus();
  /// Closes the timer bars of a kind; `handleContent` runs their expiry.
  void RemoveProgress(TypeItems codeItem, bool handleContent);
  /// Whether a timer bar of a kind is under Modules.containMesItems (and not closing).
  static bool HasProgress(TypeItems codeItem);
  void CreateEffectItemFly(float speedMore);
  void RemoveEffectItemFly();
  void SetStopEffectQuick();
  void SetAniAddMagnet();
  void SetAniRemoveMagnet();
  void SetAniAddRocket();
  void SetAniAddJumper();
  void SetAniAddCable();
  void SetAniAddJetBall();
  void SetAniRemoveJumperRocketCable();
  /// Ends the flight that is active, with its fall clip.
  void EndFlight();

  // --- timed calls ---
  void UpdateFarEnemy();
  /// The crash animation is over: the continue dialog's turn, or the end of the run.
  void ShowBoxSaveMe();
  void CheckCeintBlock();
  void RemoveGuide();
  void ShowTextBegin();
  void UpdateXPoint();
  void RemoveXPointSecretBox();
  void RemoveBlueArrow();
  void AudoHideChallenge();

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
  enum class Flight { jumper, rocket, cable, jetBall };
  /// The common take-off of a flight: onto the pick-up's lane, the chaser back, the flag (the
  /// other flights' flags cleared first, so that the climb is this flight's), the bar, the
  /// speed effect, the climb and the run style.
  void StartFlight(Flight flight, float pointXItems);
  /// The first steps of every flight's style switch: the other flights' bars close, the board
  /// goes away.
  void PutAwayForFlight(std::initializer_list<TypeItems> barsToClose);
  /// A worn model on the runner, attached once.
  void Wear(SceneObject* model, const char* name);
  void PlayRunClip(const ClipRef& clip, TypeAniRun style, float speedMore);
  /// A flight's end: its flag, its end sound, its model (none for null), its fall clip when
  /// `setAni`, the speed effect.
  void RemoveFlight(bool ModulesClass::*flag, TypeItems kind, const char* model, bool setAni);
  CameraController* Camera() const { return camera_.get(); }
  /// One entry of a list at random; an empty list gives an empty entry, which plays nothing.
  template <class T>
  static const T& Pick(const std::vector<T>& list);

  /// The BarrierInformation of a contact's object; none for plain ground and scenery.
  static const BarrierInformation* BarrierOf(const SceneObject* other);
  /// What a contact's object is called for the run's ending: its obstacle's name, else its own.
  static std::string HitName(const SceneObject* other);

  bool started_ = false;
  /// The flights a flight start takes over, ended by its style switch.
  struct FlightsEnding {
    bool rocket = false, cable = false, jetBall = false;
  } flightsEnding_;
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
