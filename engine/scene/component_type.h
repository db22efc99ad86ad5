#pragma once
// What the engine knows about a component type: its name in data, how to make one, which
// per-frame hooks it has (so that components without Update cost nothing per frame), its
// execution order and the operations that can be called by name (timed calls, animation
// events, messages).

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace vt {

class Component;

/// The optional argument of an operation called by name.
struct MethodArg {
  enum class Kind { kNone, kInt, kFloat, kString } kind = Kind::kNone;
  int i = 0;
  float f = 0;
  std::string s;
  static MethodArg Int(int v) { return {Kind::kInt, v, static_cast<float>(v), {}}; }
  static MethodArg Float(float v) { return {Kind::kFloat, static_cast<int>(v), v, {}}; }
  static MethodArg String(std::string v) { return {Kind::kString, 0, 0, std::move(v)}; }
};

using MethodThunk = void (*)(Component*, const MethodArg&);

struct MethodEntry {
  std::string name;
  MethodThunk call;
};

template <class T>
class MethodTable {
 public:
  explicit MethodTable(std::vector<MethodEntry>& out) : out_(out) {}
  /// Registers an operation taking nothing, an int, a float or a string.
  template <auto M>
  void Add(const char* name) {
    out_.push_back({name, &Thunk<M>});
  }

 private:
  template <auto M>
  static void Thunk(Component* c, const MethodArg& a) {
    Call(static_cast<T*>(c), M, a);
  }
  template <class C, class R>
  static void Call(T* self, R (C::*m)(), const MethodArg&) {
    (self->*m)();
  }
  template <class C, class R>
  static void Call(T* self, R (C::*m)(int), const MethodArg& a) {
    (self->*m)(a.kind == MethodArg::Kind::kFloat ? static_cast<int>(a.f) : a.i);
  }
  template <class C, class R>
  static void Call(T* self, R (C::*m)(float), const MethodArg& a) {
    (self->*m)(a.kind == MethodArg::Kind::kInt ? static_cast<float>(a.i) : a.f);
  }
  template <class C, class R>
  static void Call(T* self, R (C::*m)(const std::string&), const MethodArg& a) {
    (self->*m)(a.s);
  }
  template <class C, class R>
  static void Call(T* self, R (C::*m)(std::string), const MethodArg& a) {
    (self->*m)(a.s);
  }
  std::vector<MethodEntry>& out_;
};

enum HookBits : std::uint32_t {
  kHookFixedUpdate = 1u << 0,
  kHookUpdate = 1u << 1,
  kHookLateUpdate = 1u << 2,
};

struct ComponentType {
  std::string name;
  Component* (*create)() = nullptr;
  std::uint32_t hooks = 0;
  /// Lower runs earlier within a phase; equal orders run in creation order.
  int executionOrder = 0;
  std::vector<MethodEntry> methods;

  /// Index of a named operation, or -1.
  int FindMethod(std::string_view method) const {
    for (std::size_t i = 0; i < methods.size(); ++i)
      if (methods[i].name == method) return static_cast<int>(i);
    return -1;
  }
};

}  // namespace vt
