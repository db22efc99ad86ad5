#pragma once
// The game's global state: one record that every component reads and writes directly
// (Modules.field). It is built from groups by lifetime: the fixed tuning values, the run that
// ResetGame puts back (with the life a continue restarts and the power-ups), what outlives a
// run, the player's saved totals, unlocks and settings, the terrain resume point, missions,
// the online state and the scene's references. The field initialisers are the only source of
// the defaults; ResetModulesToDefaults() puts them all back (tests do, between cases). The
// saved keys are described in core/saved_keys.h. Operations live in ModulesClass; they are
// defined in the files of the part of the game that owns them (core/run_lifecycle.cpp,
// core/player_data.cpp, core/modules_helpers.cpp, ...).

#include "core/modules_records.h"
#include "core/status_game.h"
#include "core/type_items.h"
#include "engine/base/math.h"
#include "engine/render/texture.h"
#include "engine/scene/asset.h"
#include "engine/scene/object.h"

#include <string>
#include <vector>

namespace vt {

class SceneObject;
class Component;
class Transform;
class Text;
class Image;
class AudioSource;
class AudioClip;
class Mesh;
struct Material;
struct SkyMaterial;
class TerrainPackage;

/// Fixed tuning values: never changed by the game.
struct TuningValues {
  // --- speed ---
  /// Cap of the effective speed at the start of a run.
  static constexpr float maxSpeedOrigin = 1.58f;
  /// Speed factor while flying the jetpack.
  static constexpr float speedAddUseRocket = 2;
  /// Speed in the temple.
  static constexpr float speedTempleRun = 1.1f;
  /// Cap of the run-clip animation speed offset.
  static constexpr float maxSpeedAni = 1.5f;
  /// Chaser timing value read by the character.
  static constexpr int timeFarEnemy = 7;

  // --- caps ---
  static constexpr int maxHoverboard = 9999;
  static constexpr int maxHeadstart = 10;
  static constexpr int maxScorebooster = 9999;
  /// Score boosters usable in one run.
  static constexpr int maxUseScorebooster = 7;
  static constexpr int maxLevelItem = 10;
  /// Invite coins a player can earn in one day.
  static constexpr int inviteCapOfADay = 5000;
  static constexpr int coinBonusInvite = 300;

  // --- power-up durations (seconds, both ends used) ---
  static constexpr float timeAddPerLevel = 3;
  static constexpr Vec2 timeUseSkis{22, 26};
  static constexpr Vec2 timeUsePower{22, 26};
  static constexpr Vec2 timeUseMagnet{5, 10};
  static constexpr Vec2 timeUseRocket{5, 10};
  static constexpr Vec2 timeUseXPoint{22, 26};
  static constexpr Vec2 timeUseCable{5, 10};
  static constexpr Vec2 timeUseJetBall{5, 10};
  static constexpr Vec2 timeUseDouble{10, 15};

  // --- distances (world units) and times (seconds) of obstacles and collectibles ---
  static constexpr float rangeRunObj = 150;
  static constexpr float rangeShowCoin = 50;
  static constexpr float rangeTakeOff = 70;
  static constexpr float rangeHireBack = 10;
  /// Radius cleared around the character on a continue, times the base speed.
  static constexpr float rangeReborn = 100;
  static constexpr float timeShowChest = 1.5f;
  /// Seconds after a continue during which a crash is forgiven.
  static constexpr float timeSaveMeAllow = 0.5f;

  // --- praise thresholds (score) ---
  static constexpr int scoreNormalTextGood = 300;
  static constexpr int scoreNormalTextAwesome = 700;
  static constexpr int scoreNormalTextPerfect = 2000;
  static constexpr int scoreNormalTextExellent = 5000;
  static constexpr int scoreBonusTextAwesome = 200;
  static constexpr int scoreBonusTextPerfect = 600;

  // --- coin sound pitch ---
  static constexpr float minPitchCoin = 0.75f;
  static constexpr float maxPitchCoin = 0.95f;
  static constexpr float numChangePith = 0.04f;

