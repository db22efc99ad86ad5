#pragma once
// Fields are declared once per component (or plain record) in a Reflect(FieldVisitor&)
// member. The same declaration loads data, clones objects, dumps state and lists fields for
// the content validator. Each field type has a TypeOps table made from FieldTraits<T>.

#include "engine/base/math.h"
#include "engine/scene/object.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace vt {

class SceneObject;
class Component;
class FieldVisitor;
using Json = nlohmann::json;

/// How references are read while data is loaded: paths are resolved once the whole tree
/// exists, so a field may point at an object declared after it.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  /// Records an error with the current field path; loading goes on.
  virtual void Error(const std::string& message) = 0;
  /// Asks for `apply(target)` to run once the tree exists; target is null when the path
  /// does not resolve (an error is reported then).
  virtual void DeferReference(const std::string& path, std::function<void(SceneObject*)> apply) = 0;
  std::string fieldPath;
};

/// How references are written when state is dumped.
class DumpContext {
 public:
  virtual ~DumpContext() = default;
  /// A readable name for an object (a path relative to the dumped root, or a scene path).
  virtual std::string PathOf(const SceneObject* object) = 0;
};

/// Maps the objects and components of a cloned subtree to their copies.
class CloneContext {
 public:
  std::unordered_map<const EngineObject*, EngineObject*> map;
  EngineObject* Remap(EngineObject* source) const {
    auto it = map.find(source);
    return it == map.end() ? source : it->second;
  }
};

struct TypeOps {
  const char* typeName;
  void (*toJson)(const void* value, Json& out, DumpContext& ctx);
  void (*fromJson)(void* value, const Json& in, LoadContext& ctx);
  void (*copy)(void* dst, const void* src, CloneContext& ctx);
};

template <class T, class Enable = void>
struct FieldTraits;  // specialised below for every supported field type

template <class T>
const TypeOps& OpsFor() {
  static const TypeOps ops{
      FieldTraits<T>::Name(),
      [](const void* v, Json& out, DumpContext& ctx) { FieldTraits<T>::ToJson(*static_cast<const T*>(v), out, ctx); },
      [](void* v, const Json& in, LoadContext& ctx) { FieldTraits<T>::FromJson(*static_cast<T*>(v), in, ctx); },
      [](void* d, const void* s, CloneContext& ctx) {
        FieldTraits<T>::Copy(*static_cast<T*>(d), *static_cast<const T*>(s), ctx);
      }};
  return ops;
}

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual void Visit(const char* name, void* field, const TypeOps& ops) = 0;
  template <class T>
  void Field(const char* name, T& value) {
    Visit(name, &value, OpsFor<T>());
  }
};

// --- Visitors -------------------------------------------------------------------------------

/// Collects every field in declaration order (used for cloning and listing).
class FieldCollector : public FieldVisitor {
 public:
  struct Entry {
    const char* name;
    void* field;
    const TypeOps* ops;
  };
  std::vector<Entry> fields;
  void Visit(const char* name, void* field, const TypeOps& ops) override { fields.push_back({name, field, &ops}); }
};

/// Loads fields from a JSON object; keys that name no field are errors.
void LoadFields(const std::function<void(FieldVisitor&)>& reflect, const Json& object, LoadContext& ctx,
                std::initializer_list<const char*> reservedKeys = {});
/// Writes every field into a JSON object.
void DumpFields(const std::function<void(FieldVisitor&)>& reflect, Json& object, DumpContext& ctx);
/// Copies every field of src into dst (both of the same type), remapping references.
void CopyFields(const std::function<void(FieldVisitor&)>& reflectDst,
                const std::function<void(FieldVisitor&)>& reflectSrc, CloneContext& ctx);

// --- Field types ------------------------------------------------------------------------------

namespace detail {
void TypeError(LoadContext& ctx, const char* expected, const Json& got);
template <class T>
concept Reflectable = requires(T& t, FieldVisitor& v) { t.Reflect(v); };
}  // namespace detail

