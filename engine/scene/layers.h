#pragma once
// Layers by name. Up to 32 layers; a name is given the next free index the first time it is
// used, and masks are bit sets of indices. Layer 0 is "Default".

#include <cstdint>
#include <string>
#include <string_view>
#include <initializer_list>

namespace vt {

struct Layers {
  static constexpr int kMaxLayers = 32;
  /// Index of the layer, registering it when new; -1 when all 32 are taken.
  static int NameToLayer(std::string_view name);
  /// -1 when the name was never used.
  static int Find(std::string_view name);
  static std::string LayerToName(int layer);
  static std::uint32_t Mask(std::initializer_list<std::string_view> names);
  static constexpr std::uint32_t kAll = 0xFFFFFFFFu;
};

}  // namespace vt
