#pragma once
// GLSL 3.30 sources of the renderer's programs.

namespace vt::gl::shaders {

/// The curved-world stage shared by every 3D vertex shader.
extern const char* const kCurve;

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kBlobVertex;
extern const char* const kBlobFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace vt::gl::shaders
