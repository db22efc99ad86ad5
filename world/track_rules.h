#pragma once
// The rules track content must keep for the streamer and the runner to work, in one place for
// the content validator, the package builder and the content test. A template: a chunk of
// sensible length with a code, a chance of alternatives in percent, the four containers the
// reset walks, and at a crossroads the pivot that turns and both sides pointing back at the
// chunk. The track: every code of every scene has one template, each scene is of one kind,
// normal scenes are longer than the visible stretch and start behind the menu, bonus and
// temple lists are not empty and name real scenes, random alternatives are chunks of the same
// scene with the same length. The streamer still guards each at run time.

#include <string>
#include <vector>

namespace vt {

class CreatePoolTerrains;
class SceneObject;
class TerrainController;

/// World units along z.
constexpr float kMinChunkLength = 30;
constexpr float kMaxChunkLength = 60;

/// One line per broken rule of a chunk template, each starting with `name`.
std::vector<std::string> CheckTemplateRules(const SceneObject& chunk, const std::string& name);

/// One line per broken rule of the track (the templates' rules included).
std::vector<std::string> CheckTrackRules(const CreatePoolTerrains& pool, const TerrainController& terrain);

}  // namespace vt
