// Draws the game's desktop icon: a gold diamond over two green lanes running into the distance,
// on a navy rounded square, in the interface palette.
//   icon_maker OUT_DIR SIZE...   writes OUT_DIR/<SIZE>x<SIZE>.png for each size

#include "engine/base/strings.h"
#include "engine/render/screenshot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Color {
  float r, g, b, a;
};

constexpr Color Rgb(int hex) {
  return {((hex >> 16) & 0xff) / 255.0f, ((hex >> 8) & 0xff) / 255.0f, (hex & 0xff) / 255.0f, 1.0f};
}

// The interface palette: page background, currency, text, play.
constexpr Color kNavy = Rgb(0x1F2D4F);
constexpr Color kGold = Rgb(0xFFC83D);
constexpr Color kCream = Rgb(0xFFF4DC);
constexpr Color kGreen = Rgb(0x3CC85A);
constexpr Color kOutline = Rgb(0x2A1630);
constexpr Color kClear = {0, 0, 0, 0};

// Shapes in a unit square, y down.
constexpr float kCornerRadius = 0.2f;
constexpr float kDiamondX = 0.5f, kDiamondY = 0.42f, kDiamondHalfWidth = 0.3f, kDiamondHalfHeight = 0.33f;
constexpr float kOutlineWidth = 0.035f;
constexpr float kLaneWidth = 0.07f;
constexpr float kHorizonY = 0.55f;
// Samples per pixel side; edges come out smooth at 16 pixels too.
constexpr int kSamples = 4;
constexpr int kLargestSize = 1024;

bool InRoundedSquare(float x, float y) {
  const float dx = std::max({kCornerRadius - x, x - (1 - kCornerRadius), 0.0f});
  const float dy = std::max({kCornerRadius - y, y - (1 - kCornerRadius), 0.0f});
  return x >= 0 && x <= 1 && y >= 0 && y <= 1 && dx * dx + dy * dy <= kCornerRadius * kCornerRadius;
}

// Distance in "diamond units" from the centre: 1 on the edge.
float DiamondNorm(float x, float y) {
  return std::abs(x - kDiamondX) / kDiamondHalfWidth + std::abs(y - kDiamondY) / kDiamondHalfHeight;
}

// A lane edge: from the bottom of the icon at bottomX up to the horizon at topX.
bool OnLane(float x, float y, float bottomX, float topX) {
  if (y < kHorizonY || y > 1) return false;
  const float t = (y - kHorizonY) / (1 - kHorizonY);
  const float centre = topX + (bottomX - topX) * t;
  return std::abs(x - centre) <= kLaneWidth * (0.3f + 0.7f * t) * 0.5f;
}

Color ColorAt(float x, float y) {
  if (!InRoundedSquare(x, y)) return kClear;
  const float norm = DiamondNorm(x, y);
  const float outline = kOutlineWidth / std::min(kDiamondHalfWidth, kDiamondHalfHeight);
  if (norm <= 1) {
    // The upper left facet catches the light.
    const bool lit = x < kDiamondX && y < kDiamondY;
    return lit ? kCream : kGold;
  }
  if (norm <= 1 + outline) return kOutline;
  if (OnLane(x, y, 0.2f, 0.44f) || OnLane(x, y, 0.8f, 0.56f)) return kGreen;
  return kNavy;
}

std::vector<std::uint8_t> Draw(int size) {
  std::vector<std::uint8_t> rgba(static_cast<size_t>(size) * size * 4);
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      // Colours are averaged weighted by their cover, so that edges against the clear corners
      // keep their colour.
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const Color c = ColorAt((px + (sx + 0.5f) / kSamples) / size, (py + (sy + 0.5f) / kSamples) / size);
          r += c.r * c.a;
          g += c.g * c.a;
          b += c.b * c.a;
          a += c.a;
        }
      }
      std::uint8_t* out = &rgba[(static_cast<size_t>(py) * size + px) * 4];
      const float cover = a / (kSamples * kSamples);
      const auto channel = [&](float sum) {
        return static_cast<std::uint8_t>(std::lround(a > 0 ? std::clamp(sum / a, 0.0f, 1.0f) * 255 : 0));
      };
      out[0] = channel(r);
      out[1] = channel(g);
      out[2] = channel(b);
      out[3] = static_cast<std::uint8_t>(std::lround(cover * 255));
    }
  }
  return rgba;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: icon_maker OUT_DIR SIZE...\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  for (int i = 2; i < argc; ++i) {
    long long size = 0;
    if (!vt::ParseInt(argv[i], size) || size < 1 || size > kLargestSize) {
      std::fprintf(stderr, "icon_maker: size %s is not 1 to %d, stopped\n", argv[i], kLargestSize);
      return 2;
    }
    const std::string name = std::to_string(size) + "x" + std::to_string(size) + ".png";
    std::string error;
    const int side = static_cast<int>(size);
    if (!vt::WritePng((dir / name).string(), side, side, Draw(side), error)) {
      std::fprintf(stderr, "icon_maker: %s, stopped\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