  // --- temple fog distances (world units) ---
  static constexpr float distanceFoxMaxX = 70;
  static constexpr float distanceFoxMaxY = 50;

  /// Reference screen size for swipe distances (pixels).
  static constexpr Vec2 KTCScenes{480, 800};

  // --- online ---
  static constexpr int maxListRank = 15;
  /// Polling interval of web requests (seconds).
  static constexpr float requestTime = 0.1f;
  /// Seconds of polling at requestTime after which a request is awaited without limit.
  static constexpr float maxTime = 10;
  /// Line colour of leaderboard rows.
  static constexpr Color colorListLine{235 / 255.0f, 235 / 255.0f, 235 / 255.0f, 1};

  // --- advert rewards and offers ---
  static constexpr Vec2 numberSkisBonus{1, 3};
  static constexpr Vec2 numberKeyBonus{1, 2};
  static constexpr int timeShowInterstitial = 2;
  static constexpr int timeShowBuyStarter = 5;
};

/// Configuration a build or a test sets; the game itself never changes it.
struct FixedConfig {
  /// A fresh install starts with 3 head starts and the hoverbike offers are enabled.
  bool allowHoverbike = false;
  /// Resets the per-run task counters in ResetGame.
  bool admobAds = true;
  /// Data version; a change clears the saved terrain resume point.
  int versionCode = 1;
};

/// Power-ups and rides in use; a continue and the return to the menu clear them.
struct PowerUpState {
  bool useSkis = false;
  bool usePower = false;
  bool useMagnet = false;
  bool useRocket = false;
  bool useJumper = false;
  bool useXPoint = false;
  bool useCable = false;
  bool useJetBall = false;
  bool useBonus = false;
  bool useTemple = false;
  bool useDouble = false;
  bool useBoat = false;
};

/// What one life of the runner holds: a continue and the return to the menu clear it.
struct LifeState {
  float speedAddMoreUse = 1;
  float speedBoatUp = 0;
  float speedSneakerJump = 0;
  float speedBuleArrow = 0;
  int xPointSecretBox = 0;
  int xDiamondSecretBox = 1;
  int useHoverSecretBox = 0;
  bool runGameOverEffect = false;
  bool getPointFirst = false;
};

/// The run: ResetGame puts all of it (with its life and power-ups) back to these values.
struct RunState : LifeState, PowerUpState {
  StatusGame statusGame = StatusGame::menu;
  bool startBonusRoad = false;
  float scorePlayer = 0;
  int coinPlayer = 0;
  int xPointPlayer = 1;
  int countScoreUse = 1;
  int timeSaveMe = 0;
  int totalMysteryBox = 0;
  /// Online milestone of this run: 0 none, 1 own best, 2 friends, 3 country, 4 world leader.
  int winRunning = 0;
  bool showScorePlay = false;
  bool effectBonusCard = false;
  bool useSkisAfterBuy = false;
  bool reloadItemBuy = false;
  bool playDogecoinMode = false;
  bool lockControll = false;
  bool useTakeBag = false;
  bool allowUseHoverbike = true;
  float scoreBonusRoadRun = 0;
  bool mesNormalTextGood = false;
  bool mesNormalTextAwesome = false;
  bool mesNormalTextPerfect = false;
  bool mesNormalTextExellent = false;
  bool mesBonusTextAwesome = false;
  bool mesBonusTextPerfect = false;
  float pitchCoin = TuningValues::maxPitchCoin;
  float oldTime = 0;
  float speedGame = 0.75f;
  float maxSpeedGame = TuningValues::maxSpeedOrigin;
  /// 0 caught, 1 near, 2 far. Written through distanceEnemy(int).
  int distanEnemy = 1;
};

/// Run flow that outlives a run: kept when ResetGame runs.
struct RunFlowState {
  float timeSaveMeLatest = 0;
  bool autoTapPlay = false;
  bool runAffterDownBonus = false;
  int oldTypeMessage = 2;
  float oldTimePlayCoin = 0;
  // The pages shown when the reward pages close; ResetGame empties the first and the third.
  std::string nextPageOpenBox = "ShowAchievement";
  std::string nextPageWheelSpin = "ShowAchievement";
  std::string nextPageScratchCard = "ShowAchievement";
  std::string nextPageOpenBoxOld = "ShowAchievement";
  std::string nextPageScratchCardOld = "ShowAchievement";
  /// How the last run ended, for the run summary and --dump-state: the death kind
  /// ("front", "back", "backScene", "policeCatch") or "fell", and the name of what was hit.
  std::string endedRun;
  std::string endedBy;
  /// Collectibles the runner took since start-up, counted by kind (the TypeItems value), for
  /// --dump-state.
  std::vector<int> itemsPicked = std::vector<int>(kItemKindCount, 0);
};

/// Speeds the world combines every frame, kept when ResetGame runs.
struct SpeedState {
  float speedGameNow = 0;
  float speedPercentHero = 0;
  float speedPercentSkis = 0;
  float speedPercentJetpack = 0;
  float speedSlowCollider = 0;
  float speedTempleRunBefore = 0.78f;
  float moreSpeedAni = 0;
};

/// The player's totals and upgrade levels (replaced by the start-up load).
struct PlayerTotals {
  int totalCoin = 0;
  int totalKey = 10;
  float totalScore = 100;
  int totalSkis = 5;
  int totalHeadStart = 0;
  int totalScoreBooster = 0;
  int totalWheelSpin = 0;
  int totalScratchCard = 0;
  float totalScoreWeek = 0;
  float totalScoreDoge = 0;
  float totalScoreNow = 0;
  int bonusFirst = 0;
  int bonusWin = 0;
  int totalWin = 0;
  int showDownBoat = 0;
  int buyDoubleCoins = 1;
  int buyStarterPack = 1;
  int countShowBuyStarter = 0;
  int levelUpgradePower = 0;
  int levelUpgradeMagnet = 0;
  int levelUpgradeRocket = 0;
  int levelUpgradeXPoint = 0;
  int levelUpgradeCable = 0;
  int levelUpgradeSkis = 0;
  int levelUpgradeJetBall = 0;
  int levelUpgradeDouble = 0;
};

/// Chosen gear, unlocks and trials.
struct UnlockState {
  std::string codeHeroUse = "001";
  std::string codeSkisUse = "003";
  std::string codeJetpackUse = "001";
  std::string codeBoatUse = "001";
  std::string codeHeroTrying;
  std::string codeSkisTrying;
  std::string codeJetpackTrying;
  std::string codeBoatTrying;
  std::vector<std::string> listHeroUnlock{"001"};
  std::vector<std::string> listSkisUnlock{"003", "018"};
  std::vector<std::string> listJetpackUnlock{"001"};
  std::vector<std::string> listBoatUnlock{"001"};
  /// "xxx" is a placeholder entry that never matches an item.
  std::vector<std::string> listHeroTrial{"xxx", "002", "003", "004", "007"};
  std::vector<std::string> listSkisTrial{"xxx", "007", "008", "011", "015"};
  std::vector<std::string> listJetpackTrial{"xxx", "008"};
  std::vector<std::string> listBoatTrial{"xxx"};
  std::vector<std::string> listIDSkisHover{"013", "014", "015", "016", "020"};
  std::string codeSkisReward = "006";
  std::string codeHeroReward = "002";
  std::vector<std::string> listIDLike;
};

struct SettingsState {
  int indexLanguage = 0;
  int autoCheckLang = 1;
  int volumeBackground = 1;
  int volumeAction = 1;
  int reducedEffect = 1;
  int skyEffect = 0;
  int valueSensitivity = 92;
  int countryEnemy = 1;
  int curvedWorld = 1;
  int clickRate = 0;
  int totalUseGame = 0;
  std::string gameGuide = "YES";
  int stepGuide = 0;
};

struct TerrainResumeState {
  int indexTypeTerrain = 0;
  int indexRunTerrain = 0;
  float pointRunTerrain = 0;
  float pointHeroTerrain = 0;
  std::string listCodeTerrain;
  std::shared_ptr<TerrainPackage> myAsset;
  /// The terrain streamer (a TerrainResumeProvider), published when it wakes.
  Ref<Component> terrainController;
};

struct MissionState {
  bool newMissions = false;
  bool newChallenge = false;
  std::string dataMissionsUse;
  std::string dataChallengeUse;
  std::string dataMissionsNew;
  std::string dataChallengeNew;
  std::string dataMissionsOld;
  std::string dataChallengeOld;
  int indexItemMissions = 0;
  int totalItemMissions = 0;
  int runItemMissions = 0;
  int indexBonusMissions = 0;
  int totalBonusMissions = 0;
  int indexBonusChallenge = 0;
  int totalBonusChallenge = 0;
  std::vector<std::string> listTextRequire;
  std::vector<std::string> listTextColect;
  bool autoGetMissions = true;
  bool autoGetChallenge = true;
  std::vector<ListMissionsClass> listMissions;
  std::vector<ListChallengeClass> listChallenge;
  Ref<SceneObject> panelMissions;
  Ref<SceneObject> panelChallenge;
};

/// The player online, the leaderboards and the web service.
struct OnlineState {
  std::string fbID = "Null";
  std::string fbName = "Null";
  std::string fbLinkAvatar = "Null";
  std::vector<std::string> fbAvatarEnemy;
  std::vector<std::string> fbNameEnemy;
  std::vector<float> fbHighScore;
  std::vector<float> fbHighFriend;
  AssetRef<Sprite> fbMyAvatar;
  std::string bonusFacebook = "No";
  int coinMaxInvite = TuningValues::inviteCapOfADay;
  int scoreTop = 0;
  std::string linkIconTop;
  std::string codeCountryTop = "Null";
  Ref<Image> avatarTop;
  Ref<Image> flagTop;
  std::vector<ListSpriteFlags> listSpriteFlags;
  AssetRef<Sprite> iconWorld;
  std::vector<AssetRef<Sprite>> listBadge;
  int typeWeekReward = 0;
  std::string lastWeek = "-1";
  std::string idGetReward = "-1,-1,-1";
  std::string statusGetReward = "0,0,0";
  std::string myIDDB = "-1";
  std::string linkStoreGame = "0";
  std::string linkStoreNow;
  /// Scheme, host and port of the game's web service; the endpoints below are built from it.
  std::string linkHost = "http://127.0.0.1:8080";
  std::string linkLoadData = linkHost + "/Orbitpine/Quillrun/AssetBundles/";
  std::string linkVersionData = linkHost + "/Orbitpine/Quillrun/AssetBundles/GetVersion.php";
  std::string linkPost = linkHost + "/Orbitpine/Quillrun/PostScoreFW.php";
  std::string linkLike = linkHost + "/Orbitpine/Quillrun/PostLikeFW.php";
  std::string linkPostTop = linkHost + "/Orbitpine/Quillrun/PostToperFW.php";
  std::string linkPostDCScore = linkHost + "/Orbitpine/Quillrun/PostDCScoreFW.php";
  std::string linkGet = linkHost + "/Orbitpine/Quillrun/GetScoreFW.php";
  std::string linkGetRank = linkHost + "/Orbitpine/Quillrun/GetScoreRankFW.php";
  std::string linkGetCountry = linkHost + "/Orbitpine/Quillrun/GetScoreCountryFW.php";
  std::string linkGetMissions = linkHost + "/Orbitpine/Quillrun/GetMissions.php";
  std::string linkGetChallenge = linkHost + "/Orbitpine/Quillrun/GetChallenge.php";
  std::string linkGetTop = linkHost + "/Orbitpine/Quillrun/GetToperFW.php";
  std::string linkGetDCScore = linkHost + "/Orbitpine/Quillrun/GetDCScoreFW.php";
  std::string linkAvatarNull = linkHost + "/Orbitpine/Quillrun/Avatars/";
  std::string linkChange = linkHost + "/Orbitpine/Quillrun/ChangeLink.php";
};

struct AdvertState {
  /// "Skis" or "Key": what the next free-reward advert gives.
  std::string itemBonusViewAds = "Skis";
  int runTimeShowInterstitial = 0;
};

/// How the world looks and where the runner is in it, set by the world and the main page.
struct WorldLookState {
  float distanceFogTempleX = 0;
  float distanceFogTempleY = 0;
  Color colorBGChangeMap{1, 1, 1, 1};
  Color colorFogNormal{1, 1, 1, 1};
  Color colorFogTemple{1, 1, 1, 1};
  bool waterTerrain = false;
  bool underBridge = false;
};

/// References the scene publishes when it starts; they belong to the scene.
struct SceneReferences {
  // --- published by the main page ---
  Ref<SceneObject> containMainGame, containHeroConstruct, containAchievement, containShopItem, containHighScore,
      containOpenBox, containWheelSpin, containScratchCard, containRank;
  Ref<Text> textCoinPlay, textScorePlay, textXPointPlay, textHighScore, textWorldScore;
  Ref<SceneObject> containMesItems, containButtonBuy, containEffectAddPoint, containMesBoom, containFlyCam,
      containTraps, containSeaTraps, parentTextEffect, parentShowHide, parentResultOnline;
  Ref<SceneObject> panelShowEatItemsLeft, panelShowEatItemsRight, panelEffectAddPoint, panelHighScoreNow,
      panelGameGuide, panelBonus, panelCrackGlass, panelBGEffectBonus, panelTextEffectBonus, panelTextEffectWinLose,
      panelFakeCity, panelFakeTemple, panelChangeSky;
  AssetRef<Material> matBGChangeMap;
  Ref<SceneObject> mesSaveMeBox, mesSaveMeFullBox, mesNotEnoughKey, bonusFirstBox, resultOnlineBox;
  Ref<SceneObject> parSpeedFly, parReborn, parSkisCollider;
  Ref<SceneObject> itemShoeLeft, itemShoeRight, itemMagnet, itemRocket, itemCable, itemJetBall;
  Ref<SceneObject> buttonHoverboard;
  std::vector<Ref<SceneObject>> textGood, textAwesome, textPerfect, textExcellent, textDiamond, textStartMove,
      textRoadBonus, textDelivery;
  Ref<SceneObject> mainCharacter;
  /// The chaser of the run (its EnemyController publishes itself when it wakes).
  Ref<SceneObject> createEnemyLeft;
  Ref<SceneObject> modelResultOnline;
  Ref<Text> textDebug;

