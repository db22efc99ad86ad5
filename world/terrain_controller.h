#pragma once
// The track streamer, on the main camera. It owns the visible chunks, places the next chunk
// in front of the last one, moves the whole world toward the camera every frame, recycles
// passed chunks, raises the speed, switches between normal, bonus-road and temple scenes,
// turns the world at crossroads, and keeps the resume point the menu rebuilds.
// Split by concern: terrain_controller.cpp (set-up, scenes, speed ramp),
// terrain_placement.cpp (the next chunk), terrain_movement.cpp (the frame's movement),
// terrain_turn.cpp (the turn at a crossroads), terrain_resume_point.cpp (the resume point),
// terrain_score.cpp (the run score, its marks and praise, the world leader),
// terrain_rivals.cpp (the rivals of the run).

#include "core/terrain_resume.h"
#include "engine/render/sky_material.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "online/avatar_loader.h"
#include "world/score_marks.h"

#include <string>
#include <string_view>
#include <vector>

namespace vt {

class CreatePoolTerrains;
class TerrainInformation;

class TerrainController : public Component, public TerrainResumeProvider {
  VT_COMPONENT(TerrainController)
 public:
  // Runs after the per-frame updates of the runner and the rest of the world.
  static constexpr int kExecutionOrder = 100;

  int indexScenesNow = 0;
  std::vector<int> listIndexScenesNormal;
  std::vector<int> listIndexScenesBonus;
  std::vector<int> listIndexScenesTemple;
  int maxShowTerrainFront = 4;
  int maxShowTerrainBack = 4;
  int originMaxShowFront = 4;
  int originMaxShowBack = 4;
  int runFront = 1;
  std::vector<Ref<SceneObject>> listShowTerrain;
  int runCodeTerrain = 0;
  float pointCodeTerrain = 0;
  std::string listCodeTerrain;
  /// World units per unit of game speed per second.
  float numEditSpeed = 0.75f;
  /// Score per world unit travelled.
  float pointBySpeed = 1.0f;
  float timeChangeSpeed = 3.0f;
  float stepSpeedMove = 0.001f;
  float destanShowMore = 15.0f;
  /// The overtaking burst: a template with a child "Avatar" (an image) and a child
  /// "TextHighScore" (a text), cloned under containEffectAvatar.
  Ref<SceneObject> effectAvatar;
  Ref<SceneObject> containEffectAvatar;
  Ref<CreatePoolTerrains> poolTerrains;
  Ref<SceneObject> fakeFogWater;
  float oldSpeedGame = 1.0f;
  int oldIndexScenesNow = -1;
  float pointFirst = 0;
  float distanEffect = 3.0f;
  float speedEffect = 0.25f;
  /// Score marks (kScoreMarks) passed in this run.
  int indexMarkPoint = 0;
  /// The run's score has passed the world leader's.
  bool changeScoreTop = false;
  /// Game seconds of the latest overtaking burst, and of the latest rival avatar download.
  float oldTimeEffect = 0;
  float oldTimeLoad = -0.2f;
  bool checkFakeWaterBefore = false;
  /// Degrees per second the world turns at a crossroads; the junction first slides to the
  /// runner at a fifth of it, in world units per second.
  float speedCrossroads = 400;

  void Reflect(FieldVisitor& v) override;
  static void DeclareMethods(MethodTable<TerrainController>& m);

  void Awake() override;
  void Start() override;
  void LateUpdate() override;

  void ResetTerrain();
  void SetNewScene(int indexScene);
  void SetBonusScene();
  void SetTempleScene();
  Vec4 GetPointRunTerrain() override;
  std::string GetCodeRunTerrain() override { return listCodeTerrain; }
  void GetListCodeTerrainNow();
  void SetSkyBox(const AssetRef<SkyMaterial>& newSkybox);
  void AddNewTerrain(bool handleSafe);
  void UpdateSpeedMap();
  void UpdateSpeedBack();
  /// Turns the run at `junction` (a crossroads chunk on the track): the chunk slides to the
  /// runner, the chunks after it follow, then its pivot (TerrainInformation::objectRotate)
  /// turns the world a quarter to the left or right. The world stands still meanwhile.
  void StartTurn(SceneObject* junction, bool left);
  /// True from StartTurn until the world has turned (or the junction went away).
  bool Turning() const { return turn_.running; }

