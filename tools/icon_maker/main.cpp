// Draws the game's desktop icon: a gold diamond over two green lanes running into the distance,
// on a navy rounded square, in the interface palette; and a review sheet of the interface's icons.
//   icon_maker OUT_DIR SIZE...          writes OUT_DIR/<SIZE>x<SIZE>.png for each size
//   icon_maker --sheet OUT.png [SIZE]   every icon of assets/icons at SIZE (64) on the page colour

#include "engine/base/strings.h"
#include "engine/render/screenshot.h"
#include "ui/interface_icons.h"
#include "ui/interface_look.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using vt::Color;

// The interface palette: page background, currency, text, play.
constexpr Color kNavy = vt::look::kNavy;
constexpr Color kGold = vt::look::kGold;
constexpr Color kCream = vt::look::kCream;
constexpr Color kGreen = vt::look::kPlay;
constexpr Color kOutline = vt::look::kOutline;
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

// Icons per row of the review sheet, and the gap around each.
constexpr int kSheetColumns = 6;
constexpr int kSheetGap = 8;

int WriteSheet(const std::string& path, int size) {
  const vt::IconBook book = vt::LoadIconBook();
  const std::vector<std::string> problems = vt::CheckIconBook(book);
  for (const std::string& p : problems) std::fprintf(stderr, "icon_maker: %s\n", p.c_str());
  const int count = static_cast<int>(book.icons.size());
  if (count == 0) return 1;
  const int cell = size + kSheetGap;
  const int width = kSheetColumns * cell + kSheetGap, rows = (count + kSheetColumns - 1) / kSheetColumns;
  const int height = rows * cell + kSheetGap;
  std::vector<std::uint8_t> sheet(static_cast<size_t>(width) * height * 4);
  const auto put = [&](int x, int y, const Color& c) {
    std::uint8_t* p = &sheet[(static_cast<size_t>(y) * width + x) * 4];
    const float a = c.a, under = 1 - a;
    const float rgb[3] = {c.r, c.g, c.b};
    for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>(std::lround(rgb[k] * 255 * a + p[k] * under));
    p[3] = 255;
  };
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) put(x, y, kNavy);
  for (int i = 0; i < count; ++i) {
    const std::vector<std::uint8_t> icon = vt::DrawIcon(book.icons[static_cast<size_t>(i)], size);
    const int ox = kSheetGap + (i % kSheetColumns) * cell, oy = kSheetGap + (i / kSheetColumns) * cell;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const std::uint8_t* q = &icon[(static_cast<size_t>(y) * size + x) * 4];
        put(ox + x, oy + y, {q[0] / 255.0f, q[1] / 255.0f, q[2] / 255.0f, q[3] / 255.0f});
      }
  }
  std::string error;
  if (!vt::WritePng(path, width, height, sheet, error)) {
    std::fprintf(stderr, "icon_maker: %s, stopped\n", error.c_str());
    return 1;
  }
  return problems.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::string(argv[1]) == "--sheet") {
    long long size = 64;
    if (argc >= 4 && (!vt::ParseInt(argv[3], size) || size < 8 || size > kLargestSize)) {
      std::fprintf(stderr, "icon_maker: size %s is not 8 to %d, stopped\n", argv[3], kLargestSize);
      return 2;
    }
    return WriteSheet(argv[2], static_cast<int>(size));
  }
  if (argc < 3) {
    std::fprintf(stderr, "usage: icon_maker OUT_DIR SIZE... | icon_maker --sheet OUT.png [SIZE]\n");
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
