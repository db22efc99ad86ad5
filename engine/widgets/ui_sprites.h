#pragma once
// Interface art drawn by code at start-up: rounded boxes (panels, buttons, with outline, a
// darker lip, a sheen and a drop shadow), discs, rings, a soft glow, a radial gradient and a
// check mark. They are white-based, so an Image's colour tints the body while outlines stay
// dark, and they share one texture with the glyphs so that pages batch into few draw calls. Box
// sprites carry nine-slice borders: use them with the sliced image type at any size (the
// element's rectangle includes the few units of shadow around the body).
//
// RegisterUiSprites() puts the default set into Assets<Sprite> under these names:
//   ui/white, ui/box, ui/panel, ui/button, ui/pill, ui/circle, ui/ring, ui/circle_button,
//   ui/glow, ui/radial, ui/shadow, ui/check
// To add one: describe it with one of the styles below, make it with the matching function and
// Assets<Sprite>::Put it under a name (see docs/interface.md).

#include "engine/render/texture.h"
#include "engine/text/atlas_packer.h"

#include <memory>
#include <string>

namespace vt {

struct RoundedBoxStyle {
  Vec2 size{96, 96};  // the body, canvas units
  float radius = 16;
  Color fillTop{1, 1, 1, 1};
  Color fillBottom{1, 1, 1, 1};
  float outlineWidth = 0;
  Color outlineColor{0.12f, 0.12f, 0.16f, 1};
  /// A band along the bottom of the body, the fill times lipShade: a button's thickness.
  float lipHeight = 0;
  float lipShade = 0.72f;
  /// A light sheen over the upper half, 0..1.
  float sheen = 0;
  float shadowOffset = 0;  // downwards
  float shadowBlur = 0;
  Color shadowColor{0, 0, 0, 0.35f};
  /// Texels per canvas unit: 2 stays sharp on screens twice the reference size.
  float texelsPerUnit = 2;
};

struct DiscStyle {
  float radius = 32;  // canvas units
  Color fill{1, 1, 1, 1};
  /// Leaves the middle empty: a ring of this width (0 for a full disc).
  float ringWidth = 0;
  float outlineWidth = 0;
  Color outlineColor{0.12f, 0.12f, 0.16f, 1};
  float lipHeight = 0;
  float lipShade = 0.72f;
  float shadowOffset = 0;
  float shadowBlur = 0;
  Color shadowColor{0, 0, 0, 0.35f};
  float texelsPerUnit = 2;
};

std::shared_ptr<Sprite> MakeRoundedBox(const RoundedBoxStyle& style, std::string name);
std::shared_ptr<Sprite> MakeDisc(const DiscStyle& style, std::string name);
/// A soft round glow: opaque in the middle, fading to nothing at `radius`.
std::shared_ptr<Sprite> MakeGlow(float radius, Color color, std::string name, float texelsPerUnit = 1);
/// A square from `inner` at the centre to `outer` at the corners.
std::shared_ptr<Sprite> MakeRadialGradient(float size, Color inner, Color outer, std::string name,
                                           float texelsPerUnit = 1);
/// A rounded check mark in a square of `size` units.
std::shared_ptr<Sprite> MakeCheckMark(float size, Color color, float strokeWidth, std::string name,
                                      float texelsPerUnit = 2);
/// A rounded arrow pointing left (rotate it for the other directions) in a square of `size`.
std::shared_ptr<Sprite> MakeArrow(float size, Color color, float strokeWidth, std::string name,
                                  float texelsPerUnit = 2);

/// The default set, made once (again if the sprite registry was cleared). They live on the
/// interface atlas with the glyphs.
void RegisterUiSprites();

}  // namespace vt
