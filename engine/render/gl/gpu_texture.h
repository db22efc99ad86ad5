#pragma once
// Uploads CPU textures the first time they are drawn and whenever their version moves past
// the one on the GPU. A texture keeps its GL name in `gpuHandle`; the uploader remembers
// which names it made, so a handle left over from an earlier context (a display that was
// closed and opened again) is recognised and uploaded afresh.

#include "engine/render/texture.h"

#include <epoxy/gl.h>

#include <unordered_map>

namespace vt::gl {

class TextureUploader {
 public:
  TextureUploader() = default;
  TextureUploader(const TextureUploader&) = delete;
  TextureUploader& operator=(const TextureUploader&) = delete;
  ~TextureUploader();

  /// The GL name of the texture, uploaded and current.
  GLuint Upload(const Texture& texture);

 private:
  std::unordered_map<GLuint, const Texture*> names_;
};

}  // namespace vt::gl
