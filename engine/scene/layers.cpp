/*
 * Maps names to bit indices through one table shared by the whole process. Entries are only ever
 * appended, so an index stays valid once given out.
 */
#include "engine/scene/layers.h"

#include "engine/base/log.h"

#include <array>

namespace vt {

namespace {
struct Table {
  std::array<std::string, Layers::kMaxLayers> names{"Default"};
  int count = 1;
};
Table& T() {
  static Table t;
  return t;
}
}  // namespace

int Layers::Find(std::string_view name) {
  Table& t = T();
  for (int i = 0; i < t.count; ++i)
    if (t.names[i] == name) return i;
  return -1;
}

int Layers::NameToLayer(std::string_view name) {
  if (int i = Find(name); i >= 0) return i;
  Table& t = T();
  // Index 31 is the last, matching the top bit of a 32-bit mask.
  if (t.count >= kMaxLayers) {
    Log("layer table full, cannot add " + std::string(name));
    return -1;
  }
  t.names[t.count] = std::string(name);
  return t.count++;
}

std::string Layers::LayerToName(int layer) {
  Table& t = T();
  return layer >= 0 && layer < t.count ? t.names[layer] : std::string();
}

std::uint32_t Layers::Mask(std::initializer_list<std::string_view> names) {
  std::uint32_t mask = 0;
  // Unknown names are registered here; those that no longer fit add no bit.
  for (std::string_view n : names)
    if (int i = NameToLayer(n); i >= 0) mask |= 1u << i;
  return mask;
}

}  // namespace vt
