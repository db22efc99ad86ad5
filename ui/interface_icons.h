#pragma once
// The interface's icons (diamonds, keys, the power-ups, the menu's buttons...) drawn by code
// from the small vector data in assets/icons/ (format in docs/interface.md), all in one style:
// flat palette shapes inside one dark outline around the whole silhouette, over one soft drop
// shadow. Each is drawn once, when first named, onto the interface atlas (so they batch with
// the text and the panels) as the sprite "icon/<name>".

#include "engine/base/math.h"
#include "engine/base/paths.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

/// One shape of an icon, in the unit square (x right, y down). Distances are fractions of the
/// icon's side.
struct IconShape {
  enum class Kind : std::uint8_t {
    kCircle,   // centre `a`, radius r; a ring when hole > 0
    kRect,     // corners `a` and `b`, corner radius r
    kLine,     // from `a` to `b`, width r, round ends
    kPolygon,  // `points` (stars are turned into polygons)
  };
  Kind kind = Kind::kCircle;
  Color color{1, 1, 1, 1};
  /// Cuts through what lies below instead of painting (holes, gaps).
  bool erase = false;
  Vec2 a{0.5f, 0.5f}, b{0.5f, 0.5f};
  float r = 0.25f;
  float hole = 0;
  std::vector<Vec2> points;
};

struct IconArt {
  std::string name;
  std::vector<IconShape> shapes;
};

struct IconBook {
  std::vector<IconArt> icons;
  /// One line per fault: the file, the icon and what is wrong. A faulty icon is left out.
  std::vector<std::string> errors;
  const IconArt* Find(std::string_view name) const;
};

/// The icons the interface names; CheckIconBook reports any the data lacks.
const std::vector<std::string>& RequiredIcons();

/// Reads one document of icon data (`source` names it in errors).
IconBook ParseIconBook(std::string_view text, const std::string& source);
/// Reads assets/icons/icons.json.
IconBook LoadIconBook(const std::filesystem::path& file = AssetPath("icons/icons.json"));
/// The book's errors and one line for each required icon it lacks; empty when sound.
std::vector<std::string> CheckIconBook(const IconBook& book);

/// RGBA8 pixels of the icon, `size` x `size`, transparent around it.
std::vector<std::uint8_t> DrawIcon(const IconArt& art, int size);

/// Texels per side of each icon sprite: sharp up to 64 units at one and a half times the
/// reference scale (a 720 x 1200 window), and cheap enough to draw at every start.
inline constexpr int kIconTexels = 96;
/// Makes the sprites "icon/<name>" known: each is drawn from the game's data onto the interface
/// atlas the first time something names it (again if the sprite registry was cleared). The
/// data is read at the first icon asked for and its faults are logged, one line each. Uses the
/// sprite registry's loader, which nothing else sets.
void RegisterIconSprites();

}  // namespace vt
