// Draws every flag of assets/flags/ onto one contact sheet, each labelled with its code, and
// reports how long the start-up drawing of all flags takes.
//   flag_sheet OUT.png [--size WxH] [--columns N] [--runs N] [--only XX,YY,...]

#include "online/flag_pictures.h"

#include "engine/base/strings.h"

// Kept private to this file so that another part of the program may carry its own copy.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Capital letters, 3 x 5 pixels, one row of three bits per entry (top row first).
constexpr std::array<std::array<std::uint8_t, 5>, 26> kLetters = {{
    {2, 5, 7, 5, 5}, {6, 5, 6, 5, 6}, {3, 4, 4, 4, 3}, {6, 5, 5, 5, 6}, {7, 4, 6, 4, 7}, {7, 4, 6, 4, 4},
    {3, 4, 5, 5, 3}, {5, 5, 7, 5, 5}, {7, 2, 2, 2, 7}, {1, 1, 1, 5, 2}, {5, 5, 6, 5, 5}, {4, 4, 4, 4, 7},
    {5, 7, 5, 5, 5}, {6, 5, 5, 5, 5}, {2, 5, 5, 5, 2}, {6, 5, 6, 4, 4}, {2, 5, 5, 6, 3}, {6, 5, 6, 5, 5},
    {3, 4, 2, 1, 6}, {7, 2, 2, 2, 2}, {5, 5, 5, 5, 7}, {5, 5, 5, 5, 2}, {5, 5, 5, 7, 5}, {5, 5, 2, 5, 5},
    {5, 5, 2, 2, 2}, {7, 1, 2, 4, 7},
}};
// Each font pixel becomes a 2 x 2 block, so a letter is 6 wide and 10 high.
constexpr int kLabelScale = 2;
// 14 pixels: 10 for the letter and 4 to spare. Labels start 3 below the flag, which leaves 1
// beneath them.
constexpr int kLabelHeight = 5 * kLabelScale + 4;
constexpr int kPadding = 6;
constexpr std::uint8_t kBackground = 0xD8;
constexpr std::uint8_t kInk = 0x30;

// An RGBA picture in one block, rows from the top. The owner sets the size and allocates width *
// height * 4 bytes before drawing, because Put checks positions against width and height, not
// against the buffer.
struct Sheet {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  // Pixels outside the sheet are dropped, so a label wider than its cell is cut at the edge
  // instead of writing out of bounds.
  void Put(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    rgba[i] = r;
    rgba[i + 1] = g;
    rgba[i + 2] = b;
    rgba[i + 3] = 255;
  }
  // Centres the text. A letter takes 8 pixels including its gap, and the gap after the last is not
  // counted: "GB" is 2 * 8 - 2 = 14 wide and starts 7 left of the centre. Characters other than
  // capitals leave a blank of the same width.
  void Label(const std::string& text, int centreX, int top) {
    const int advance = 4 * kLabelScale;
    int x = centreX - (static_cast<int>(text.size()) * advance - kLabelScale) / 2;
    for (char c : text) {
      if (c >= 'A' && c <= 'Z') {
        const auto& glyph = kLetters[c - 'A'];
        // The highest of the three bits is the left column, so a row value of 6 (binary 110) inks
        // the left and middle pixels.
        for (int row = 0; row < 5; ++row)
          for (int col = 0; col < 3; ++col)
            if (glyph[row] & (4 >> col))
              for (int dy = 0; dy < kLabelScale; ++dy)
                for (int dx = 0; dx < kLabelScale; ++dx)
                  Put(x + col * kLabelScale + dx, top + row * kLabelScale + dy, kInk, kInk, kInk);
      }
      x += advance;
    }
  }
  // Lays the sprite over the background with its alpha.
  void Blend(const vt::Sprite& sprite, int left, int top) {
    const vt::Texture& t = *sprite.texture;
    for (int y = 0; y < static_cast<int>(sprite.rect.height); ++y) {
      for (int x = 0; x < static_cast<int>(sprite.rect.width); ++x) {
        // The packed pixel has red in the lowest byte and alpha in the highest. The sprite's
        // rectangle may start anywhere in its texture, hence the offsets.
        const std::uint32_t c = t.Pixel(static_cast<int>(sprite.rect.x) + x, static_cast<int>(sprite.rect.y) + y);
        const int a = (c >> 24) & 255;
        // Adding 127 before dividing rounds to nearest. Black at alpha 128 over the background of
        // 216 gives (216 * 127 + 127) / 255 = 108, where plain division would give 107.
        const auto mix = [&](int channel) {
          return static_cast<std::uint8_t>((channel * a + kBackground * (255 - a) + 127) / 255);
        };
        Put(left + x, top + y, mix(c & 255), mix((c >> 8) & 255), mix((c >> 16) & 255));
      }
    }
  }
};

double Milliseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Returns the exit status for bad arguments, so main can print the help and leave in one
// statement.
int Usage() {
  std::fprintf(stderr, "usage: flag_sheet OUT.png [--size WxH] [--columns N] [--runs N] [--only XX,YY,...]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string out = argv[1];
  long long width = 64, height = 42, columns = 16, runs = 5;
  std::vector<std::string> only;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    // Every option takes a value, so one standing last is an error.
    if (i + 1 >= argc) return Usage();
    const std::string value = argv[++i];
    if (arg == "--size") {
      const std::vector<std::string> parts = vt::Split(value, 'x');
      if (parts.size() != 2 || !vt::ParseInt(parts[0], width) || !vt::ParseInt(parts[1], height) || width < 8 ||
          height < 8 || width > 1024 || height > 1024) {
        return Usage();
      }
    } else if (arg == "--columns") {
      if (!vt::ParseInt(value, columns) || columns < 1 || columns > 64) return Usage();
    } else if (arg == "--only") {
      only = vt::Split(value, ',');
    } else if (arg == "--runs") {
      if (!vt::ParseInt(value, runs) || runs < 1 || runs > 1000) return Usage();
    } else {
      return Usage();
    }
  }

  const auto loadStart = std::chrono::steady_clock::now();
  const vt::FlagBook book = vt::LoadFlagBook();
  const double loadMs = Milliseconds(std::chrono::steady_clock::now() - loadStart);
  for (const std::string& e : book.errors) std::fprintf(stderr, "flag_sheet: %s\n", e.c_str());

  std::vector<double> drawMs;
  std::vector<vt::ListSpriteFlags> flags;
  // The data is read once and only the drawing is repeated, so the two times stay separate. Each
  // run replaces the sprites of the one before. There is at least one run, which the median and
  // front() below depend on.
  for (long long run = 0; run < runs; ++run) {
    const auto start = std::chrono::steady_clock::now();
    flags = vt::MakeFlagSprites(book, static_cast<int>(width), static_cast<int>(height));
    drawMs.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
  }
  // Sorted so that the middle entry is the median: the third of 5 runs, or the upper of the two
  // middle ones for an even number.
  std::sort(drawMs.begin(), drawMs.end());
  const vt::AssetRef<vt::Sprite> world = vt::MakeWorldSprite(book, static_cast<int>(width), static_cast<int>(height));
  std::printf("%zu flags at %lldx%lld: data read in %.2f ms, drawn in %.2f ms (median of %lld, fastest %.2f ms)\n",
              flags.size(), width, height, loadMs, drawMs[drawMs.size() / 2], runs, drawMs.front());

  // Added after the count and times are printed, so neither includes it, but before the filter, so
  // --only WORLD can select it.
  flags.emplace_back("WORLD", world);
  if (!only.empty()) {
    std::erase_if(
        flags, [&](const vt::ListSpriteFlags& f) { return std::find(only.begin(), only.end(), f.code) == only.end(); });
    // An empty list would make the column count 0, and the row count below divides by it.
    if (flags.empty()) return Usage();
  }
  // With the default size of 64 x 42 a cell is 76 wide and 68 high.
  const int cellW = static_cast<int>(width) + 2 * kPadding;
  const int cellH = static_cast<int>(height) + kLabelHeight + 2 * kPadding;
  const int cols = static_cast<int>(std::min<long long>(columns, static_cast<long long>(flags.size())));
  // Rounds up so that a part-filled last row still gets space: 20 flags in 16 columns need (20 +
  // 15) / 16 = 2 rows.
  const int rows = (static_cast<int>(flags.size()) + cols - 1) / cols;
  Sheet sheet;
  sheet.width = cols * cellW;
  sheet.height = rows * cellH;
  sheet.rgba.assign(static_cast<std::size_t>(sheet.width) * sheet.height * 4, 0);
  // Paints the whole sheet in the tone that Blend mixes with, so translucent flag edges match
  // their surroundings.
  for (int y = 0; y < sheet.height; ++y)
    for (int x = 0; x < sheet.width; ++x) sheet.Put(x, y, kBackground, kBackground, kBackground);
  for (std::size_t i = 0; i < flags.size(); ++i) {
    // Cells fill row by row. With 16 columns at the default size, flag 17 lands in column 1 of row
    // 1, at left 76 and top 68.
    const int left = static_cast<int>(i) % cols * cellW, top = static_cast<int>(i) / cols * cellH;
    // A flag without a picture keeps its cell and label, so the gap shows which code it is.
    if (flags[i].icon) sheet.Blend(*flags[i].icon, left + kPadding, top + kPadding);
    sheet.Label(flags[i].code, left + cellW / 2, top + kPadding + static_cast<int>(height) + 3);
  }
  if (!stbi_write_png(out.c_str(), sheet.width, sheet.height, 4, sheet.rgba.data(), sheet.width * 4)) {
    std::fprintf(stderr, "flag_sheet: cannot write %s\n", out.c_str());
    return 1;
  }
  // Errors in the flag data do not stop the sheet from being written, but they do show in the exit
  // status.
  return book.errors.empty() ? 0 : 1;
}
