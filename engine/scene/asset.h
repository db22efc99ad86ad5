#pragma once
// Shared resources (meshes, materials, textures, sprites, fonts, clips, prefabs...) are
// referenced by name, never owned by a scene object. Each resource type has its own
// registry; a loader can make a resource the first time its name is asked for. In data an
// AssetRef is the resource's name; an unknown name is a content error.

#include "engine/scene/reflection.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace vt {

template <class T>
class Assets {
 public:
  using Loader = std::function<std::shared_ptr<T>(const std::string& name)>;
  static void Put(const std::string& name, std::shared_ptr<T> asset) { Table()[name] = std::move(asset); }
  /// The named resource, made by the loader when it is not yet known; null when none.
  static std::shared_ptr<T> Find(const std::string& name) {
    auto& t = Table();
    if (auto it = t.find(name); it != t.end()) return it->second;
    if (auto& loader = LoaderFn()) {
      if (auto made = loader(name)) {
        t[name] = made;
        return made;
      }
    }
    return nullptr;
  }
  static void SetLoader(Loader loader) { LoaderFn() = std::move(loader); }
  static void Clear() { Table().clear(); }
  static const std::map<std::string, std::shared_ptr<T>>& All() { return Table(); }

 private:
  static std::map<std::string, std::shared_ptr<T>>& Table() {
    static std::map<std::string, std::shared_ptr<T>> table;
    return table;
  }
  static Loader& LoaderFn() {
    static Loader loader;
    return loader;
  }
};

/// A reference to a shared resource by name.
template <class T>
class AssetRef {
 public:
  AssetRef() = default;
  AssetRef(std::shared_ptr<T> asset, std::string name = {}) : asset_(std::move(asset)), name_(std::move(name)) {}
  static AssetRef Named(const std::string& name) { return AssetRef(Assets<T>::Find(name), name); }

  T* get() const { return asset_.get(); }
  T* operator->() const { return asset_.get(); }
  T& operator*() const { return *asset_; }
  explicit operator bool() const { return asset_ != nullptr; }
  const std::shared_ptr<T>& shared() const { return asset_; }
  const std::string& name() const { return name_; }
  bool operator==(const AssetRef& o) const { return asset_ == o.asset_; }

 private:
  std::shared_ptr<T> asset_;
  std::string name_;
};

template <class T>
struct FieldTraits<AssetRef<T>> {
  static const char* Name() { return T::kAssetKind; }
  static void ToJson(const AssetRef<T>& v, Json& out, DumpContext&) {
    if (v) out = v.name();
    else out = nullptr;
  }
  static void FromJson(AssetRef<T>& v, const Json& in, LoadContext& ctx) {
    if (in.is_null() || (in.is_string() && in.get<std::string>().empty())) {
      v = {};
      return;
    }
    if (!in.is_string()) return detail::TypeError(ctx, "a resource name", in);
    const std::string name = in.get<std::string>();
    v = AssetRef<T>::Named(name);
    if (!v) ctx.Error(std::string("unknown ") + T::kAssetKind + " \"" + name + "\"");
  }
  static void Copy(AssetRef<T>& d, const AssetRef<T>& s, CloneContext&) { d = s; }
};

}  // namespace vt
