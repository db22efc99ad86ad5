#pragma once
// Character rigs: a humanoid made of coloured primitive parts hung on named bones, written as
// an ordinary prefab node (engine/scene/data_loader.h), so a rig is plain data. Every bone is
// an empty object at its joint (rest rotation zero, so a clip's rotation is the pose itself);
// parts are leaf children of the bones with a MeshRenderer; attachment points are empty
// objects where the game hangs shoes, magnet, jetpack and boards.
//
// Bones (parent first):  Hips > Spine > Chest > Neck > Head
//                        Chest > LeftArm > LeftForeArm > LeftHand  (and Right...)
//                        Hips > LeftUpLeg > LeftLeg > LeftFoot     (and Right...)
// Attachments:           BackPack (Chest, on the back), HandRight (RightHand, in the palm),
//                        LeftFootTip / RightFootTip (the foot, at the sole), Board (root, at the soles)
//
// The root stands at the soles, facing +z; the character is about 2.4 units tall at scale 1.

#include "engine/base/math.h"
#include "engine/scene/reflection.h"

#include <string>
#include <vector>

namespace vt {

struct RigBone {
  const char* name;
  const char* parent;  // null for bones on the root
};

/// Every bone of the humanoid rig, parents before children.
const std::vector<RigBone>& RigBones();
/// The attachment points, with the bone (or root) that carries them.
const std::vector<RigBone>& RigAttachments();

/// What makes one character: proportions, colours, hair, headwear and accessories. Read from
/// assets/rigs/<name>.json by field name.
struct RigLook {
  std::string name = "Character";
  std::string comment;
  float scale = 1;
  float headSize = 0.74f;
  float bodyWidth = 0.7f;
  float bodyHeight = 0.62f;
  float bodyDepth = 0.42f;
  float belly = 0;  // extra depth at the waist
  float legLength = 0.8f;
  float legWidth = 0.24f;
  float armLength = 0.6f;
  float armWidth = 0.19f;

  Color skin{0.96f, 0.76f, 0.6f, 1};
  Color hairColor{0.3f, 0.2f, 0.14f, 1};
  Color top{0.9f, 0.28f, 0.24f, 1};
  Color accent{1, 0.82f, 0.25f, 1};
  Color bottom{0.2f, 0.3f, 0.55f, 1};
  Color shoes{0.96f, 0.96f, 0.96f, 1};
  Color soles{0.22f, 0.22f, 0.25f, 1};
  Color headwearColor{0.9f, 0.2f, 0.2f, 1};
  Color eyes{0.12f, 0.1f, 0.12f, 1};

  /// none, short, spiky, ponytail, bun, long, mohawk
  std::string hair = "short";
  /// none, cap, capBack, beanie, headband, headphones, police
  std::string headwear = "none";
  /// backpack, scarf, glasses, sunglasses, moustache, belt, torch, gloves, watch, stripes
  std::vector<std::string> accessories;
  bool shortSleeves = false;
  bool shorts = false;
  /// The clips the rig's Animation lists; the first plays when it is enabled.
  std::vector<std::string> clips{"hero_idle", "hero_run",  "hero_jump", "hero_fall",    "hero_land",
                                 "hero_roll", "hero_left", "hero_right", "hero_victory"};

  void Reflect(FieldVisitor& v);
};

/// Reads a rig description; unknown keys and bad values are reported and left at defaults.
bool ReadRigDescription(const Json& json, RigLook& look, std::vector<std::string>& errors);
/// The prefab node of a rig (names, transforms, MeshRenderer parts, an Animation on the root).
Json BuildRigPrefab(const RigLook& look);

}  // namespace vt