  // --- published by the start-up components ---
  Ref<SceneObject> listResources;
  AssetRef<Sprite> iconAvatarNull;
  Ref<SceneObject> poolTerrains, poolOthers;
  std::vector<Ref<AudioSource>> audioSource;
  AssetRef<AudioClip> audioBackgrond, audioRoadBonus, audioTempleRun, audioBGMenu, audioBGOpenBox, audioBGWheelSpin,
      audioButton, audioTapPlay, audioOpenBox, audioSwipeMove, audioSwipeUp, audioSwipeDown, audioUpSkis,
      audioBoatSwipeMove, audioBoatRun, audioSneakerLeft, audioSneakerRight, audioSneakerJump, audioPickSpinWheel,
      audioChallMissDone, audioTaskDone, audioBuyCoin, audioCollider, audioColliderDie, audioSurprise,
      audioShowMessage, audioRocket, audioCable, audioJetBall, audioTrapoline, audioBrokenGlass, audioParReborn,
      audioParColSkis, audioBonusText, audioEatBonusBox, audioTrapClose, audioSkisJumpStart, audioSkisJumpLanding,
      audioJetpackStart, audioBoatSpeedUp, audioBoatDown, audioBoatJump, audioUpgrade, audioKeyReborn,
      audioDiamondFrenzy;
  std::vector<AssetRef<AudioClip>> audioPoStart, audioPoNear, audioPoFar, audioMissCatchMale, audioMissCatchFemale,
      audioDeliveryBag;
  Ref<SceneObject> parUnlockA, parUnlockB, parWaterDown, mesDiamondDeduction, mesDiamondIncrease, effectCatchFlyCam,
      mesX2Diamonds, mesX4Diamonds, mesMultiplyX12, mesMultiplyX18, mesMultiplyX30, mesMultiplyX50, mesMultiplyX80,
      mesMultiplyX100, mesMultiplyX150, mesYouRock, mesBikerPride, hoverSecretBox1, hoverSecretBox2;
  AssetRef<Mesh> mesCoinNormal, mesCoinDouble;
  AssetRef<Material> matCoinNormal, matCoinDouble;
  AssetRef<SkyMaterial> skyNormal, skyBonus, skyTemple;
  std::vector<AssetRef<Material>> listMaterTrain;
  std::vector<AssetRef<Sprite>> listIconItem, listIconBonus;
  AssetRef<Sprite> iconHeadStart, iconScoreBooster;
  Ref<Text> textWaitAMoment;

