#pragma once
// A set of layers, as cameras cull with. In data: a list of layer names (["Default",
// "Water"]), "everything", "nothing", or the bit mask as an integer.

#include "engine/scene/reflection.h"

#include <cstdint>

namespace vt {

struct LayerMask {
  std::uint32_t bits = 0xFFFFFFFFu;
  bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
  friend bool operator==(const LayerMask&, const LayerMask&) = default;
};

template <>
struct FieldTraits<LayerMask> {
  static const char* Name() { return "layer_mask"; }
  static void ToJson(const LayerMask& v, Json& out, DumpContext&);
  static void FromJson(LayerMask& v, const Json& in, LoadContext& ctx);
  static void Copy(LayerMask& d, const LayerMask& s, CloneContext&) { d = s; }
};

}  // namespace vt
