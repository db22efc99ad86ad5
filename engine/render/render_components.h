#pragma once
// Makes the rendering components known to data files by name, and the rendering resources
// (meshes, materials, skies) loadable by name.

namespace vt {

/// Registers Camera, MeshRenderer, Light, Skybox, RenderEnvironment, CurvedWorld,
/// ParticleSystem, BlobShadow and Spinner, and installs the loaders of Mesh ("primitive/<kind>"
/// or assets/models/<name>.json), Material and SkyMaterial (assets/materials/<name>.json).
/// Safe to call more than once.
void RegisterRenderComponents();

}  // namespace vt
