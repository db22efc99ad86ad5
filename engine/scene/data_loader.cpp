/*
 * Turns JSON nodes into scene objects and back. BuildObject first creates the whole tree and fills
 * its fields, then looks up the references met on the way, and only then activates the result. Bad
 * content is noted in the LoadReport and building goes on with whatever is usable, so one run can
 * list many errors. References starting with "/" may be left in the report, and the caller must
 * then run ResolveAbsolute once their targets exist. Dumping walks a finished tree and writes
 * references as paths that the loading side understands.
 */
#include "engine/scene/data_loader.h"

#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/scene/engine.h"
#include "engine/scene/json_reader.h"
#include "engine/scene/layers.h"

#include <fstream>
#include <map>
#include <sstream>

namespace vt {

std::string LoadReport::Summary() const {
  std::string s;
  for (const std::string& e : errors) s += e + "\n";
  return s;
}

namespace {
std::map<std::string, Json>& Prefabs() {
  static std::map<std::string, Json> prefabs;
  return prefabs;
}

// Tracks where building has got to, for error messages, and holds references until their targets
// exist. Source "a.json", nodePath "Root/Coin:Spinner" and fieldPath "speed" give "a.json:
// Root/Coin:Spinner .speed: " and the message.
class BuildContext : public LoadContext {
 public:
  BuildContext(LoadReport& report, std::string source, bool deferAbsolute)
      : report_(report), source_(std::move(source)), deferAbsolute_(deferAbsolute) {}

  void Error(const std::string& message) override {
    std::string where = source_ + (nodePath.empty() ? "" : ": " + nodePath);
    if (!fieldPath.empty()) where += " ." + fieldPath;
    report_.errors.push_back(where + ": " + message);
  }
  void DeferReference(const std::string& path, std::function<void(SceneObject*)> apply) override {
    // The location is written down now because nodePath will have moved on by the time the
    // reference is resolved.
    std::string where = source_ + ": " + nodePath + (fieldPath.empty() ? "" : " ." + fieldPath);
    if (!path.empty() && path[0] == '/') {
      LoadReport::Absolute a{path.substr(1), where, std::move(apply)};
      if (deferAbsolute_) report_.absolute.push_back(std::move(a));
      else absolute_.push_back(std::move(a));
      return;
    }
    relative_.push_back({path, where, std::move(apply)});
  }
  // Call once the whole tree stands, since a reference may name an object built later than the one
  // holding it. Relative paths start at root, and "." is root itself. The apply callback runs with
  // null too when nothing was found.
  void Resolve(SceneObject* root) {
    for (auto& r : relative_) {
      SceneObject* target = r.path == "." ? root : root->FindByPath(r.path);
      if (!target) report_.errors.push_back(r.where + ": reference \"" + r.path + "\" not found");
      r.apply(target);
    }
    relative_.clear();
    if (!absolute_.empty()) {
      // A separate report carries just this context's references, so that those deferred in the
      // shared report stay there untouched.
      LoadReport local;
      local.absolute = std::move(absolute_);
      ResolveAbsolute(local, nullptr);
      for (auto& e : local.errors) report_.errors.push_back(e);
      absolute_.clear();
    }
  }

  bool deferAbsolute() const { return deferAbsolute_; }

  std::string nodePath;
  LoadReport& report_;
  std::string source_;

