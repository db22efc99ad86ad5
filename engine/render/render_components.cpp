/*
 * Connects the rendering classes to the registries that data files go through: components are
 * registered by type, and each resource type gets a function that turns a name into a shared
 * object.
 */
#include "engine/render/render_components.h"

#include "engine/render/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model_format.h"
#include "engine/render/particle_system.h"
#include "engine/render/primitives.h"
#include "engine/render/render_settings.h"
#include "engine/render/spinner.h"

namespace vt {

void RegisterRenderComponents() {
  RegisterComponent<Camera>();
  RegisterComponent<MeshRenderer>();
  RegisterComponent<Light>();
  RegisterComponent<Skybox>();
  RegisterComponent<RenderEnvironment>();
  RegisterComponent<CurvedWorld>();
  RegisterComponent<ParticleSystem>();
  RegisterComponent<BlobShadow>();
  RegisterComponent<Spinner>();

  Assets<Mesh>::SetLoader([](const std::string& name) -> std::shared_ptr<Mesh> {
    constexpr std::string_view kPrefix = "primitive/";
    // "primitive/box" builds "box" in memory. An unknown kind after the prefix yields null and
    // does not fall through to LoadModelMesh.
    if (name.starts_with(kPrefix)) return MakePrimitiveMesh(std::string_view(name).substr(kPrefix.size()));
    return LoadModelMesh(name);
  });
  Assets<Material>::SetLoader(&LoadMaterialAsset);
  Assets<SkyMaterial>::SetLoader(&LoadSkyMaterialAsset);
}

}  // namespace vt
