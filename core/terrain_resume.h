#pragma once
// What the run lifecycle asks of the terrain streamer when a run ends.

#include "engine/base/math.h"

#include <string>

namespace vt {

class TerrainResumeProvider {
 public:
  virtual ~TerrainResumeProvider() = default;
  /// (scene type index, chunk index, run point, hero point); a negative chunk index means
  /// there is no valid resume point.
  virtual Vec4 GetPointRunTerrain() = 0;
  /// The chunk codes of the scene being run, as stored with the resume point.
  virtual std::string GetCodeRunTerrain() = 0;
};

}  // namespace vt