template <>
struct FieldTraits<bool> {
  static const char* Name() { return "bool"; }
  static void ToJson(const bool& v, Json& out, DumpContext&) { out = v; }
  static void FromJson(bool& v, const Json& in, LoadContext& ctx) {
    if (in.is_boolean()) v = in.get<bool>();
    else detail::TypeError(ctx, "a boolean", in);
  }
  static void Copy(bool& d, const bool& s, CloneContext&) { d = s; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static const char* Name() { return "int"; }
  static void ToJson(const T& v, Json& out, DumpContext&) { out = v; }
  static void FromJson(T& v, const Json& in, LoadContext& ctx) {
    if (in.is_number_integer()) v = in.get<T>();
    else detail::TypeError(ctx, "an integer", in);
  }
  static void Copy(T& d, const T& s, CloneContext&) { d = s; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static const char* Name() { return "float"; }
  static void ToJson(const T& v, Json& out, DumpContext&) { out = v; }
  static void FromJson(T& v, const Json& in, LoadContext& ctx) {
    if (in.is_number()) v = in.get<T>();
    else detail::TypeError(ctx, "a number", in);
  }
  static void Copy(T& d, const T& s, CloneContext&) { d = s; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
  static const char* Name() { return "enum"; }
  static void ToJson(const T& v, Json& out, DumpContext&) { out = static_cast<long long>(v); }
  static void FromJson(T& v, const Json& in, LoadContext& ctx) {
    if (in.is_number_integer()) v = static_cast<T>(in.get<long long>());
    else detail::TypeError(ctx, "an integer", in);
  }
  static void Copy(T& d, const T& s, CloneContext&) { d = s; }
};

template <>
struct FieldTraits<std::string> {
  static const char* Name() { return "string"; }
  static void ToJson(const std::string& v, Json& out, DumpContext&) { out = v; }
  static void FromJson(std::string& v, const Json& in, LoadContext& ctx) {
    if (in.is_string()) v = in.get<std::string>();
    else detail::TypeError(ctx, "a string", in);
  }
  static void Copy(std::string& d, const std::string& s, CloneContext&) { d = s; }
};

namespace detail {
template <class V, int N>
struct VecTraits {
  static void ToJson(const V& v, Json& out, DumpContext&) {
    out = Json::array();
    for (int i = 0; i < N; ++i) out.push_back(v[i]);
  }
  static void FromJson(V& v, const Json& in, LoadContext& ctx) {
    if (!in.is_array() || in.size() != N) return TypeError(ctx, N == 2 ? "[x, y]" : N == 3 ? "[x, y, z]" : "[x, y, z, w]", in);
    for (int i = 0; i < N; ++i) {
      if (!in[i].is_number()) return TypeError(ctx, "numbers", in);
      v[i] = in[i].get<float>();
    }
  }
  static void Copy(V& d, const V& s, CloneContext&) { d = s; }
};
}  // namespace detail

template <>
struct FieldTraits<Vec2> : detail::VecTraits<Vec2, 2> {
  static const char* Name() { return "vec2"; }
};
template <>
struct FieldTraits<Vec3> : detail::VecTraits<Vec3, 3> {
  static const char* Name() { return "vec3"; }
};
template <>
struct FieldTraits<Vec4> : detail::VecTraits<Vec4, 4> {
  static const char* Name() { return "vec4"; }
};

/// Colours are [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldTraits<Color> {
  static const char* Name() { return "color"; }
  static void ToJson(const Color& v, Json& out, DumpContext&);
  static void FromJson(Color& v, const Json& in, LoadContext& ctx);
  static void Copy(Color& d, const Color& s, CloneContext&) { d = s; }
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static const char* Name() {
    static const std::string n = std::string("list<") + FieldTraits<T>::Name() + ">";
    return n.c_str();
  }
  static void ToJson(const std::vector<T>& v, Json& out, DumpContext& ctx) {
    out = Json::array();
    for (const T& e : v) {
      Json j;
      FieldTraits<T>::ToJson(e, j, ctx);
      out.push_back(std::move(j));
    }
  }
  static void FromJson(std::vector<T>& v, const Json& in, LoadContext& ctx) {
    if (!in.is_array()) return detail::TypeError(ctx, "a list", in);
    v.clear();
    v.resize(in.size());
    const std::string base = ctx.fieldPath;
    for (std::size_t i = 0; i < in.size(); ++i) {
      ctx.fieldPath = base + "[" + std::to_string(i) + "]";
      FieldTraits<T>::FromJson(v[i], in[i], ctx);
    }
    ctx.fieldPath = base;
  }
  static void Copy(std::vector<T>& d, const std::vector<T>& s, CloneContext& ctx) {
    d.clear();
    d.resize(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) FieldTraits<T>::Copy(d[i], s[i], ctx);
  }
};

template <>
struct FieldTraits<std::vector<bool>> {
  static const char* Name() { return "list<bool>"; }
  static void ToJson(const std::vector<bool>& v, Json& out, DumpContext&) { out = v; }
  static void FromJson(std::vector<bool>& v, const Json& in, LoadContext& ctx) {
    if (!in.is_array()) return detail::TypeError(ctx, "a list", in);
    v.clear();
    for (const Json& e : in) {
      if (!e.is_boolean()) return detail::TypeError(ctx, "booleans", in);
      v.push_back(e.get<bool>());
    }
  }
  static void Copy(std::vector<bool>& d, const std::vector<bool>& s, CloneContext&) { d = s; }
};

/// Plain records with their own Reflect member are JSON objects.
template <detail::Reflectable T>
struct FieldTraits<T> {
  static const char* Name() { return "record"; }
  static void ToJson(const T& v, Json& out, DumpContext& ctx) {
    out = Json::object();
    DumpFields([&](FieldVisitor& fv) { const_cast<T&>(v).Reflect(fv); }, out, ctx);
  }
  static void FromJson(T& v, const Json& in, LoadContext& ctx) {
    if (!in.is_object()) return detail::TypeError(ctx, "an object", in);
    LoadFields([&](FieldVisitor& fv) { v.Reflect(fv); }, in, ctx);
  }
  static void Copy(T& d, const T& s, CloneContext& ctx) {
    CopyFields([&](FieldVisitor& fv) { d.Reflect(fv); }, [&](FieldVisitor& fv) { const_cast<T&>(s).Reflect(fv); },
               ctx);
  }
};

namespace detail {
/// Finds the target of a reference on the object a path resolved to.
template <class T>
T* RefTargetOn(SceneObject* object);
}  // namespace detail

/// References are paths: "" or null is empty, "." the root of the prefab or scene being
/// loaded, "A/B" a descendant of that root, "/A/B" an object of the scene by path.
template <class T>
struct FieldTraits<Ref<T>> {
  static const char* Name() { return "ref"; }
  static void ToJson(const Ref<T>& v, Json& out, DumpContext& ctx);
  static void FromJson(Ref<T>& v, const Json& in, LoadContext& ctx) {
    if (in.is_null()) {
      v.Reset();
      return;
    }
    if (!in.is_string()) return detail::TypeError(ctx, "a path", in);
    const std::string path = in.get<std::string>();
    if (path.empty()) {
      v.Reset();
      return;
    }
    Ref<T>* field = &v;
    ctx.DeferReference(path, [field](SceneObject* target) { *field = target ? detail::RefTargetOn<T>(target) : nullptr; });
  }
  static void Copy(Ref<T>& d, const Ref<T>& s, CloneContext& ctx) {
    T* target = s.get();
    if (!target) {
      d.Reset();
      return;
    }
    d = static_cast<T*>(ctx.Remap(static_cast<EngineObject*>(target)));
  }
};

}  // namespace vt
