/*
 * Keeps an image as rows of four bytes per pixel and converts between those bytes, packed words
 * with red in the lowest byte, and float colours. Resize bumps the version itself, whereas
 * SetPixel does not, so a caller can make many edits and then call MarkChanged once.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <cmath>

namespace vt {

Texture::Texture(int width, int height, std::uint32_t fillRgba) { Resize(width, height, fillRgba); }

Texture::~Texture() {
  if (gpuHandle != 0 && onRelease) onRelease(*this);
}

void Texture::Resize(int width, int height, std::uint32_t fillRgba) {
  // A negative size becomes 0 and leaves an empty buffer, on which Pixel returns 0 and SetPixel
  // does nothing.
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
  for (std::size_t i = 0; i < pixels_.size(); i += 4) {
    pixels_[i] = fillRgba & 255;
    pixels_[i + 1] = (fillRgba >> 8) & 255;
    pixels_[i + 2] = (fillRgba >> 16) & 255;
    pixels_[i + 3] = (fillRgba >> 24) & 255;
  }
  MarkChanged();
}

std::uint32_t Texture::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  // In a texture 4 wide, pixel (1, 2) is number 2 * 4 + 1 = 9, so its bytes start at 36.
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
  return PackRgba(pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]);
}

void Texture::SetPixel(int x, int y, std::uint32_t rgba) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
  pixels_[i] = rgba & 255;
  pixels_[i + 1] = (rgba >> 8) & 255;
  pixels_[i + 2] = (rgba >> 16) & 255;
  pixels_[i + 3] = (rgba >> 24) & 255;
}

std::uint32_t PackColor(const Color& c) {
  // Clamping first keeps each channel within a byte; 0.5 gives 127.5, which rounds to 128.
  auto ch = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return PackRgba(ch(c.r), ch(c.g), ch(c.b), ch(c.a));
}

Color UnpackColor(std::uint32_t rgba) {
  return {(rgba & 255) / 255.0f, ((rgba >> 8) & 255) / 255.0f, ((rgba >> 16) & 255) / 255.0f, ((rgba >> 24) & 255) / 255.0f};
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, std::string name) {
  auto s = std::make_shared<Sprite>();
  s->name = std::move(name);
  // The size has to be read before the move below empties the pointer.
  if (texture) s->rect = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  s->texture = std::move(texture);
  return s;
}

}  // namespace vt
