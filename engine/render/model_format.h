#pragma once
// Authored models: a JSON file of parts, each a primitive with its own size, placement and
// colour, merged into one mesh with vertex colours (so a whole model is one draw).
//   {"parts": [{"primitive": "bevel_box", "size": [3, 3.4, 13], "position": [0, 2.1, 0],
//               "rotation": [0, 0, 0], "color": "#D8452F", "bevel": 0.25, "segments": 12,
//               "repeat": 5, "step": [0, 0, 2.4], "cells": [1, 4]}]}
// position is the part's centre, rotation Euler degrees, repeat/step lay copies in a row,
// cells is a plane's grid along x and z.
// Mesh assets whose name is not "primitive/<kind>" load from assets/models/<name>.json.

#include "engine/render/mesh.h"
#include "engine/scene/reflection.h"

#include <memory>
#include <string>
#include <vector>

namespace vt {

/// Builds a model; problems (unknown primitive, bad values) are listed in `errors` and the
/// offending part or value falls back (skipped part, default value).
std::shared_ptr<Mesh> BuildModelMesh(const Json& model, const std::string& name, std::vector<std::string>& errors);

/// Reads assets/models/<name>.json; null (with one log line) when missing or unreadable.
std::shared_ptr<Mesh> LoadModelMesh(const std::string& name);

}  // namespace vt
