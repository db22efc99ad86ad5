/*
 * Runs a type's Reflect declaration with different visitors to load, dump or copy its fields. Each
 * visit hands over a field's address and its TypeOps, which do the typed work behind void
 * pointers. Loading reports problems through the context and carries on, with fieldPath naming the
 * field in progress.
 */
#include "engine/scene/reflection.h"

#include <charconv>
#include <cstring>

namespace vt {

namespace detail {
void TypeError(LoadContext& ctx, const char* expected, const Json& got) {
  ctx.Error("expected " + std::string(expected) + ", got " + got.dump());
}
}  // namespace detail

namespace {
class LoadVisitor : public FieldVisitor {
 public:
  LoadVisitor(const Json& object, LoadContext& ctx) : object_(object), ctx_(ctx) {}
  void Visit(const char* name, void* field, const TypeOps& ops) override {
    auto it = object_.find(name);
    if (it == object_.end()) return;
    // Noted before conversion, so a field with a bad value is not reported as unknown as well.
    used_.push_back(name);
    const std::string base = ctx_.fieldPath;
    // Nested records extend the path, as in "stats.hp"; restoring it afterwards keeps siblings
    // from inheriting this name.
    ctx_.fieldPath = base.empty() ? name : base + "." + name;
    ops.fromJson(field, *it, ctx_);
    ctx_.fieldPath = base;
  }
  bool Used(const std::string& key) const {
    for (const char* n : used_)
      if (key == n) return true;
    return false;
  }

 private:
  const Json& object_;
  LoadContext& ctx_;
  std::vector<const char*> used_;
};

class DumpVisitor : public FieldVisitor {
 public:
  DumpVisitor(Json& object, DumpContext& ctx) : object_(object), ctx_(ctx) {}
  void Visit(const char* name, void* field, const TypeOps& ops) override {
    Json value;
    ops.toJson(field, value, ctx_);
    object_[name] = std::move(value);
  }

 private:
  Json& object_;
  DumpContext& ctx_;
};
}  // namespace

void LoadFields(const std::function<void(FieldVisitor&)>& reflect, const Json& object, LoadContext& ctx,
                std::initializer_list<const char*> reservedKeys) {
  if (!object.is_object()) {
    ctx.Error("expected an object, got " + object.dump());
    return;
  }
  LoadVisitor v(object, ctx);
  // Has to run before the key check, which relies on the names the visitor has marked as used.
  reflect(v);
  for (auto it = object.begin(); it != object.end(); ++it) {
    const std::string& key = it.key();
    bool reserved = false;
    for (const char* r : reservedKeys) reserved = reserved || key == r;
    if (!reserved && !v.Used(key)) {
      const std::string base = ctx.fieldPath;
      ctx.Error("unknown field \"" + key + "\"");
      ctx.fieldPath = base;
    }
  }
}

void DumpFields(const std::function<void(FieldVisitor&)>& reflect, Json& object, DumpContext& ctx) {
  // An existing object keeps its other keys; anything else is replaced by an empty object.
  if (!object.is_object()) object = Json::object();
  DumpVisitor v(object, ctx);
  reflect(v);
}

void CopyFields(const std::function<void(FieldVisitor&)>& reflectDst,
                const std::function<void(FieldVisitor&)>& reflectSrc, CloneContext& ctx) {
  FieldCollector dst, src;
  reflectDst(dst);
  reflectSrc(src);
  // Fields are paired by position, so both sides must visit the same types in the same order: copy
  // casts both pointers to one type.
  const std::size_t n = std::min(dst.fields.size(), src.fields.size());
  for (std::size_t i = 0; i < n; ++i) dst.fields[i].ops->copy(dst.fields[i].field, src.fields[i].field, ctx);
}

namespace {
// "#RRGGBB" or "#RRGGBBAA" with hex digits only: from_chars takes no sign, space or prefix.
bool ParseHexColour(std::string_view text, Color& out) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  // Alpha stays 1 when only six digits are given. "#FF8000" becomes 1, 128/255 (about 0.502), 0,
  // 1.
  float channels[4] = {1, 1, 1, 1};
  for (std::size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
    const char* first = text.data() + i;
    unsigned value = 0;
    const auto [end, error] = std::from_chars(first, first + 2, value, 16);
    // The end check catches a pair such as "1g", where from_chars succeeds after one digit.
    if (error != std::errc() || end != first + 2) return false;
    channels[k] = static_cast<float>(value) / 255.0f;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}
}  // namespace

void FieldTraits<Color>::ToJson(const Color& v, Json& out, DumpContext&) { out = Json::array({v.r, v.g, v.b, v.a}); }

void FieldTraits<Color>::FromJson(Color& v, const Json& in, LoadContext& ctx) {
  if (in.is_array() && (in.size() == 3 || in.size() == 4)) {
    // Three numbers leave alpha at 1. Values are gathered here first, so a non-number part way
    // through leaves `v` unchanged.
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < in.size(); ++i) {
      if (!in[i].is_number()) return detail::TypeError(ctx, "a colour", in);
      c[i] = in[i].get<float>();
    }
    v = {c[0], c[1], c[2], c[3]};
    return;
  }
  // is_string() guards get_ref, which throws on another kind. A malformed string falls through to
  // the error below.
  if (in.is_string() && ParseHexColour(in.get_ref<const std::string&>(), v)) return;
  detail::TypeError(ctx, "a colour ([r, g, b, a], \"#RRGGBB\" or \"#RRGGBBAA\")", in);
}

}  // namespace vt
