#pragma once
// Flag pictures drawn by code from the vector data in assets/flags/ (the format is described in
// docs/flags.md). Every flag is rasterised once, at start-up, into one shared atlas texture; each
// flag is a sprite named "flag/XX" and the world picture is "flag/WORLD".

#include "core/modules_records.h"
#include "engine/base/math.h"
#include "engine/base/paths.h"
#include "engine/render/texture.h"
#include "engine/scene/asset.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vt {

/// One drawing step of a flag, in flag-height units: x runs from 0 (the hoist) to the flag's
/// aspect, y from 0 (the top) to 1. Nothing is drawn outside the bounds x0..x1, y0..y1.
struct FlagPrimitive {
  enum class Kind : std::uint8_t {
    kBox,       // the bounds themselves
    kPolygon,   // `points`, even-odd rule
    kDisc,      // a: centre x, centre y, radius y, hole radius y, radius x / radius y
    kCrescent,  // a: centre x, centre y, radius, cut centre x, cut centre y, cut radius
    kStrip,     // a: a point on the centre line, its unit normal, half width
    kCapsule,   // a: both ends, half width
  };
  Kind kind = Kind::kBox;
  std::uint32_t rgba = 0;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float a[6] = {};
  std::vector<Vec2> points;
};

struct FlagArt {
  /// Two capital letters, or "WORLD" for the world picture.
  std::string code;
  std::string name;
  /// Width over height.
  float aspect = 1.5f;
  /// The code whose picture this one repeats ("as" in the data); empty for a drawn flag.
  std::string sameAs;
  /// Drawn in order, later ones on top.
  std::vector<FlagPrimitive> primitives;
};

/// Every flag of the data, sorted by code, and what was wrong with the entries left out.
struct FlagBook {
  std::vector<FlagArt> flags;
  /// One line per fault, naming the file and the code.
  std::vector<std::string> errors;
  const FlagArt* Find(std::string_view code) const;
};

/// Reads documents given as (file name, JSON text). A malformed entry is left out with one
/// error line; the rest of the document is kept.
FlagBook ParseFlagBook(const std::vector<std::pair<std::string, std::string>>& documents);
/// Reads every .json file of the folder, in file-name order.
FlagBook LoadFlagBook(const std::filesystem::path& folder = AssetPath("flags"));

/// The book's errors, then one line for each required code without a flag and one when the
/// world picture is missing. Empty when the data is sound.
std::vector<std::string> CheckFlagBook(const FlagBook& book, const std::vector<std::string>& requiredCodes);

/// Draws the flag into the cell (x, y, width, height) of the texture, fitted at its aspect and
/// centred, anti-aliased, with rounded corners and a thin dark edge; the rest of the cell is
/// left transparent.
void DrawFlag(const FlagArt& art, Texture& target, int x, int y, int width, int height);

/// Draws every flag of the book except the world picture into one atlas and registers each as
/// the sprite "flag/XX". The list is in code order. Sizes are the sprite's pixels.
std::vector<ListSpriteFlags> MakeFlagSprites(const FlagBook& book, int width = 64, int height = 42);
/// The same from the game's own data; the data's errors are logged, one line each.
std::vector<ListSpriteFlags> MakeFlagSprites(int width = 64, int height = 42);

/// The world picture (a globe), registered as "flag/WORLD". Drawn from the book's "WORLD"
/// entry, or from a plain globe when the data lacks one.
AssetRef<Sprite> MakeWorldSprite(const FlagBook& book, int width = 64, int height = 42);
AssetRef<Sprite> MakeWorldSprite(int width = 64, int height = 42);

}  // namespace vt
