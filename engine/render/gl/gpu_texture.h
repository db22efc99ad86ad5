#pragma once
// Uploads CPU textures the first time they are drawn and whenever their version moves past
// the one on the GPU. A texture keeps its GL name in `gpuHandle`; the uploader remembers
// which names it made, so a handle left over from an earlier context (a display that was
// closed and opened again) is recognised and uploaded afresh.

#include "engine/render/texture.h"

#include <epoxy/gl.h>

#include <unordered_map>
#include <vector>

namespace vt::gl {

class TextureUploader {
 public:
  TextureUploader();
  TextureUploader(const TextureUploader&) = delete;
  TextureUploader& operator=(const TextureUploader&) = delete;
  ~TextureUploader();

  /// The GL name of the texture, uploaded and current.
  GLuint Upload(const Texture& texture);
  /// Deletes the GPU copies of textures that went away since the last call (the context must
  /// be current).
  void DeleteReleased();

 private:
  static void Released(Texture& texture);
  std::unordered_map<GLuint, const Texture*> names_;
  std::vector<GLuint> released_;
};

}  // namespace vt::gl
