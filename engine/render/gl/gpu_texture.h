#pragma once
// Uploads a CPU texture the first time it is drawn and whenever its version moves past the
// one on the GPU. Only the renderer calls this, with its context current.

#include "engine/render/texture.h"

#include <epoxy/gl.h>

namespace vt::gl {

/// The GL name of the texture, uploaded and current.
GLuint UploadTexture(const Texture& texture);

}  // namespace vt::gl
