#pragma once
// Draws a mesh with this renderer's own surface values: colour (times the mesh's vertex
// colours and the texture), alpha (below 1 draws it blended, after every opaque object,
// farthest first), emissive (added after lighting, so lamps and coins glow). Disabling the
// component hides the object; `glint` adds a sharp highlight where the facets catch the sun. Renderers sharing a mesh and a texture are drawn together in
// one instanced batch.

#include "engine/render/live_list.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace vt {

class MeshRenderer : public Component {
  VT_COMPONENT(MeshRenderer)
 public:
  AssetRef<Mesh> mesh;
  Color color{1, 1, 1, 1};
  AssetRef<Texture> texture;
  float alpha = 1;
  Color emissive{0, 0, 0, 1};
  /// Drawn into the sun's shadow map.
  bool castShadow = true;
  /// Strength of a sharp highlight of the sun, 0..1 (the glint of a gem or of glass).
  float glint = 0;

  void Reflect(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  /// Copies a material's values into this renderer.
  void ApplyMaterial(const Material& material);
  bool transparent() const { return alpha < 0.999f || color.a < 0.999f; }

  static const std::vector<MeshRenderer*>& AllLive() { return LiveList<MeshRenderer>::All(); }

 private:
  friend class LiveList<MeshRenderer>;
  int liveIndex_ = -1;
};

}  // namespace vt
