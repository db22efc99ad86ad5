/*
 * Keeps a GL copy of each texture that is drawn and records in names_ which texture each name was
 * made for. When a texture goes away, its name only moves to released_, and the GL deletion waits
 * for the next Upload or DeleteReleased. The release hook is a static function, so it finds the
 * uploader through g_active, which the constructor sets.
 */
#include "engine/render/gl/gpu_texture.h"

namespace vt::gl {

namespace {
TextureUploader* g_active = nullptr;
}  // namespace

TextureUploader::TextureUploader() {
  g_active = this;
  Texture::onRelease = &TextureUploader::Released;
}

TextureUploader::~TextureUploader() {
  for (const auto& [name, texture] : names_) glDeleteTextures(1, &name);
  DeleteReleased();
  if (g_active == this) {
    g_active = nullptr;
    Texture::onRelease = nullptr;
  }
}

void TextureUploader::Released(Texture& texture) {
  if (!g_active) return;
  auto it = g_active->names_.find(texture.gpuHandle);
  // The handle may come from another context where the same number meant something else, so the
  // name must also belong to this very texture before it is given up.
  if (it == g_active->names_.end() || it->second != &texture) return;
  g_active->released_.push_back(it->first);
  g_active->names_.erase(it);
}

void TextureUploader::DeleteReleased() {
  if (released_.empty()) return;
  glDeleteTextures(static_cast<GLsizei>(released_.size()), released_.data());
  released_.clear();
}

GLuint TextureUploader::Upload(const Texture& constTexture) {
  DeleteReleased();
  // The GPU fields of a texture belong to the renderer even where the texture is shared as const.
  auto& texture = const_cast<Texture&>(constTexture);
  auto known = names_.find(texture.gpuHandle);
  // A handle counts only if this uploader made it for this texture; otherwise a new name is
  // generated and the old number is left alone.
  const bool ours = texture.gpuHandle != 0 && known != names_.end() && known->second == &constTexture;
  if (ours && texture.gpuVersion == texture.version) return texture.gpuHandle;
  if (!ours) {
    GLuint id = 0;
    glGenTextures(1, &id);
    texture.gpuHandle = id;
    names_[id] = &constTexture;
  }
  glBindTexture(GL_TEXTURE_2D, texture.gpuHandle);
  const int w = texture.width(), h = texture.height();
  const bool valid = w > 0 && h > 0 && texture.pixels().size() >= static_cast<std::size_t>(w) * h * 4;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (valid) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, texture.pixels().data());
  } else {
    // An empty or inconsistent image draws as white rather than reading past its pixels.
    const std::uint32_t white = 0xFFFFFFFFu;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
  }
  const bool mips = texture.mipmaps && valid;
  if (mips) glGenerateMipmap(GL_TEXTURE_2D);
  const GLint mag = texture.filter == Texture::Filter::kNearest ? GL_NEAREST : GL_LINEAR;
  // The filter may ask for mip levels only when they were made, or the texture would be
  // incomplete.
  const GLint min = mips ? (mag == GL_NEAREST ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR) : mag;
  const GLint wrap = texture.wrap == Texture::Wrap::kRepeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  texture.gpuVersion = texture.version;
  return texture.gpuHandle;
}

}  // namespace vt::gl
