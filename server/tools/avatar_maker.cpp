// Draws the default avatar of each character: a friendly round face on its own colours, with
// its own hair or hat and its number on a badge. Run at build time:
//   vt_avatar_maker OUT_DIR 001 002 ...   writes OUT_DIR/001.jpg ...

#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// The game cuts at most 128 x 128 pixels from a picture.
constexpr int kSize = 128;
// Samples per pixel side; edges come out smooth.
constexpr int kSamples = 4;

// Channels run from 0 to 1 as floats, so layers can be mixed many times without rounding;
// Canvas::Bytes does the one conversion to 8 bits.
struct Color {
  float r, g, b;
};

// Takes 0 to 255 per channel and does not clamp, so Rgb(255, 0, 0) gives exactly 1, 0, 0.
constexpr Color Rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f}; }

// Each value needs a case in DrawAvatar's switch. LongWithBand and Curls are also drawn once
// before the head, for the hair that shows behind it.
enum class Hair { Bowl, Spikes, Bun, Cap, Beanie, LongWithBand, Curls };

// The accent is painted by Bun, Cap, Beanie and LongWithBand only, while Cap and Beanie paint no
// hair colour at all.
struct Look {
  Color backgroundTop, backgroundBottom;
  Color shirt, skin, hair, accent;
  Hair style;
};

// Entries are filled by position, so they must follow the field order of Look. main picks one with
// a literal 7, which has to change together with the size of this array.
const std::array<Look, 7> kLooks = {{
    {Rgb(255, 138, 128), Rgb(255, 190, 160), Rgb(52, 101, 164), Rgb(255, 214, 170), Rgb(92, 58, 33), Rgb(52, 101, 164), Hair::Bowl},
    {Rgb(64, 196, 190), Rgb(150, 232, 214), Rgb(240, 98, 146), Rgb(241, 194, 150), Rgb(250, 206, 84), Rgb(240, 98, 146), Hair::Bun},
    {Rgb(149, 117, 205), Rgb(204, 178, 242), Rgb(255, 167, 38), Rgb(198, 134, 98), Rgb(40, 30, 30), Rgb(220, 50, 60), Hair::Cap},
    {Rgb(255, 202, 40), Rgb(255, 236, 150), Rgb(0, 137, 123), Rgb(141, 85, 60), Rgb(30, 22, 22), Rgb(0, 137, 123), Hair::Curls},
    {Rgb(102, 187, 106), Rgb(182, 228, 166), Rgb(121, 85, 72), Rgb(255, 224, 189), Rgb(200, 90, 40), Rgb(30, 136, 229), Hair::Beanie},
    {Rgb(79, 195, 247), Rgb(178, 228, 255), Rgb(255, 87, 34), Rgb(224, 172, 105), Rgb(160, 56, 30), Rgb(255, 214, 0), Hair::LongWithBand},
    {Rgb(240, 98, 146), Rgb(255, 178, 206), Rgb(63, 81, 181), Rgb(250, 205, 165), Rgb(60, 60, 72), Rgb(63, 81, 181), Hair::Spikes},
}};

// A region of the picture in unit coordinates: x to the right, y downwards, both 0 to 1.
using Shape = std::function<bool(float x, float y)>;

