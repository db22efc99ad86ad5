#pragma once
// Images as the CPU sees them. A Texture holds RGBA8 pixels (row 0 at the top); the renderer
// uploads it when it is first drawn and again whenever `version` changes, so code that edits
// pixels (the scratch-off cover, the glyph atlas) bumps the version. Headless, nothing is
// ever uploaded. A Sprite is a rectangle of a texture with a pivot and optional 9-slice
// borders.

#include "engine/base/math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vt {

class Texture {
 public:
  static constexpr const char* kAssetKind = "texture";
  enum class Filter : std::uint8_t { kLinear, kNearest };
  enum class Wrap : std::uint8_t { kClamp, kRepeat };

  Texture() = default;
  Texture(int width, int height, std::uint32_t fillRgba = 0);
  Texture(const Texture&) = default;
  Texture& operator=(const Texture&) = default;
  ~Texture();

  /// Set by the renderer: hears of a texture that goes away, so that its GPU copy can go too.
  static inline void (*onRelease)(Texture&) = nullptr;

  int width() const { return width_; }
  int height() const { return height_; }
  /// RGBA8, width * height * 4 bytes, row 0 at the top.
  std::vector<std::uint8_t>& pixels() { return pixels_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  void Resize(int width, int height, std::uint32_t fillRgba = 0);
  std::uint32_t Pixel(int x, int y) const;
  void SetPixel(int x, int y, std::uint32_t rgba);
  /// Call after changing pixels so that the renderer uploads them again.
  void MarkChanged() { ++version; }

  std::string name;
  Filter filter = Filter::kLinear;
  Wrap wrap = Wrap::kClamp;
  bool mipmaps = false;
  std::uint64_t version = 1;
  /// Owned by the renderer: its GPU object and the version it holds.
  std::uint32_t gpuHandle = 0;
  std::uint64_t gpuVersion = 0;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

/// Packs 0..255 channels into the RGBA8 word used by textures and vertex colours.
constexpr std::uint32_t PackRgba(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a = 255) {
  return (r & 255) | ((g & 255) << 8) | ((b & 255) << 16) | ((a & 255) << 24);
}
std::uint32_t PackColor(const Color& c);
Color UnpackColor(std::uint32_t rgba);

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  bool Contains(const Vec2& p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

class Sprite {
 public:
  static constexpr const char* kAssetKind = "sprite";
  std::string name;
  std::shared_ptr<Texture> texture;
  /// Pixel rectangle inside the texture (y down from the top row).
  Rect rect;
  /// 0..1 inside the rectangle; (0.5, 0.5) is the centre.
  Vec2 pivot{0.5f, 0.5f};
  /// 9-slice borders in pixels: left, bottom, right, top (0 = none).
  Vec4 border{0, 0, 0, 0};
  float pixelsPerUnit = 100;

  /// A sprite covering a whole texture.
  static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture, std::string name = {});
};

}  // namespace vt