  // --- published by the character and gear registry ---
  std::vector<Ref<SceneObject>> listHeroUse, listSkisUse, listJetpackUse, listBoatUse;
  std::vector<IconHoverBuy> listIcon;

  // --- published by the fly-camera spawner ---
  std::vector<Ref<SceneObject>> listFlyCam, listTrap, listSeaTrap;
  Ref<SceneObject> flyCamNow;
  bool flyCamGoOut = false;
  bool flyCamCatch = false;
};

struct ModulesData : TuningValues,
                     FixedConfig,
                     RunState,
                     RunFlowState,
                     SpeedState,
                     PlayerTotals,
                     UnlockState,
                     SettingsState,
                     TerrainResumeState,
                     MissionState,
                     OnlineState,
                     AdvertState,
                     WorldLookState,
                     SceneReferences {};

class ModulesClass : public ModulesData {
 public:
  // --- chaser distance ---
  int distanceEnemy() const { return distanEnemy; }
  /// While on the boat a value below 2 is ignored.
  void distanceEnemy(int value);

  // --- run lifecycle (core/run_lifecycle.cpp) ---
  void ResetGame();
  void RebornGame();
  bool HandleReborn();
  void RebornNow();
  void HandleGameOver();
  void CheckNextPageGameOver(SceneObject* objectHide);
  void ShowScratchCardPage();
  void ShowBonusFirst();
  void ShowMessageWinRunning();
  /// The result banner: 0 "YOU WIN" (green), 1 "YOU LOSE" (red); with a title and a bonus
  /// it pays the bonus in diamonds; textSpecial is shown when given (core/result_banner.cpp).
  void ShowMessageWinLose(int typeMessage, const std::string& textTitle, int valueBonus, const std::string& textSpecial);
  void CheckShowAds();
  void UpdateIndexRunTerrain();
  void ResetTrialItems();
  void SetAllowHoverbike(bool valueSet);
  void RewardKeysSkis();
  void RewardDoubleCoin();
  void RewardReborn();
  void UpdateSpeedScoreBooster();
  /// Keys the next continue costs: 2 to the power timeSaveMe, saturated.
  int ContinueCost() const;