// Scales the distance from the centre by each radius and tests against the unit circle; the
// outline counts as inside. Both radii must be non-zero because they divide. The lambda copies its
// parameters, so the shape outlives this call.
Shape Ellipse(float cx, float cy, float rx, float ry) {
  return [=](float x, float y) {
    const float dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1.0f;
  };
}
Shape Circle(float cx, float cy, float r) { return Ellipse(cx, cy, r, r); }
Shape Box(float x0, float y0, float x1, float y1) {
  return [=](float x, float y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
}
// side() is a cross product whose sign tells on which side of an edge the point lies. A point
// inside has the same sign for all three edges; accepting both signs lets the corners be given in
// either winding.
Shape Triangle(float ax, float ay, float bx, float by, float cx, float cy) {
  return [=](float x, float y) {
    const auto side = [&](float x0, float y0, float x1, float y1) { return (x1 - x0) * (y - y0) - (y1 - y0) * (x - x0); };
    const float a = side(ax, ay, bx, by), b = side(bx, by, cx, cy), c = side(cx, cy, ax, ay);
    return (a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0);
  };
}
// y grows downwards, so "above" keeps the points whose y is at most the limit.
Shape Above(Shape shape, float limit) {
  return [=](float x, float y) { return y <= limit && shape(x, y); };
}
// The part of a ring between two heights.
Shape Arc(float cx, float cy, float r, float width, float fromY, float toY) {
  return [=](float x, float y) {
    // The width reaches to both sides of the radius, so the band is twice as thick: r 0.08 with
    // width 0.013 covers distances 0.067 to 0.093.
    const float d = std::hypot(x - cx, y - cy);
    return y >= fromY && y <= toY && d >= r - width && d <= r + width;
  };
}

// Works like paint on paper: each Fill blends over what is already there, so the order of calls
// decides what is visible.
class Canvas {
 public:
  Canvas() : pixels_(kSize * kSize) {}

  // Replaces every pixel, so it must come before any Fill. Dividing by kSize - 1 makes the last
  // row (127 / 127 = 1) exactly the bottom colour.
  void Gradient(Color top, Color bottom) {
    for (int y = 0; y < kSize; ++y) {
      const float t = static_cast<float>(y) / (kSize - 1);
      for (int x = 0; x < kSize; ++x) pixels_[Index(x, y)] = Mix(top, bottom, t);
    }
  }

  // Tests 16 sample points in each pixel and blends the colour in by the share that lies inside,
  // which smooths edges. It scans the whole picture whatever the size of the shape: 128 x 128 x 16
  // = 262144 shape calls.
  void Fill(const Shape& shape, Color color, float opacity = 1.0f) {
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        int inside = 0;
        for (int sy = 0; sy < kSamples; ++sy) {
          for (int sx = 0; sx < kSamples; ++sx) {
            // The half puts samples at the centres of their subcells, at 0.125, 0.375, 0.625 and
            // 0.875 of a pixel, so the pattern is not shifted to one side.
            const float ux = (x + (sx + 0.5f) / kSamples) / kSize;
            const float uy = (y + (sy + 0.5f) / kSamples) / kSize;
            inside += shape(ux, uy) ? 1 : 0;
          }
        }
        if (inside == 0) continue;
        // With 8 of 16 samples inside and opacity 0.5 the new colour gets a weight of 0.25.
        const float coverage = opacity * static_cast<float>(inside) / (kSamples * kSamples);
        pixels_[Index(x, y)] = Mix(pixels_[Index(x, y)], color, coverage);
      }
    }
  }

  // Packs the rows from top to bottom as R, G, B without padding, the layout stbi_write_jpg reads
  // for three components. Clamping comes before the conversion, since a value outside 0 to 255
  // would not fit the byte.
  std::vector<unsigned char> Bytes() const {
    std::vector<unsigned char> out;
    out.reserve(pixels_.size() * 3);
    for (const Color& c : pixels_) {
      for (float v : {c.r, c.g, c.b}) out.push_back(static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)));
    }
    return out;
  }

 private:
  static int Index(int x, int y) { return y * kSize + x; }
  // t = 0 gives a and t = 1 gives b; t is not clamped.
  static Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
  }

  // Row by row, kSize * kSize entries, black until something is drawn.
  std::vector<Color> pixels_;
};

// 3 x 5 pixel digits, one row per entry, most significant bit on the left.
constexpr std::array<std::array<int, 5>, 10> kDigits = {{
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 2, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
}};

// Centres the number on (cx, cy). A digit takes three cells plus one of gap, and the last gap is
// dropped: "12" is 2 * 4 - 1 = 7 cells wide. The number must not be negative, because a minus sign
// has no entry in kDigits.
void DrawNumber(Canvas& canvas, int number, float cx, float cy, float cell, Color color) {
  const std::string text = std::to_string(number);
  const float width = (static_cast<float>(text.size()) * 4 - 1) * cell;
  float left = cx - width / 2;
  for (char c : text) {
    const auto& rows = kDigits[static_cast<size_t>(c - '0')];
    for (int row = 0; row < 5; ++row) {
      for (int col = 0; col < 3; ++col) {
        // 4 >> col tests the bits 4, 2, 1 from left to right, so a row value of 6 lights the left
        // and middle cells.
        if (rows[static_cast<size_t>(row)] & (4 >> col)) {
          const float x = left + col * cell, y = cy - 2.5f * cell + row * cell;
          canvas.Fill(Box(x, y, x + cell, y + cell), color);
        }
      }
    }
    left += 4 * cell;
  }
}

// The factor is the share that is kept: 0.8 leaves 80 % of each channel.
Color Darker(Color c, float by) { return {c.r * by, c.g * by, c.b * by}; }
// The factor is the share of the way to white: 0.2 lightened by 0.5 becomes 0.6.
Color Lighter(Color c, float by) { return {c.r + (1 - c.r) * by, c.g + (1 - c.g) * by, c.b + (1 - c.b) * by}; }

