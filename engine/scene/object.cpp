/*
 * Tracks live objects in a shared slot table. Construction claims a slot and raises its
 * generation, destruction empties and recycles it, and Resolve compares generations to reject
 * stale handles.
 */
#include "engine/scene/object.h"

#include <vector>

namespace vt {

namespace {
struct SlotEntry {
  EngineObject* object = nullptr;
  std::uint32_t generation = 0;
};

struct Registry {
  std::vector<SlotEntry> slots{SlotEntry{}};  // slot 0 is never used
  std::vector<std::uint32_t> free;
};

Registry& Reg() {
  static Registry r;
  return r;
}
}  // namespace

EngineObject::EngineObject() {
  Registry& r = Reg();
  if (!r.free.empty()) {
    slot_ = r.free.back();
    r.free.pop_back();
  } else {
    slot_ = static_cast<std::uint32_t>(r.slots.size());
    r.slots.push_back({});
  }
  // Taken after push_back, which may move the vector's storage.
  SlotEntry& e = r.slots[slot_];
  // Generations start at 1 so that a default Ref (generation 0) never matches.
  e.generation = e.generation + 1 == 0 ? 1 : e.generation + 1;
  e.object = this;
  generation_ = e.generation;
}

EngineObject::~EngineObject() {
  Registry& r = Reg();
  SlotEntry& e = r.slots[slot_];
  // The generation stays until reuse: slot 1 goes from generation 1 to 2, so an old {1, 1} handle
  // resolves to null before and after.
  e.object = nullptr;
  r.free.push_back(slot_);
}

EngineObject* EngineObject::Resolve(std::uint32_t slot, std::uint32_t generation) {
  Registry& r = Reg();
  if (slot >= r.slots.size()) return nullptr;
  const SlotEntry& e = r.slots[slot];
  return e.generation == generation ? e.object : nullptr;
}

}  // namespace vt
