#pragma once
// Builds the pool of track chunks at boot: every chunk any scene needs is cloned once, one
// clone per physics step so that the loading screen keeps moving. The templates come from the
// package built into the game, or from the web service's package when useLocalAsset is off:
// its version is asked first, a package kept from an earlier download at that version plays
// at once, else it is downloaded and kept; without an answer the kept or built-in one plays.

#include "core/modules.h"
#include "engine/scene/component.h"
#include "online/package_cache.h"

#include <memory>
#include <optional>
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
  /// Seconds of game time the version reply may take; then the version counts as unknown.
  float versionGiveUpSeconds = TuningValues::maxTime;
  /// Seconds of game time the package download may take; then the kept or built-in package
  /// plays, so a loading screen never waits for ever.
  float downloadGiveUpSeconds = 60;

  /// On when the player named a web service (command line, VT_SERVER or the settings store):
  /// boot then fetches the package from it whatever the scene's useLocalAsset says. Off by
  /// default: the default address is most likely nobody's, and a boot that asks it would make
  /// offline play wait and recorded runs depend on the network, for the same pieces the game
  /// carries anyway.
  static inline bool fetchFromChosenServer = false;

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

  /// The first code of the scenes that no template of the package carries; empty when the
  /// package can build every scene.
  std::string MissingCode(const TerrainPackage& package) const;

 private:
  Routine CheckVersionAsset();
  /// Plays the kept package when the version is unknown or the kept one's, else downloads it.
  Routine CallBack(std::optional<PackageVersion> version);
  Routine IELoadBundle(PackageVersion version);
  /// The package as text, when it is one and can build every scene; else null with a reason.
  std::shared_ptr<TerrainPackage> Usable(const std::string& text, std::string& error) const;
  struct PackageChoice {
    std::shared_ptr<TerrainPackage> package;
    /// Where it came from, for the log: "version 7 downloaded", "version 7 kept", "built in".
    std::string source;
  };
  /// The kept package when there is one and it is usable; else null with a reason.
  std::shared_ptr<TerrainPackage> Kept(const PackageCache& cache, std::string& error) const;
  /// The kept package when it is usable, else the built-in one.
  PackageChoice KeptOrBuiltIn(const PackageCache& cache) const;
  /// Shows the download done for a frame, then builds the pool from the package.
  void UsePackage(PackageChoice choice);
  Routine CallStartNextFrame();
  /// Turns the package's templates into (inactive) template objects under the pool.
  void BuildTemplates(const TerrainPackage& package);
  Ref<SceneObject> templatesRoot_;
};

}  // namespace vt