// Paints from back to front: background, hair behind the head, body and head, front hair or hat,
// face, badge. Moving a step changes what covers what.
void DrawAvatar(Canvas& canvas, const Look& look, int number) {
  canvas.Gradient(look.backgroundTop, look.backgroundBottom);
  // A few soft dots so the background is not flat.
  for (int i = 0; i < 9; ++i) {
    // The remainders scatter the dots the same way on every run. 37 % 9 is 1, so x simply steps
    // from column to column, while y jumps through rows 0, 5, 2, 7, 4, 1, 6, 3 and 0.
    const float x = 0.08f + 0.11f * static_cast<float>((i * 37) % 9), y = 0.1f + 0.1f * static_cast<float>((i * 53) % 8);
    canvas.Fill(Circle(x, y, 0.025f + 0.01f * static_cast<float>(i % 3)), Lighter(look.backgroundTop, 0.45f), 0.5f);
  }

  const float faceX = 0.5f, faceY = 0.5f, faceR = 0.235f;
  // Hair that falls behind the head.
  if (look.style == Hair::LongWithBand) canvas.Fill(Ellipse(faceX, 0.56f, 0.29f, 0.3f), look.hair);
  // Twelve circles, 30 degrees apart, give the bumpy outline, and the large circle after the loop
  // fills the middle.
  if (look.style == Hair::Curls) {
    for (int i = 0; i < 12; ++i) {
      const float angle = static_cast<float>(i) / 12 * 6.2832f;
      canvas.Fill(Circle(faceX + 0.24f * std::cos(angle), 0.44f + 0.2f * std::sin(angle), 0.1f), look.hair);
    }
    canvas.Fill(Circle(faceX, 0.44f, 0.27f), look.hair);
  }

  // Shoulders, neck and head.
  canvas.Fill(Ellipse(0.5f, 1.06f, 0.4f, 0.3f), look.shirt);
  // The collar goes on before the neck, which then hides its upper middle part.
  canvas.Fill(Ellipse(0.5f, 0.8f, 0.1f, 0.035f), Darker(look.shirt, 0.8f));
  // The neck reaches up to y 0.66 although the face ends at 0.735; the face, painted later, covers
  // the overlap so no gap shows.
  canvas.Fill(Box(0.44f, 0.66f, 0.56f, 0.8f), Darker(look.skin, 0.9f));
  // The ears are centred on the rim of the face, so only their outer halves stick out.
  canvas.Fill(Circle(faceX - faceR, faceY + 0.02f, 0.045f), look.skin);
  canvas.Fill(Circle(faceX + faceR, faceY + 0.02f, 0.045f), look.skin);
  canvas.Fill(Circle(faceX, faceY, faceR), look.skin);

  // Hair and hats in front.
  const Shape crown = Above(Circle(faceX, faceY - 0.02f, faceR + 0.02f), 0.39f);
  // All the shapes below end above y 0.435, where the whites of the eyes begin; a lower fringe or
  // brim would be painted over by the eyes.
  switch (look.style) {
    case Hair::Bowl:
      canvas.Fill(crown, look.hair);
      canvas.Fill(Ellipse(0.4f, 0.37f, 0.12f, 0.05f), look.hair);
      break;
    case Hair::Spikes:
      canvas.Fill(Above(Circle(faceX, faceY - 0.02f, faceR + 0.02f), 0.36f), look.hair);
      for (int i = 0; i < 5; ++i) {
        // The spikes are 0.12 wide but only 0.1 apart, so their bases overlap. Odd ones are 0.02
        // taller, and the tips lean to the right.
        const float x = 0.3f + 0.1f * static_cast<float>(i);
        canvas.Fill(Triangle(x - 0.06f, 0.3f, x + 0.06f, 0.3f, x + 0.02f, 0.16f - 0.02f * static_cast<float>(i % 2)), look.hair);
      }
      break;
    case Hair::Bun:
      // The bun is painted first so that the crown covers its lower edge; the band in the accent
      // colour then goes over both.
      canvas.Fill(Circle(faceX, 0.2f, 0.085f), look.hair);
      canvas.Fill(crown, look.hair);
      canvas.Fill(Box(0.46f, 0.25f, 0.54f, 0.29f), look.accent);
      break;
    case Hair::Cap:
      canvas.Fill(Above(Circle(faceX, faceY - 0.02f, faceR + 0.025f), 0.37f), look.accent);
      canvas.Fill(Ellipse(0.64f, 0.37f, 0.2f, 0.04f), Darker(look.accent, 0.8f));
      canvas.Fill(Circle(faceX, 0.26f, 0.02f), Lighter(look.accent, 0.5f));
      break;
    case Hair::Beanie:
      canvas.Fill(Above(Circle(faceX, faceY - 0.01f, faceR + 0.025f), 0.38f), look.accent);
      // The band is slightly wider than the dome where that is cut off, so it hides the cut.
      canvas.Fill(Box(0.255f, 0.33f, 0.745f, 0.4f), Darker(look.accent, 0.8f));
      canvas.Fill(Circle(faceX, 0.23f, 0.05f), Lighter(look.accent, 0.6f));
      break;
    case Hair::LongWithBand:
      canvas.Fill(crown, look.hair);
      canvas.Fill(Arc(faceX, 0.5f, 0.235f, 0.018f, 0.0f, 0.4f), look.accent);
      break;
    case Hair::Curls:
      for (int i = 0; i < 5; ++i) canvas.Fill(Circle(0.32f + 0.09f * static_cast<float>(i), 0.33f, 0.06f), look.hair);
      break;
  }

  // Face: eyes with a glint, cheeks and a smile.
  for (float side : {-1.0f, 1.0f}) {
    const float eyeX = faceX + side * 0.085f, eyeY = faceY - 0.01f;
    canvas.Fill(Ellipse(eyeX, eyeY, 0.045f, 0.055f), Rgb(255, 255, 255));
    // Pupil and glint are shifted the same way in both eyes instead of being mirrored by side, so
    // both eyes look in one direction.
    canvas.Fill(Circle(eyeX + 0.008f, eyeY + 0.008f, 0.028f), Rgb(40, 32, 36));
    canvas.Fill(Circle(eyeX + 0.018f, eyeY - 0.006f, 0.009f), Rgb(255, 255, 255));
    canvas.Fill(Ellipse(faceX + side * 0.14f, faceY + 0.075f, 0.04f, 0.025f), Rgb(255, 120, 120), 0.45f);
  }
  // The lower limit of 0.575 cuts the ring, centred at y 0.55, down to its bottom part, which
  // makes the smile.
  canvas.Fill(Arc(faceX, faceY + 0.05f, 0.08f, 0.013f, faceY + 0.075f, 1.0f), Rgb(120, 40, 40));

  // The character's number on a badge.
  canvas.Fill(Circle(0.845f, 0.155f, 0.105f), Darker(look.shirt, 0.75f));
  // The smaller white disc leaves a dark rim 0.015 wide.
  canvas.Fill(Circle(0.845f, 0.155f, 0.09f), Rgb(255, 255, 255));
  // Numbers from 10 up use smaller cells to fit the disc of 0.18: two digits take 7 * 0.016 =
  // 0.112, one digit 3 * 0.024 = 0.072.
  DrawNumber(canvas, number, 0.845f, 0.155f, number >= 10 ? 0.016f : 0.024f, Darker(look.shirt, 0.85f));
}

