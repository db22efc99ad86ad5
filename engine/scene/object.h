#pragma once
// Every scene object and component is an EngineObject with a slot in one registry, so that a
// Ref<T> can tell whether its target still exists. Refs are what game code keeps across
// frames; raw pointers are only for the frame in which they were obtained.

#include <cstdint>
#include <type_traits>

namespace vt {

class EngineObject {
 public:
  EngineObject();
  virtual ~EngineObject();
  EngineObject(const EngineObject&) = delete;
  EngineObject& operator=(const EngineObject&) = delete;

  std::uint32_t handleSlot() const { return slot_; }
  std::uint32_t handleGeneration() const { return generation_; }

  /// The live object in a slot with the given generation, or null.
  static EngineObject* Resolve(std::uint32_t slot, std::uint32_t generation);

 private:
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

/// A weak reference to a scene object or component: empty once its target is destroyed.
/// T may be incomplete where the Ref is only stored.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Set(target); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : slot_(other.rawSlot()), generation_(other.rawGeneration()) {}

  Ref& operator=(T* target) {
    Set(target);
    return *this;
  }

  T* get() const {
    if (generation_ == 0) return nullptr;
    EngineObject* o = EngineObject::Resolve(slot_, generation_);
    return o ? static_cast<T*>(o) : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void Reset() { slot_ = generation_ = 0; }

  std::uint32_t rawSlot() const { return slot_; }
  std::uint32_t rawGeneration() const { return generation_; }

 private:
  void Set(T* target) {
    if (!target) {
      slot_ = generation_ = 0;
      return;
    }
    const EngineObject* o = target;
    slot_ = o->handleSlot();
    generation_ = o->handleGeneration();
  }

  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace vt