  // --- coins and traps ---
  /// What one coin is worth now: bought doubling x double-coin power-up x secret-box multiplier
  /// (world/coin_value.cpp).
  int ValueOneCoin() const;
  /// Adds collected coins to the run, refreshes the coin text and reports them to the task book
  /// (coins pulled in by a magnet feed the magnet tasks as well) (world/coin_value.cpp).
  void AddCoinsEaten(int value, bool pulledByMagnet = false);
  /// textCoinPlay shows coinPlayer.
  void RefreshCoinText();
  /// A trap's coin penalty: takes coins (never below 0), reports the loss, shows the label
  /// (world/trap_penalty.cpp).
  void ExploTrapBoom(int numDeduction);

  // --- player data (core/player_data.cpp) ---
  void LoadDataSave();
  void SaveScore();
  void SaveCoin();
  void SaveKey();
  void SaveSkis();
  void SaveHeadStart();
  void SaveScoreBooster();
  void SaveSpinWheel();
  void SaveBuyDoubleCoin();
  void SaveBuyStarterPack();
  void SaveBodyHero();
  void SaveSkisHero();
  void SaveJetpackHero();
  void SaveBoatHero();
  void SaveLevelRocket();
  void SaveLevelPower();
  void SaveLevelMagnet();
  void SaveLevelXPoint();
  void SaveLevelCable();
  void SaveLevelJetBall();
  void SaveLevelSkis();
  void SaveLevelDouble();
  void SaveListHeroUnlock();
  void SaveListSkisUnlock();
  void SaveListJetpackUnlock();
  void SaveListBoatUnlock();
  void SaveListHeroTrial();
  void SaveListSkisTrial();
  void SaveListJetpackTrial();
  void SaveListBoatTrial();
  void SaveListIDLike();
  void SaveGameGuide();
  void SaveDataMissions();
  void SaveDataChallenge();
  void SaveDataMissionsOld();
  void SaveDataChallengeOld();
  void SaveRateGame();
  void SaveCheckLanguage();
  void SaveCheckInviteFB();
  void SaveIndexTypeTerrain();
  void SaveIndexRunTerrain();
  void SavePointRunTerrain();
  void SavePointHeroTerrain();
  void SaveCodeRunTerrain();
  void SaveBonusFacebook();
  void SaveBonusWinFirst();
  void SaveSettingValue();
  void SaveNewDateTime(const std::string& firstSave);
  struct DateTime {
    int year, month, day, hour, minute, second;
  };
  DateTime LoadOldDateTime(const std::string& firstSave);

