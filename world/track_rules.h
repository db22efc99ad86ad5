#pragma once
// The rules track content must keep for the streamer to work: every code of every scene has
// a template, normal scenes are longer than the visible stretch, bonus and temple lists are
// not empty and name real scenes, random alternatives are chunks of the same scene with the
// same length. The content validator checks them; the streamer still guards each at run time.

#include <string>
#include <vector>

namespace vt {

class CreatePoolTerrains;
class TerrainController;

/// One line per broken rule.
std::vector<std::string> CheckTrackRules(const CreatePoolTerrains& pool, const TerrainController& terrain);

}  // namespace vt
