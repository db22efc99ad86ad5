/*
 * Gathers the widget set-up into one call: the component types are registered by class, then the
 * font asset loader and the generated sprites are installed.
 */
#include "engine/widgets/register_widgets.h"

#include "engine/text/font.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/content_size_fitter.h"
#include "engine/widgets/gradient.h"
#include "engine/widgets/grid_layout_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/layout_element.h"
#include "engine/widgets/layout_group.h"
#include "engine/widgets/mask.h"
#include "engine/widgets/pad_navigator.h"
#include "engine/widgets/raw_image.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/scratch_surface.h"
#include "engine/widgets/scroll_rect.h"
#include "engine/widgets/slider.h"
#include "engine/widgets/text.h"
#include "engine/widgets/toggle.h"
#include "engine/widgets/touch_surface.h"
#include "engine/widgets/ui_sprites.h"

namespace vt {

// This call registers just the types listed, so a new widget needs a line here as well as its
// include. What a type inherits from a base reaches data through its own Reflect, as RawImage does
// by calling ReflectGraphic, so Graphic itself has no line.
void RegisterWidgetComponents() {
  RegisterComponent<Canvas>();
  RegisterComponent<RectTransform>();
  RegisterComponent<CanvasGroup>();
  RegisterComponent<Image>();
  RegisterComponent<RawImage>();
  RegisterComponent<Text>();
  RegisterComponent<Gradient>();
  RegisterComponent<Button>();
  RegisterComponent<PadNavigator>();
  RegisterComponent<Toggle>();
  RegisterComponent<Slider>();
  RegisterComponent<ScrollRect>();
  RegisterComponent<VerticalLayoutGroup>();
  RegisterComponent<HorizontalLayoutGroup>();
  RegisterComponent<GridLayoutGroup>();
  RegisterComponent<ContentSizeFitter>();
  RegisterComponent<LayoutElement>();
  RegisterComponent<Mask>();
  RegisterComponent<ScratchSurface>();
  RegisterComponent<TouchSurface>();
  Font::InstallAssetLoader();
  RegisterUiSprites();
}

}  // namespace vt
