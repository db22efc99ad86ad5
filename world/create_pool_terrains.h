#pragma once
// Builds the pool of track chunks at boot: every chunk any scene needs is cloned once, one
// clone per physics step so that the loading screen keeps moving. The templates come from the
// package built into the game, or from the downloaded package when useLocalAsset is off.

#include "core/modules_records.h"
#include "engine/scene/component.h"

#include <string>
#include <vector>

namespace vt {

class TerrainPackage;

class CreatePoolTerrains : public Component {
  VT_COMPONENT(CreatePoolTerrains)
 public:
  std::vector<std::string> listNameTerrain;
  std::vector<Ref<SceneObject>> listTypeTerrain;
  std::vector<ListCodeTerrain> listSceneTerrain;
  std::vector<ListUseTerrain> listUseTerrain;
  int totalObject = 0;
  int runTime = 0;
  bool mesStart = false;
  int indexI = 0;
  int indexJ = 0;
  std::vector<Ref<SceneObject>> listTerrainNow;
  int indexLoad = 0;
  float processLoad = 0;
  bool useLocalAsset = true;
  /// A download that has not finished after this many seconds falls back to the built-in
  /// package, so a loading screen never waits for ever.
  float downloadGiveUpSeconds = 60;

  void Reflect(FieldVisitor& v) override;
  static void DeclareMethods(MethodTable<CreatePoolTerrains>& m);

  void Awake() override;
  void FixedUpdate() override;

  void StartLoading();
  void CallStart();
  int GetIndexLoad() const { return indexLoad; }
  /// Download progress while indexLoad is 0, then the share of clones made (1 when there is
  /// nothing to clone).
  float GetPercent() const;
  bool complete() const { return indexLoad == 1 && runTime >= totalObject && !mesStart; }

  /// The version a "GetVersion" reply names: 0 unless it contains "version".
  static int ParseVersionReply(const std::string& text);

 private:
  Routine CheckVersionAsset();
  Routine IELoadBundle();
  void CallBack(int version);
  /// Turns the package's templates into (inactive) template objects under the pool.
  void BuildTemplates(const TerrainPackage& package);
  Ref<SceneObject> templatesRoot_;
};

}  // namespace vt