  // --- shared helpers (core/modules_helpers.cpp) ---
  Vec2 GetTimeItemUse(TypeItems codeItem) const;
  static int SecondsToTimePerFrame(int seconds);
  static int IntParseFast(const std::string& value);
  static SceneObject* GetChildGameObject(SceneObject* obj, const std::string& name);
  SceneObject* SetModelUseItem(SceneObject* tran, const std::string& codeBody, SceneObject* itemAdd,
                               const std::string& nameItem);
  void RemoveModelUseItem(SceneObject* tran, const std::string& nameItem);
  SceneObject* GetModelUseItem(SceneObject* tran, const std::string& nameItem);
  SceneObject* HideModelUseItem(SceneObject* tran, const std::string& nameItem);
  void SetAllRenderer(SceneObject* tran, const std::vector<std::string>& nameStop, bool status);
  void SetLayer(SceneObject* parent, const std::string& layerName, bool includeChildren);
  void ShowPanelEffectAddPoint(int pointAdd, const Vec3& location, SceneObject* parent, float timeDestroy);
  /// Opens the timer bar of a power-up under containMesItems, or renews the one there; its
  /// length is drawn anew from GetTimeItemUse (ui/panel_show_use_item.cpp).
  void SetPanelShowItem(TypeItems codeItem, const AssetRef<Sprite>& icon);
  void UpdateXPointText();
  int GetXScoreNow() const;
  void PlayAudioClipFree(const AssetRef<AudioClip>& audio, bool typeCoin);
  void PlayAudioClipLoop(const AssetRef<AudioClip>& audio, SceneObject* tran, bool typeBackground, bool playAwake);
  void StopAudioClipLoop(SceneObject* tran);
  AssetRef<Sprite> GetBadgesSprite(float score) const;
  void SetBadges(SceneObject* iconBadge, int score);
  void SetStatusButWheelSpin(SceneObject* objButton);
  bool CheckReceivedFB() const;
  /// The flag picture of a country code, or the world picture when none matches
  /// (online/get_icon_flag.cpp).
  AssetRef<Sprite> GetIconFlag(const std::string& code) const;
  /// Points every endpoint at another host ("http://host:port"); an empty host plays without
  /// the web service.
  void SetServerHost(const std::string& host);
  bool ServiceOff() const { return linkHost.empty(); }
};

extern ModulesClass Modules;

/// Puts every field of Modules back to its default.
void ResetModulesToDefaults();

}  // namespace vt
