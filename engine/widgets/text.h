#pragma once
// A label: a string laid out in the element's rectangle (see engine/text/text_layout.h) and
// drawn from the glyph atlas. Sizes are canvas units; glyphs are rasterised at the screen's
// size so they stay sharp at any window size. Colour tags recolour runs (the tag's alpha is
// multiplied by the text colour's, so fading the text fades them too), a Gradient on the
// object shades the block top to bottom, and an outline and a drop shadow keep the text
// readable over the 3D scene. Text ignores the pointer unless raycastTarget is set.

#include "engine/scene/asset.h"
#include "engine/text/font.h"
#include "engine/text/text_layout.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/ui_enums.h"

#include <span>
#include <string>
#include <string_view>

namespace vt {

class Text : public Graphic {
  VT_COMPONENT(Text)
 public:
  std::string text;
  /// Empty: the default interface face (Font::kDefaultName).
  AssetRef<Font> font;
  float fontSize = 32;
  TextAnchor alignment = TextAnchor::kUpperLeft;
  bool wrap = true;
  bool bestFit = false;
  float minSize = 10;
  float maxSize = 40;
  float lineSpacing = 1;
  bool richText = true;
  /// Canvas units; 0 for no outline.
  float outlineWidth = 0;
  Color outlineColor{0, 0, 0, 1};
  /// Canvas units, x right and y up; (0, 0) for no shadow.
  Vec2 shadowOffset{0, 0};
  Color shadowColor{0, 0, 0, 0.5f};
  /// Characters (and pairs) a changing text will show, laid out once whenever the size or face
  /// changes, so that a counter finds its glyphs cached and never rasterises in the middle of
  /// play. Empty for none.
  std::string warmText;

  Text() { raycastTarget = false; }
  UiKind kind() const override { return UiKind::kText; }
  void Reflect(FieldVisitor& v) override;
  void Emit(UiBuilder& builder) override;

  void SetText(std::string_view value) { text.assign(value.data(), value.size()); }
  void SetFont(std::shared_ptr<Font> f) { font = AssetRef<Font>(std::move(f)); }
  /// The font drawn with (the default face when none is set); null when no face opens.
  Font* ResolvedFont() const;
  /// Lays each of `samples` (the text itself when there are none) out now in the element's
  /// box, at `scale` screen pixels per canvas unit, as a draw would: the strikes best fit tries
  /// open, the glyphs go to the atlas and the layout's buffers take room for the longest. A
  /// text hidden until the middle of play (a popup) then draws its first frame without
  /// allocating. Call it again when the face, the size or the scale changes; nothing without
  /// a usable font. The box is the element's size from its anchors (layout groups aside).
  void WarmUp(float scale, std::span<const std::string> samples = {});
  /// The size the text wants at `scale` screen pixels per unit: unwrapped width, and the
  /// height when wrapped to `width` (canvas units; 0 for no limit).
  Vec2 PreferredSize(float scale, float width = 0);
  /// The last layout drawn (pixels of the screen), for tests and tools.
  const TextLayout& layout() const { return layout_; }

 private:
  TextStyle StyleAt(float scale, Font* f) const;
  /// Lays warmText out for a style, once per style.
  void WarmCharacters(const TextStyle& style);
  bool Relayout(TextLayout& layout, std::string& laidText, TextStyle& laidStyle, Vec2& laidBox, const TextStyle& style,
                Vec2 box, bool rasterize);

  TextLayout layout_;
  std::string laidText_;
  TextStyle laidStyle_;
  Vec2 laidBox_{-1, -1};
  TextLayout warm_;
  TextStyle warmedStyle_;
  bool warmed_ = false;
  TextLayout measure_;
  std::string measuredText_;
  TextStyle measuredStyle_;
  Vec2 measuredBox_{-1, -1};
  bool loggedNoFont_ = false;
};

}  // namespace vt
