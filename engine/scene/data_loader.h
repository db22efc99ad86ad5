#pragma once
// Scene objects from data. A node is
//   {"name": "Crate", "tag": "Obstacle", "layer": "Obstacle", "active": true,
//    "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//    "prefab": "crate",               optional: start from assets/prefabs/crate.json
//    "components": [{"type": "Spinner", "enabled": true, "<field>": value, ...}],
//    "children": [ nodes ]}
// With "prefab", the node's other keys override the prefab root and its components and
// children are added to it. References are paths: "." the root being built, "A/B" below it,
// "/Root/A" from a root of the scene.

#include "engine/scene/reflection.h"

#include <string>
#include <vector>

namespace vt {

class SceneObject;
class Engine;

struct LoadReport {
  std::vector<std::string> errors;
  bool ok() const { return errors.empty(); }
  std::string Summary() const;

  // References to other roots of a scene, resolved once the whole scene exists.
  struct Absolute {
    std::string path;
    std::string where;
    std::function<void(SceneObject*)> apply;
  };
  std::vector<Absolute> absolute;
};

/// Parsed prefab files, loaded once from assets/prefabs/<name>.json.
class PrefabLibrary {
 public:
  static const Json* Get(const std::string& name, LoadReport& report);
  /// Registers an in-memory prefab (tests, generated content).
  static void Put(const std::string& name, Json node);
  static void Clear();
};

/// Reads a JSON file (see ParseJson: nesting is capped, nothing throws); errors name the file.
bool ReadJsonFile(const std::string& path, Json& out, std::string& error);

/// The root nodes of a scene file, {"objects": [nodes]} (no "objects": none). Null, with the
/// problem in the report, when the file has another shape.
const Json* SceneRoots(const Json& scene, const std::string& source, LoadReport& report);

/// Builds an object tree under `parent` (a root when null). Objects are activated when the
/// tree is complete: Awake and OnEnable run then for the active ones. When `deferAbsolute` is
/// set, references to other roots are left in the report for the caller to resolve.
SceneObject* BuildObject(const Json& node, SceneObject* parent, LoadReport& report, const std::string& source,
                         bool deferAbsolute = false);
/// Resolves the references left by deferred builds against the given roots (then the engine's).
void ResolveAbsolute(LoadReport& report, SceneObject* stagingRoot);

/// The state of an object tree as JSON: the same shape as the data it could be loaded from.
Json DumpObject(const SceneObject& root);

}  // namespace vt
