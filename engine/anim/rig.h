#pragma once
// Character rigs from data. A rig template (the body plan) says what a character is made of:
// the numbers, colours and options a look may set, lengths made from them by arithmetic, and a
// tree of bones, attachment points and coloured primitive parts whose places and sizes are
// those lengths and whose presence depends on the look. A look picks the values; the rig is
// written as an ordinary prefab node (engine/scene/data_loader.h): bones are empty objects at
// their joints (rest rotation zero, so a clip's rotation is the pose itself), parts are leaf
// children with a MeshRenderer, attachment points are empty objects where things are hung,
// and the root carries an Animation listing the look's clips.
//
// Template:
//   {"numbers": {"scale": [default, min, max], ...},
//    "colors": {"skin": colour, ...},                 colour: [r, g, b] or "#RRGGBB"
//    "choices": {"hair": ["short", "none", ...]},     the first is the default
//    "accessories": [...], "flags": [...], "clips": [...],
//    "lengths": [["k", "scale"], ["h", "headSize * k"], ...],   in order; + - * / ( ), numbers
//    "mesh": "primitive/bevel_box",                   parts' mesh unless they name one
//    "children": [node, ...]}
//   node: {"bone" | "attachment" | "part": name, "at": [x, y, z], "children": [...],
//          "when": ["belt", "!stripes", "hair:cap|hair:capBack"]}    all must hold
//   part: + "mesh", "size": [x, y, z] or one value, "rotation": [degrees], "glow": true,
//          "color": slot name | colour | {"slot": name, "shade": factor}
//   Numbers in "at" and "size" are numbers or expressions of the lengths and numbers.
// Look (assets/rigs/<name>.json): "name", "comment", "clips", each number, colour, choice and
// flag by name, "accessories": [...]. Its conditions: each accessory, each flag that is on,
// and "<choice>:<value>".
//
// Problems are reported as "file: path: what was expected"; the value keeps its default (a
// node is left out) and reading goes on. Nothing throws.

#include "engine/base/math.h"
#include "engine/scene/reflection.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace vt {

struct RigBone {
  std::string name;
  /// Empty for the root.
  std::string parent;
  friend bool operator==(const RigBone&, const RigBone&) = default;
};

/// One character: the template's values unless the description set them.
struct RigLook {
  std::string name = "Character";
  std::map<std::string, float> numbers;
  std::map<std::string, Color> colors;
  /// The options that hold ("belt", "shorts", "hair:short").
  std::set<std::string> conditions;
  /// The clips the rig's Animation lists; the first plays when it is enabled.
  std::vector<std::string> clips;
};

class RigTemplate {
 public:
  struct Impl;
  /// Null when the file is not a template at all; else a template with the bad parts left out.
  static std::shared_ptr<const RigTemplate> FromJson(const Json& json, const std::string& file,
                                                     std::vector<std::string>& errors);
  ~RigTemplate();

  /// The bones and the attachment points, parents before children.
  const std::vector<RigBone>& bones() const;
  const std::vector<RigBone>& attachments() const;
  /// A look with every default.
  RigLook DefaultLook() const;
  /// Reads a description over the defaults; false when something was reported.
  bool ReadLook(const Json& json, const std::string& file, RigLook& look, std::vector<std::string>& errors) const;
  /// The prefab node of a look.
  Json BuildPrefab(const RigLook& look) const;

 private:
  explicit RigTemplate(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace vt
