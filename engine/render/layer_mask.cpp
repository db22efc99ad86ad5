/*
 * Converts layer masks to and from JSON by layer name, so saved data does not depend on bit
 * positions. An empty mask is written as an empty list, which reads back as 0.
 */
#include "engine/render/layer_mask.h"

#include "engine/scene/layers.h"

namespace vt {

void FieldTraits<LayerMask>::ToJson(const LayerMask& v, Json& out, DumpContext&) {
  if (v.bits == 0xFFFFFFFFu) {
    out = "everything";
    return;
  }
  out = Json::array();
  for (int i = 0; i < Layers::kMaxLayers; ++i)
    if (v.Contains(i)) out.push_back(Layers::LayerToName(i));
}

void FieldTraits<LayerMask>::FromJson(LayerMask& v, const Json& in, LoadContext& ctx) {
  if (in.is_number_integer()) {
    // Keeps the low 32 bits, so -1 means every layer.
    v.bits = static_cast<std::uint32_t>(in.get<long long>());
    return;
  }
  if (in.is_string()) {
    const std::string s = in.get<std::string>();
    if (s == "everything") v.bits = 0xFFFFFFFFu;
    else if (s == "nothing") v.bits = 0;
    else ctx.Error("a layer mask is a list of layer names, \"everything\" or \"nothing\", not \"" + s + "\"");
    return;
  }
  if (!in.is_array()) return detail::TypeError(ctx, "a list of layer names", in);
  // Collected apart from v, so a non-string entry leaves the old mask untouched, while a name
  // without a layer is reported and skipped.
  std::uint32_t bits = 0;
  for (const Json& name : in) {
    if (!name.is_string()) return detail::TypeError(ctx, "layer names", in);
    const int layer = Layers::NameToLayer(name.get<std::string>());
    if (layer < 0) {
      ctx.Error("no free layer for \"" + name.get<std::string>() + "\"");
      continue;
    }
    bits |= 1u << layer;
  }
  v.bits = bits;
}

}  // namespace vt
