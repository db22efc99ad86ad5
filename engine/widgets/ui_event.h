#pragma once
// Interface events (a click, a new slider value) reach two kinds of listener: calls written in
// data, each a named operation on a target object (sent to its components like SendMessage,
// with the event's value as the argument when there is one), and functions added from code.
// In data an event is a list: "onClick": [{"target": "/Pages/Shop", "method": "ButtonBuyClick"}].
// Clones copy the calls written in data (remapping targets inside the clone), not the
// functions added from code.

#include "engine/scene/reflection.h"
#include "engine/scene/scene_object.h"

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace vt {

struct UiCall {
  Ref<SceneObject> target;
  std::string method;
  void Reflect(FieldVisitor& v) {
    v.Field("target", target);
    v.Field("method", method);
  }
  /// Sends the operation; one log line when no component of the target has it.
  void Call(const MethodArg& arg) const;
};

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  /// Returns an id for RemoveListener.
  int AddListener(Listener fn) {
    (depth_ > 0 ? added_ : listeners_).push_back({nextId_, std::move(fn)});
    return nextId_++;
  }
  void RemoveListener(int id) {
    for (auto* list : {&listeners_, &added_})
      for (auto& l : *list)
        if (l.id == id) l.fn = nullptr;
  }
  void RemoveAllListeners() {
    for (auto* list : {&listeners_, &added_})
      for (auto& l : *list) l.fn = nullptr;
  }
  /// Calls the data calls, then the functions in the order they were added. Listeners added
  /// or removed by a listener take effect from the next event.
  void Invoke(Args... args) {
    const MethodArg arg = ArgOf(args...);
    for (const UiCall& c : calls) c.Call(arg);
    ++depth_;
    for (std::size_t i = 0; i < listeners_.size(); ++i)
      if (listeners_[i].fn) listeners_[i].fn(args...);
    if (--depth_ == 0) {
      std::erase_if(listeners_, [](const Entry& e) { return !e.fn; });
      for (Entry& e : added_)
        if (e.fn) listeners_.push_back(std::move(e));
      added_.clear();
    }
  }
  std::size_t listenerCount() const {
    std::size_t n = 0;
    for (const auto* list : {&listeners_, &added_})
      for (const auto& l : *list) n += l.fn != nullptr;
    return n;
  }

  /// The calls written in data.
  std::vector<UiCall> calls;

 private:
  struct Entry {
    int id;
    Listener fn;
  };
  static MethodArg ArgOf() { return {}; }
  template <class A, class... Rest>
  static MethodArg ArgOf(const A& a, const Rest&...) {
    if constexpr (std::is_same_v<A, bool>) return MethodArg::Int(a ? 1 : 0);
    else if constexpr (std::is_integral_v<A>) return MethodArg::Int(static_cast<int>(a));
    else if constexpr (std::is_floating_point_v<A>) return MethodArg::Float(static_cast<float>(a));
    else return {};
  }
  std::vector<Entry> listeners_;
  std::vector<Entry> added_;  // added while the event was being delivered
  int nextId_ = 1;
  int depth_ = 0;
};

template <class... Args>
struct FieldTraits<UiEvent<Args...>> {
  static const char* Name() { return "event"; }
  static void ToJson(const UiEvent<Args...>& v, Json& out, DumpContext& ctx) {
    FieldTraits<std::vector<UiCall>>::ToJson(v.calls, out, ctx);
  }
  static void FromJson(UiEvent<Args...>& v, const Json& in, LoadContext& ctx) {
    FieldTraits<std::vector<UiCall>>::FromJson(v.calls, in, ctx);
  }
  static void Copy(UiEvent<Args...>& d, const UiEvent<Args...>& s, CloneContext& ctx) {
    FieldTraits<std::vector<UiCall>>::Copy(d.calls, s.calls, ctx);
  }
};

}  // namespace vt
