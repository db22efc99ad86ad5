/*
 * Turns a JSON list of parts into a single mesh. LoadModelMesh checks the name, reads the file and
 * logs the problems that BuildModelMesh collects. For each part, Read fills local values that
 * already hold defaults, the values are brought into range, and AppendPrimitive adds the copies to
 * the shared mesh.
 */
#include "engine/render/model_format.h"

#include "engine/base/log.h"
#include "engine/render/asset_file.h"
#include "engine/render/primitives.h"
#include "engine/render/texture.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace vt {

namespace {

// Collects field errors in the caller's list, prefixed with the path that Read last set. A model
// has no scene objects to refer to, so references resolve to null at once.
class PartContext : public LoadContext {
 public:
  explicit PartContext(std::vector<std::string>& errors) : errors_(errors) {}
  void Error(const std::string& message) override { errors_.push_back(fieldPath + ": " + message); }
  void DeferReference(const std::string&, std::function<void(SceneObject*)> apply) override { apply(nullptr); }

 private:
  std::vector<std::string>& errors_;
};

// A missing key leaves value as it was, which is how the defaults survive. The path is set before
// parsing so that an error reads like "parts[2].size: ...".
template <class T>
void Read(const Json& part, const char* key, T& value, PartContext& ctx, const std::string& where) {
  auto it = part.find(key);
  if (it == part.end()) return;
  ctx.fieldPath = where + "." + key;
  FieldTraits<T>::FromJson(value, *it, ctx);
}

}  // namespace

std::shared_ptr<Mesh> BuildModelMesh(const Json& model, const std::string& name, std::vector<std::string>& errors) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = name;
  const Json* parts = model.is_object() && model.contains("parts") ? &model["parts"] : nullptr;
  if (!parts || !parts->is_array()) {
    errors.push_back("a model needs a \"parts\" list");
    // Still a valid, empty mesh, so callers of BuildModelMesh get no null.
    return mesh;
  }
  PartContext ctx(errors);
  for (std::size_t i = 0; i < parts->size(); ++i) {
    const Json& part = (*parts)[i];
    const std::string where = "parts[" + std::to_string(i) + "]";
    if (!part.is_object()) {
      errors.push_back(where + ": a part is an object");
      continue;
    }
    std::string primitive;
    Read(part, "primitive", primitive, ctx, where);
    if (!IsPrimitiveKind(primitive)) {
      errors.push_back(where + ": unknown primitive \"" + primitive + "\"");
      continue;
    }
    static const char* const kKeys[] = {"primitive", "size", "position", "rotation", "color",
                                        "bevel",     "segments", "repeat", "step", "cells", "name"};
    // Unknown keys are reported, but the part is still built.
    for (auto it = part.begin(); it != part.end(); ++it)
      if (std::find_if(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return it.key() == k; }) ==
          std::end(kKeys))
        errors.push_back(where + ": unknown key \"" + it.key() + "\"");

    PrimitiveShape shape;
    Vec3 position(0), rotation(0), step(0);
    Color color;
    int repeat = 1;
    Read(part, "size", shape.size, ctx, where);
    Read(part, "bevel", shape.bevel, ctx, where);
    Read(part, "segments", shape.segments, ctx, where);
    Read(part, "cells", shape.cells, ctx, where);
    Read(part, "position", position, ctx, where);
    Read(part, "rotation", rotation, ctx, where);
    Read(part, "color", color, ctx, where);
    Read(part, "repeat", repeat, ctx, where);
    Read(part, "step", step, ctx, where);
    if (glm::any(glm::lessThanEqual(shape.size, Vec3(0)))) {
      errors.push_back(where + ".size: extents must be positive");
      // Works per axis: (2, 0, -1) becomes (2, 0.01, 0.01).
      shape.size = glm::max(shape.size, Vec3(0.01f));
    }
    constexpr int kMaxRepeat = 256;
    if (repeat < 1 || repeat > kMaxRepeat) {
      errors.push_back(where + ".repeat: must be 1 to 256");
      repeat = std::clamp(repeat, 1, kMaxRepeat);
    }
    // The same for all copies, so it is worked out once, before the loop.
    const Mat4 turn = glm::mat4_cast(EulerToQuat(rotation));
    for (int r = 0; r < repeat; ++r) {
      // The turn applies first, about the part's own origin, and then the move, so step runs along
      // the model's axes even for a rotated part. With step (0, 0, 2.4) the third copy sits 4.8
      // along z from the first.
      const Mat4 placed = glm::translate(Mat4(1.0f), position + step * static_cast<float>(r)) * turn;
      AppendPrimitive(*mesh, primitive, shape, placed, PackColor(color));
    }
  }
  // Called once after the last part, since bounds need all the vertices.
  mesh->MarkChanged();
  return mesh;
}

std::shared_ptr<Mesh> LoadModelMesh(const std::string& name) {
  // Names are relative paths inside assets/models; nothing may climb out of it.
  if (!IsSafeAssetName(name)) {
    Log("model \"" + name + "\": not a model name");
    return nullptr;
  }
  Json model;
  if (!ReadAssetJson("models/" + name + ".json", model)) return nullptr;
  std::vector<std::string> errors;
  auto mesh = BuildModelMesh(model, name, errors);
  // Problems inside the model are only logged; the mesh is returned with whatever could be built.
  for (const std::string& e : errors) Log("models/" + name + ".json: " + e);
  return mesh;
}

}  // namespace vt
