/*
 * Decodes JPEG or PNG bytes into a Texture with stb_image, whose code is compiled privately into
 * this unit.
 */
#include "engine/net/http.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#define STBI_ONLY_PNG
#include <stb_image.h>
#pragma GCC diagnostic pop

#include <cstring>

namespace vt {

std::shared_ptr<Texture> DecodePicture(const std::string& bytes) {
  // The 64 MiB cap also keeps the size within the int that stb_image takes.
  if (bytes.empty() || bytes.size() > (64u << 20)) return nullptr;
  int w = 0, h = 0, channels = 0;
  // The final 4 asks for RGBA whatever the source holds, which the four bytes per pixel copied
  // below rely on.
  unsigned char* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                                static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!pixels) return nullptr;
  if (w <= 0 || h <= 0 || w > 8192 || h > 8192) {
    stbi_image_free(pixels);
    return nullptr;
  }
  auto t = std::make_shared<Texture>(w, h);
  std::memcpy(t->pixels().data(), pixels, static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  t->MarkChanged();
  stbi_image_free(pixels);
  return t;
}

}  // namespace vt
