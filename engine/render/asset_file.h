#pragma once
// Reading small resource files (materials, skies) whose fields are declared by Reflect:
// every problem is logged once with the file's name, and the values it could read are kept.

#include "engine/scene/reflection.h"

#include <string>

namespace vt {

/// Reads assets/<file> into `out`; false (logged) when it is missing or not JSON.
bool ReadAssetJson(const std::string& file, Json& out);

/// Loads reflected fields from a JSON object, logging errors as "<file>: <field>: <problem>".
/// False when anything was wrong.
bool LoadAssetFields(const std::string& file, const Json& object, const std::function<void(FieldVisitor&)>& reflect,
                     std::initializer_list<const char*> reservedKeys = {});

/// The "kind" of a resource file: "" when it has none, "?" when it is not a string.
std::string AssetKind(const Json& data);

/// Resource names are paths below their folder: nothing absolute, nothing that climbs out.
bool IsSafeAssetName(const std::string& name);

}  // namespace vt