  /// The pooled chunks of a scene (empty when the pool is not built or the index is bad).
  const std::vector<Ref<SceneObject>>& SceneClones(int scene) const;
  /// The chunk codes of a scene.
  const std::vector<std::string>& SceneCodes(int scene) const;

  /// Game seconds between two overtaking bursts, and between two rival avatar downloads: a
  /// later one inside them is dropped, not queued.
  static constexpr float kEffectSpacing = 0.2f;
  static constexpr float kLoadSpacing = 0.2f;
  /// Game seconds a burst lives.
  static constexpr float kEffectLife = 1.0f;
  /// Game seconds after a run's first frame of play before the rival panel shows, and again
  /// for each of at most kRivalWaits waits for the service's rivals when none are there yet.
  static constexpr float kRivalWait = 1.0f;
  static constexpr int kRivalWaits = 5;

  /// The score of a frame in which the world moved `distance` world units forward: the gain,
  /// the speed-cap marks, the task book, the praise banners, the score counter, the world
  /// leader and the rivals. Nothing in the first-run guide or while the world runs backward.
  void AddRunScore(float distance);
  /// Shows the rival panel (Modules.panelHighScoreNow) for the run: the last rival of the lists
  /// the service filled, or the player's own best when there is none. The run then counts
  /// the rivals down as its score passes them.
  void ShowRivalPanel();
  /// One overtaking burst showing `sprite` and `name`.
  void CreateEffectAvatar(const AssetRef<Sprite>& sprite, std::string_view name);
  /// Downloads the picture at `url` into the rival panel's "Avatar"; a failed download keeps
  /// the picture it has.
  void LoadImage(const std::string& url);

 private:
  enum class SceneKind { kReset, kNormal, kBonus, kTemple };
  void SetSceneLook(SceneKind kind);
  void ClearVisible();
  void PlaceFront(int count, bool handleSafe);
  bool SceneUsable(int scene) const;
  int DrawScene(const std::vector<int>& list, int avoid);
  /// Clones the template of the player's language under Modules.parentTextEffect in place of
  /// the banner there; nullptr when there is no parent or no template for the language.
  SceneObject* ShowBanner(const std::vector<Ref<SceneObject>>& templates);
  struct Turn {
    bool running = false;
    /// The junction still slides to the runner; the pivot turns once it is there.
    bool sliding = false;
    bool left = false;
    /// The junction's z when the turn began: how far the chunks after it move with it.
    float startZ = 0;
    Ref<SceneObject> junction;
    Ref<SceneObject> pivot;
  };
  /// The score's part of ResetTerrain: the marks, the leader pass and the rival panel's wait
  /// start again.
  void ResetRunScore();
  /// Shows the rival panel once the rivals are there, or the waits are over.
  Routine WaitForRivals();
  /// One frame of a turn; false when none runs.
  bool RunTurn(float dt);
  void ShowPraise(float score, float bonusScore);
  void UpdateWorldLeader(float score);
  void UpdateRivals(float score);
  /// Puts the last rival of the lists on the panel; the previous one's avatar, still on its
  /// way, is dropped.
  void ShowLastRival();
  TerrainInformation* Info(SceneObject* chunk) const;
  void ValidateResumePoint();

  Turn turn_;
  /// The rival panel's avatar; each rival shown takes a new tag (AvatarTarget::latest).
  AvatarTarget rivalAvatar_;
  /// The run's wait for its rivals has started (at its first frame of play).
  bool rivalsAwaited_ = false;
  RoutineHandle rivalWait_;
  ScoreTextBuffer scoreText_{};
  /// The whole numbers the counters show now, so that an unchanged one is not written again.
  double shownScore_ = -1;
  double shownLeader_ = -1;
  double shownRival_ = -1;
};

}  // namespace vt
