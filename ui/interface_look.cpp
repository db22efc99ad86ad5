/*
 * Holds constant tables of colours and text styles, copies them onto widgets by role, and builds
 * the sprites those widgets name. A role is turned into a table row or a palette colour, then
 * written into the Text or Image passed in; no link remains, so a later change of role needs
 * another call. The button, round button, panel and pill sprites go into the sprite registry under
 * fixed names, which is how ApplyButtonLook refers to its sprite. The mirroring functions stand
 * apart: they edit an existing layout in place.
 */
#include "ui/interface_look.h"

#include "engine/scene/asset.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "engine/widgets/ui_sprites.h"
#include "ui/interface_icons.h"

#include <array>
#include <cmath>

namespace vt {

namespace look {

namespace {
// The array size must equal the number of rows: a spare row would have a null name, which
// FindColor would compare against. Some colours appear twice under different names, such as "play"
// and "sneakers", so a colour does not lead back to one name.
constexpr std::array<NamedColor, 17> kPalette{{{"navy", kNavy},
                                               {"panel", kPanel},
                                               {"cream", kCream},
                                               {"outline", kOutline},
                                               {"play", kPlay},
                                               {"gold", kGold},
                                               {"key", kKey},
                                               {"warning", kWarning},
                                               {"disabled", kDisabled},
                                               {"magnet", kMagnet},
                                               {"jetpack", kJetpack},
                                               {"sneakers", kSneakers},
                                               {"doubleCoin", kDoubleCoin},
                                               {"hoverboard", kHoverboard},
                                               {"booster", kBooster},
                                               {"white", Color{1, 1, 1, 1}},
                                               {"black", Color{0, 0, 0, 1}}}};

// Half a step of an 8-bit channel: data written as "#RRGGBB" matches the constants.
constexpr float kChannelTolerance = 0.5f / 255.0f;

// Alpha is left out on purpose, so a half-transparent navy still counts as navy.
bool SameRgb(const Color& a, const Color& b) {
  // One channel step is 1/255, about 0.0039, and the tolerance is half of it: 0x3C read back with
  // rounding error matches, while its neighbour 0x3D does not.
  return std::abs(a.r - b.r) <= kChannelTolerance && std::abs(a.g - b.g) <= kChannelTolerance &&
         std::abs(a.b - b.b) <= kChannelTolerance;
}
}  // namespace

std::span<const NamedColor> Palette() { return kPalette; }

// Names match exactly, case included. When none does, `out` keeps the value the caller gave it, so
// a default can be set beforehand.
bool FindColor(std::string_view name, Color& out) {
  for (const NamedColor& p : kPalette)
    if (name == p.name) {
      out = p.color;
      return true;
    }
  return false;
}

bool InPalette(const Color& c) {
  for (const NamedColor& p : kPalette)
    if (SameRgb(p.color, c)) return true;
  return false;
}

}  // namespace look

namespace {
// Titles, numbers, labels, small print: about 48, 32, 24 and 18 units on the reference canvas.
constexpr std::array<TextLook, 4> kTextLooks{{
    {.size = 48, .outline = 3},
    {.size = 32, .outline = 2.5f},
    {.size = 24, .outline = 2},
    {.size = 18, .outline = 1.5f, .heavy = false},
}};
// Text casts the buttons' shadow, smaller: it lifts the letters off the 3D scene.
constexpr Vec2 kTextShadowOffset{0, -2};
constexpr Color kTextShadow{0, 0, 0, 0.35f};
}  // namespace

// The role's number is the row index: kTitle reads row 0 (size 48) and kSmall row 3 (size 18).
// Reordering TextRole or adding a role means changing kTextLooks with it.
const TextLook& TextLookFor(TextRole role) { return kTextLooks[static_cast<std::size_t>(role)]; }

void ApplyTextLook(Text& text, TextRole role) {
  const TextLook& l = TextLookFor(role);
  text.fontSize = l.size;
  text.maxSize = l.size;
  text.color = l.color;
  text.outlineWidth = l.outline;
  text.outlineColor = look::kOutline;
  text.shadowOffset = kTextShadowOffset;
  text.shadowColor = kTextShadow;
}

Color ButtonColor(ButtonRole role) {
  switch (role) {
    case ButtonRole::kPlay: return look::kPlay;
    case ButtonRole::kCurrency: return look::kGold;
    case ButtonRole::kKey: return look::kKey;
    case ButtonRole::kWarning: return look::kWarning;
    case ButtonRole::kNeutral: return look::kPanel;
    case ButtonRole::kDisabled: return look::kDisabled;
  }
  // Reached only by a value outside the enumerators, such as a cast integer, which then looks
  // neutral. With no default case in the switch, compilers can warn about a role left unhandled.
  return look::kPanel;
}

void ApplyButtonLook(Image& image, ButtonRole role) {
  image.sprite = AssetRef<Sprite>::Named(look::kButtonSprite);
  image.imageType = ImageType::kSliced;
  image.color = ButtonColor(role);
}

void RegisterInterfaceLook() {
  // The button sprite stands for the whole set: while it is registered, nothing below runs, the
  // icons included.
  if (Assets<Sprite>::All().count(look::kButtonSprite)) return;
  RegisterUiSprites();
  // A null sprite is skipped, since its name is read to get the registry key.
  const auto put = [](std::shared_ptr<Sprite> s) {
    if (s) Assets<Sprite>::Put(s->name, s);
  };
  // White-based, so that an Image's colour gives the role while outline and lip stay dark.
  put(MakeRoundedBox({.size = {96, 72},
                      .radius = look::kCornerRadius,
                      .fillBottom = {0.86f, 0.86f, 0.86f, 1},
                      .outlineWidth = look::kBoxOutline,
                      .outlineColor = look::kOutline,
                      .lipHeight = look::kButtonLip,
                      .sheen = 0.35f,
                      .shadowOffset = look::kShadowOffset,
                      .shadowBlur = look::kShadowBlur,
                      .shadowColor = look::kShadow},
                     look::kButtonSprite));
  put(MakeDisc({.radius = 40,
                .outlineWidth = look::kBoxOutline,
                .outlineColor = look::kOutline,
                .lipHeight = look::kButtonLip,
                .shadowOffset = look::kShadowOffset,
                .shadowBlur = look::kShadowBlur,
                .shadowColor = look::kShadow},
               look::kRoundButtonSprite));
  // Panels have no lip, and their shadow blur is 8, twice that of a button.
  put(MakeRoundedBox({.size = {80, 80},
                      .radius = look::kCornerRadius,
                      .fillBottom = {0.9f, 0.9f, 0.94f, 1},
                      .outlineWidth = look::kBoxOutline,
                      .outlineColor = look::kOutline,
                      .shadowOffset = look::kShadowOffset,
                      .shadowBlur = look::kShadowBlur * 2,
                      .shadowColor = look::kShadow},
                     look::kPanelSprite));
  // The radius is half the height of 44, which makes both ends full half circles; change the two
  // together. Outline and shadow are slimmer than a button's, at 2 and 3 units.
  put(MakeRoundedBox({.size = {72, 44},
                      .radius = 22,
                      .fillBottom = {0.88f, 0.88f, 0.9f, 1},
                      .outlineWidth = look::kBoxOutline - 1,
                      .outlineColor = look::kOutline,
                      .shadowOffset = look::kShadowOffset - 2,
                      .shadowBlur = look::kShadowBlur,
                      .shadowColor = look::kShadow},
                     look::kPillSprite));
  RegisterIconSprites();
}

namespace {
// Left and right columns of the nine anchors swap; the middle column stays.
TextAnchor Mirrored(TextAnchor a) {
  // Works on anchors numbered row by row, three to a row. For example 3 is row 1, column 0 and
  // becomes 5, while 7 is in the middle column and stays 7.
  const int i = static_cast<int>(a), row = i / 3, column = i % 3;
  return static_cast<TextAnchor>(row * 3 + (2 - column));
}
}  // namespace

// Only x values change. A null object or one without a RectTransform is left alone.
void MirrorRect(SceneObject* object) {
  auto* r = object ? object->GetComponent<RectTransform>() : nullptr;
  if (!r) return;
  // Saved first because the next line overwrites it. Anchors 0 and 0.25 become 0.75 and 1: the old
  // maximum gives the new minimum, so the pair stays in order.
  const float left = r->anchorMin.x;
  r->anchorMin.x = 1 - r->anchorMax.x;
  r->anchorMax.x = 1 - left;
  r->pivot.x = 1 - r->pivot.x;
  // The offset changes sign along with the flipped anchors and pivot: 20 units in from the left
  // edge becomes 20 units in from the right.
  r->anchoredPosition.x = -r->anchoredPosition.x;
}

// Walks the tree depth first, parent before children. Each rect is expressed relative to its own
// parent, so every level has to be flipped, not just the top one.
void MirrorChildren(SceneObject* root) {
  if (!root) return;
  for (SceneObject* child : root->transform().children()) {
    MirrorRect(child);
    if (auto* t = child->GetComponent<Text>()) t->alignment = Mirrored(t->alignment);
    MirrorChildren(child);
  }
}

}  // namespace vt