 private:
  bool deferAbsolute_;
  std::vector<LoadReport::Absolute> relative_;
  std::vector<LoadReport::Absolute> absolute_;
};

// Returns false both for a missing key and for a malformed value, leaving out as it was; only the
// malformed value is reported.
bool ReadVec3(const Json& node, const char* key, Vec3& out, BuildContext& ctx) {
  auto it = node.find(key);
  if (it == node.end()) return false;
  if (!it->is_array() || it->size() != 3 || !IsFloat((*it)[0]) || !IsFloat((*it)[1]) || !IsFloat((*it)[2])) {
    ctx.Error(std::string("\"") + key + "\" must be [x, y, z]");
    return false;
  }
  out = Vec3((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>());
  return true;
}

void BuildNode(Engine& engine, const Json& node, SceneObject* parent, BuildContext& ctx, SceneObject*& made,
               int depth);

// Lays a node over an object that may already come from a prefab. Keys that are present replace
// the name, tag, layer, active flag and transform, and absent keys leave them alone, while
// components and children are added to what the prefab brought.
void ApplyNode(Engine& engine, const Json& node, SceneObject* o, BuildContext& ctx, int depth) {
  static const char* kKeys[] = {"name", "tag", "layer", "active", "position", "rotation", "scale",
                                "prefab", "components", "children", "comment"};
  for (auto it = node.begin(); it != node.end(); ++it) {
    bool known = false;
    for (const char* k : kKeys) known = known || it.key() == k;
    // An unknown key is reported, yet the remaining keys are still applied.
    if (!known) ctx.Error("unknown key \"" + it.key() + "\"");
  }
  if (auto it = node.find("name"); it != node.end()) {
    if (it->is_string()) o->SetName(it->get<std::string>());
    else ctx.Error("\"name\" must be a string");
  }
  if (auto it = node.find("tag"); it != node.end()) {
    if (it->is_string()) o->SetTag(it->get<std::string>());
    else ctx.Error("\"tag\" must be a string");
  }
  if (auto it = node.find("layer"); it != node.end()) {
    if (it->is_string()) o->SetLayer(std::max(0, Layers::NameToLayer(it->get<std::string>())));
    else ctx.Error("\"layer\" must be a layer name");
  }
  if (auto it = node.find("active"); it != node.end()) {
    if (it->is_boolean()) o->SetActive(it->get<bool>());
    else ctx.Error("\"active\" must be true or false");
  }
  Vec3 v;
  if (ReadVec3(node, "position", v, ctx)) o->transform().SetLocalPosition(v);
  if (ReadVec3(node, "rotation", v, ctx)) o->transform().SetLocalEulerAngles(v);
  if (ReadVec3(node, "scale", v, ctx)) o->transform().SetLocalScale(v);

  if (auto it = node.find("components"); it != node.end()) {
    if (!it->is_array()) {
      ctx.Error("\"components\" must be a list");
    } else {
      for (std::size_t i = 0; i < it->size(); ++i) {
        const Json& cj = (*it)[i];
        // Each way out of this pass must put the saved path back, or the next component's errors
        // would carry this one's type name.
        const std::string base = ctx.nodePath;
        // Only an object can be searched by key; for other values the test below stops before it
        // looks at t.
        auto t = cj.is_object() ? cj.find("type") : cj.end();
        if (!cj.is_object() || t == cj.end() || !t->is_string()) {
          ctx.Error("component " + std::to_string(i) + " needs a \"type\"");
          continue;
        }
        const std::string typeName = t->get<std::string>();
        const ComponentType* type = FindComponentType(typeName);
        ctx.nodePath = base + ":" + typeName;
        if (!type) {
          ctx.Error("unknown component type");
          ctx.nodePath = base;
          continue;
        }
        Component* c = o->AddComponent(*type);
        if (auto e = cj.find("enabled"); e != cj.end()) {
          if (e->is_boolean()) c->SetEnabled(e->get<bool>());
          else ctx.Error("\"enabled\" must be true or false");
        }
        ctx.fieldPath.clear();
        // The listed keys belong to the component entry itself and are not reflected fields.
        LoadFields([c](FieldVisitor& fv) { c->Reflect(fv); }, cj, ctx, {"type", "enabled", "comment"});
        ctx.nodePath = base;
      }
    }
  }
  if (auto it = node.find("children"); it != node.end()) {
    if (!it->is_array()) {
      ctx.Error("\"children\" must be a list");
    } else {
      for (const Json& child : *it) {
        SceneObject* made = nullptr;
        BuildNode(engine, child, o, ctx, made, depth + 1);
      }
    }
  }
}

// Sets made only when an object was built; a node that is no object or is nested too deep leaves
// it as the caller set it. The node's own keys go on last, over the prefab's.
void BuildNode(Engine& engine, const Json& node, SceneObject* parent, BuildContext& ctx, SceneObject*& made,
               int depth) {
  const std::string base = ctx.nodePath;
  if (!node.is_object()) {
    ctx.Error("a node must be an object, not " + std::string(node.type_name()));
    return;
  }
  // Prefab expansion counts as a level too. A prefab whose child names the same prefab gains two
  // levels per round, so it ends at depth 65 instead of recursing forever.
  if (depth > 64) {
    ctx.Error("nodes nested too deep (a prefab that includes itself?)");
    return;
  }
  std::string name = "Object";
  if (auto it = node.find("name"); it != node.end() && it->is_string()) name = it->get<std::string>();
  ctx.nodePath = base.empty() ? name : base + "/" + name;

  SceneObject* o = nullptr;
  if (auto p = node.find("prefab"); p != node.end()) {
    if (!p->is_string()) {
      ctx.Error("\"prefab\" must be a prefab name");
    } else {
      const Json* prefab = PrefabLibrary::Get(p->get<std::string>(), ctx.report_);
      if (!prefab) {
        ctx.Error("unknown prefab \"" + p->get<std::string>() + "\"");
      } else {
        // The prefab's own references point inside the prefab.
        BuildContext inner(ctx.report_, "prefabs/" + p->get<std::string>() + ".json", ctx.deferAbsolute());
        // The prefab's references are resolved before the outer node renames anything or adds
        // children, so they see the prefab just as its file describes it.
        BuildNode(engine, *prefab, parent, inner, o, depth + 1);
        if (o) inner.Resolve(o);
      }
    }
  }
  // If the prefab could not be used, a plain object takes its place, so that the node's own keys
  // and children are still built and checked.
  if (!o) o = engine.CreateBuilding(name, parent);
  // This uses the outer context, so relative references written in this node start from the outer
  // root, not from the prefab.
  ApplyNode(engine, node, o, ctx, depth);
  made = o;
  ctx.nodePath = base;
}

// Climbs from o towards root, putting each name in front. With root Car, the door in Car/Body/Door
// gives "Body/Door". An object outside the tree gets a leading "/", which DeferReference reads as
// absolute. o must not be null.
std::string RelativePath(const SceneObject* root, const SceneObject* o) {
  if (o == root) return ".";
  std::string path;
  for (const SceneObject* p = o; p; p = p->parent()) {
    if (p == root) return path;
    path = path.empty() ? p->name() : p->name() + "/" + path;
  }
  return "/" + o->Path();
}

class TreeDumpContext : public DumpContext {
 public:
  explicit TreeDumpContext(const SceneObject* root) : root_(root) {}
  std::string PathOf(const SceneObject* object) override { return RelativePath(root_, object); }

 private:
  const SceneObject* root_;
};

// Tag and layer are left out when they hold their defaults. No prefab key is written: what a
// prefab supplied appears expanded in place.
Json DumpNode(const SceneObject& o, DumpContext& ctx) {
  Json j = Json::object();
  j["name"] = o.name();
  if (o.tag() != "Untagged") j["tag"] = o.tag();
  if (o.layer() != 0) j["layer"] = Layers::LayerToName(o.layer());
  // The object's own flag is written, since its state in the hierarchy also depends on its
  // parents.
  j["active"] = o.activeSelf();
  const Vec3 p = o.transform().localPosition();
  const Vec3 r = o.transform().localEulerAngles();
  const Vec3 s = o.transform().localScale();
  j["position"] = {p.x, p.y, p.z};
  j["rotation"] = {r.x, r.y, r.z};
  j["scale"] = {s.x, s.y, s.z};
  if (!o.components().empty()) {
    Json comps = Json::array();
    for (Component* c : o.components()) {
      Json cj = Json::object();
      cj["type"] = c->Type().name;
      cj["enabled"] = c->enabled();
      DumpFields([c](FieldVisitor& v) { c->Reflect(v); }, cj, ctx);
      comps.push_back(std::move(cj));
    }
    j["components"] = std::move(comps);
  }
  if (!o.transform().children().empty()) {
    Json kids = Json::array();
    for (SceneObject* c : o.transform().children()) kids.push_back(DumpNode(*c, ctx));
    j["children"] = std::move(kids);
  }
  return j;
}
}  // namespace

// Loads a prefab on first request and keeps it. Map entries do not move, so the returned pointer
// survives the loading of nested prefabs, but not Clear. A failed read is not remembered, so the
// next request tries the file again.
const Json* PrefabLibrary::Get(const std::string& name, LoadReport& report) {
  auto& prefabs = Prefabs();
  if (auto it = prefabs.find(name); it != prefabs.end()) return &it->second;
  const std::string path = AssetPath("prefabs/" + name + ".json").string();
  Json j;
  std::string error;
  if (!ReadJsonFile(path, j, error)) {
    report.errors.push_back(error);
    return nullptr;
  }
  return &(prefabs[name] = std::move(j));
}

void PrefabLibrary::Put(const std::string& name, Json node) { Prefabs()[name] = std::move(node); }
void PrefabLibrary::Clear() { Prefabs().clear(); }

bool ReadJsonFile(const std::string& path, Json& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  if (ParseJson(ss.str(), out, error)) return true;
  error = path + ": " + error;
  return false;
}

// Null means the scene is malformed, while a missing "objects" list yields a shared empty array.
// The error count before and after the read tells these two cases apart.
const Json* SceneRoots(const Json& scene, const std::string& source, LoadReport& report) {
  static const Json kNone = Json::array();
  const JsonReader reader(source, report.errors);
  if (!reader.ExpectObject(scene, "")) return nullptr;
  const std::size_t before = report.errors.size();
  const Json* objects = reader.Array(scene, "objects", "");
  if (report.errors.size() > before) return nullptr;
  return objects ? objects : &kNone;
}

// Returns null when the top node is rejected. Relative references are applied before
// ActivateBuilt; with deferAbsolute, the absolute ones still wait in the report at that point.
SceneObject* BuildObject(const Json& node, SceneObject* parent, LoadReport& report, const std::string& source,
                         bool deferAbsolute) {
  Engine& engine = Engine::Current();
  BuildContext ctx(report, source, deferAbsolute);
  SceneObject* made = nullptr;
  BuildNode(engine, node, parent, ctx, made, 0);
  if (!made) return nullptr;
  ctx.Resolve(made);
  engine.ActivateBuilt(made);
  return made;
}

namespace {
// For "Hud/Score/Text" this looks for persistent roots named "Hud", then "Score/Text" below them.
// Roots may share a name, so a root without that descendant does not end the search.
SceneObject* FindInPersistentRoots(const Engine& engine, std::string_view path) {
  const std::size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (SceneObject* r : engine.roots()) {
    if (!r->persistent() || r->name() != first) continue;
    if (slash == std::string_view::npos) return r;
    if (SceneObject* d = r->FindByPath(path.substr(slash + 1))) return d;
  }
  return nullptr;
}
}  // namespace

// With no staging root the whole engine is searched; otherwise the staged tree comes first, then
// the persistent roots.
void ResolveAbsolute(LoadReport& report, SceneObject* stagingRoot) {
  Engine& engine = Engine::Current();
  for (auto& a : report.absolute) {
    SceneObject* target = nullptr;
    if (!stagingRoot) {
      target = engine.FindByPath(a.path);
    } else {
      // A scene being loaded sees itself and what survives the load, never the scene it replaces.
      target = stagingRoot->FindByPath(a.path);
      // A path that lands on the staging root itself counts as no match, so the persistent roots
      // still get their turn.
      if (target == stagingRoot) target = nullptr;
      if (!target) target = FindInPersistentRoots(engine, a.path);
    }
    if (!target) report.errors.push_back(a.where + ": reference \"/" + a.path + "\" not found");
    a.apply(target);
  }
  // Emptied so that a second call cannot apply the same references again.
  report.absolute.clear();
}

Json DumpObject(const SceneObject& root) {
  TreeDumpContext ctx(&root);
  return DumpNode(root, ctx);
}

}  // namespace vt
