/*
 * Reads resource files as JSON and fills an object's fields from them, logging problems under the
 * file's name. ReadAssetJson parses the file, AssetKind tells what it declares, and
 * LoadAssetFields runs the field loader with a FileContext that remembers whether an error was
 * reported.
 */
#include "engine/render/asset_file.h"

#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/scene/data_loader.h"

namespace vt {

namespace {
class FileContext : public LoadContext {
 public:
  // Keeps a reference, so the name must outlive the context.
  explicit FileContext(const std::string& file) : file_(file) {}
  void Error(const std::string& message) override {
    Log(file_ + ": " + (fieldPath.empty() ? "" : fieldPath + ": ") + message);
    ok = false;
  }
  // Resource files hold no references to scene objects.
  void DeferReference(const std::string&, std::function<void(SceneObject*)> apply) override {
    Error("resource files cannot refer to scene objects");
    // Applied at once with null, so the reference is settled rather than left waiting.
    apply(nullptr);
  }
  bool ok = true;

 private:
  const std::string& file_;
};
}  // namespace

bool ReadAssetJson(const std::string& file, Json& out) {
  std::string error;
  if (ReadJsonFile(AssetPath(file).string(), out, error)) return true;
  Log(file + ": " + error);
  return false;
}

bool LoadAssetFields(const std::string& file, const Json& object, const std::function<void(FieldVisitor&)>& reflect,
                     std::initializer_list<const char*> reservedKeys) {
  FileContext ctx(file);
  LoadFields(reflect, object, ctx, reservedKeys);
  return ctx.ok;
}

// Empty means no kind was given; "?" means the data is no object or its kind is no string.
std::string AssetKind(const Json& data) {
  if (!data.is_object()) return "?";
  auto it = data.find("kind");
  if (it == data.end()) return "";
  return it->is_string() ? it->get<std::string>() : "?";
}

// Two dots are refused anywhere, so "a..b" fails just like "x/../y".
bool IsSafeAssetName(const std::string& name) {
  return !name.empty() && name.front() != '/' && name.find("..") == std::string::npos &&
         name.find('\\') == std::string::npos;
}

}  // namespace vt
