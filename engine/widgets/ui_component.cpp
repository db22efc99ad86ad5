#include "engine/widgets/ui_component.h"

#include <cstdint>
#include <unordered_map>

namespace vt {

UiComponent* UiComponent::Of(Component* c) {
  if (!c) return nullptr;
  // Whether a component type derives from UiComponent never changes: ask once per type, and
  // keep recent answers in a small table in front of the map.
  struct Recent {
    const ComponentType* type = nullptr;
    bool ours = false;
  };
  static std::unordered_map<const ComponentType*, bool> known;
  static Recent recent[64];
  const ComponentType* type = &c->Type();
  Recent& slot = recent[(reinterpret_cast<std::uintptr_t>(type) >> 4) & 63];
  if (slot.type != type) {
    auto it = known.find(type);
    if (it == known.end()) it = known.emplace(type, dynamic_cast<UiComponent*>(c) != nullptr).first;
    slot = {type, it->second};
  }
  return slot.ours ? static_cast<UiComponent*>(c) : nullptr;
}

}  // namespace vt