// Guarantees a number from 0 to 999 for DrawNumber and a file name without path separators.
bool IsCode(const std::string& code) {
  return code.size() == 3 && std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// Returns 2 for bad arguments and 1 when a picture cannot be written. It stops at the first
// problem, and pictures written before that stay on disk.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUT_DIR CODE...\n", argv[0]);
    return 2;
  }
  const std::string outDir = argv[1];
  for (int i = 2; i < argc; ++i) {
    const std::string code = argv[i];
    if (!IsCode(code)) {
      std::fprintf(stderr, "avatar_maker: \"%s\" is not a three-digit character code\n", code.c_str());
      return 2;
    }
    // atoi reads decimal even with leading zeros, so "010" is 10. The badge shows the number
    // without the zeros, the file name keeps them.
    const int number = std::atoi(code.c_str());
    Canvas canvas;
    // Adding 6 is subtracting 1 modulo 7 without going negative: 1 and 8 take the first look, 0
    // the last.
    DrawAvatar(canvas, kLooks[static_cast<size_t>((number + 6) % 7)], number);
    const std::string path = outDir + "/" + code + ".jpg";
    const auto bytes = canvas.Bytes();
    if (!stbi_write_jpg(path.c_str(), kSize, kSize, 3, bytes.data(), 92)) {
      std::fprintf(stderr, "avatar_maker: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
