#pragma once
// The one look of the game's interface: its palette, its four text sizes, its buttons and
// panels. Every page, dialog, the run's HUD and the icons take their colours and sizes from
// here (or name the sprites registered here), so the game reads as one piece. Sizes are canvas
// units of the 480 x 800 reference layout.
//
// Data names the same colours by value ("#3CC85AFF"); tests check that the HUD's prefabs use
// nothing else. Code reaches them as look::kPlay and so on:
//
//   ApplyTextLook(*label, TextRole::kNumber);
//   ApplyButtonLook(*button, ButtonRole::kPlay);

#include "engine/base/math.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace vt {

class Image;
class SceneObject;
class Text;

namespace look {

constexpr Color Hex(std::uint32_t rgb, float alpha = 1) {
  return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
          static_cast<float>(rgb & 0xff) / 255.0f, alpha};
}

// --- the palette ---
/// Page background and dark panels.
inline constexpr Color kNavy = Hex(0x1F2D4F);
/// Dialog panels, a step lighter than the page.
inline constexpr Color kPanel = Hex(0x2C3E6B);
/// Text.
inline constexpr Color kCream = Hex(0xFFF4DC);
/// The dark outline of text, icons and buttons.
inline constexpr Color kOutline = Hex(0x2A1630);
/// Play, confirm, "enough".
inline constexpr Color kPlay = Hex(0x3CC85A);
/// Diamonds, coins and prices.
inline constexpr Color kGold = Hex(0xFFC83D);
/// Keys.
inline constexpr Color kKey = Hex(0x3FC6E8);
/// Warnings, cancel, "not enough".
inline constexpr Color kWarning = Hex(0xE5484D);
/// Whatever cannot be used now.
inline constexpr Color kDisabled = Hex(0x8A93A6);
/// Each power-up's own colour, so that its icon and its timer bar match.
inline constexpr Color kMagnet = Hex(0xE5484D);
inline constexpr Color kJetpack = Hex(0xFF8A3D);
inline constexpr Color kSneakers = Hex(0x3CC85A);
inline constexpr Color kDoubleCoin = Hex(0xFFC83D);
inline constexpr Color kHoverboard = Hex(0xB86BE8);
inline constexpr Color kBooster = Hex(0xFF5FA2);

struct NamedColor {
  const char* name;
  Color color;
};
/// Every colour above by its name in data ("navy", "panel", "cream", "outline", "play",
/// "gold", "key", "warning", "disabled", "magnet", "jetpack", "sneakers", "doubleCoin",
/// "hoverboard", "booster"), then "white" and "black" (tints and shades).
std::span<const NamedColor> Palette();
/// The palette colour of a name; false for a name not in it.
bool FindColor(std::string_view name, Color& out);
/// Whether `c` is a palette colour at any opacity (white and black count: tints and shades).
bool InPalette(const Color& c);

// --- shapes ---
/// Corner radius of buttons and panels.
inline constexpr float kCornerRadius = 16;
/// Outline of buttons and panels.
inline constexpr float kBoxOutline = 3;
/// One drop shadow for every button: straight down, soft.
inline constexpr float kShadowOffset = 5;
inline constexpr float kShadowBlur = 4;
inline constexpr Color kShadow{0, 0, 0, 0.4f};
/// The darker band along a button's bottom, its thickness.
inline constexpr float kButtonLip = 8;

// --- sprites (registered by RegisterInterfaceLook) ---
/// A button body: rounded, outlined, with its lip and shadow; nine-sliced.
inline constexpr const char* kButtonSprite = "look/button";
/// A round button (the menu's icon buttons, the pause button).
inline constexpr const char* kRoundButtonSprite = "look/round_button";
/// A dialog or HUD panel; nine-sliced.
inline constexpr const char* kPanelSprite = "look/panel";
/// A pill: counters and badges; nine-sliced.
inline constexpr const char* kPillSprite = "look/pill";

}  // namespace look

/// The four text sizes: titles, big numbers (score, counters), labels and buttons, small print.
enum class TextRole : std::uint8_t { kTitle, kNumber, kLabel, kSmall };

struct TextLook {
  /// Canvas units.
  float size = 24;
  /// Canvas units.
  float outline = 2;
  Color color = look::kCream;
  /// The heavy face (the language's family A) rather than the body face (family B).
  bool heavy = true;
};

const TextLook& TextLookFor(TextRole role);
/// Size, colour, outline and shadow of `role`; the face stays as it is (the language sets it).
void ApplyTextLook(Text& text, TextRole role);

/// What a button says by its colour.
enum class ButtonRole : std::uint8_t { kPlay, kCurrency, kKey, kWarning, kNeutral, kDisabled };

Color ButtonColor(ButtonRole role);
/// The button sprite tinted for `role`.
void ApplyButtonLook(Image& image, ButtonRole role);

/// Makes the look's sprites (once; again if the sprite registry was cleared). Needs the
/// widgets' sprites registered first (they share the interface atlas).
void RegisterInterfaceLook();

/// Swaps left and right for every element below `root` (not `root` itself), texts' alignment
/// included, for right-to-left languages. Applied twice it gives the layout back.
void MirrorChildren(SceneObject* root);
/// Swaps left and right for one element: its anchors, its pivot and its position.
void MirrorRect(SceneObject* object);

}  // namespace vt
