/*
 * Compares the language index every frame and, when it changes, flips the listed HUD groups if the
 * new font reads the other way.
 */
#include "ui/hud_layout.h"

#include "core/modules.h"
#include "localization/language_tables.h"
#include "ui/interface_look.h"

namespace vt {

void HudLayout::Reflect(FieldVisitor& v) {
  v.Field("mirrored", mirrored);
  v.Field("moved", moved);
}

void HudLayout::Start() { Update(); }

void HudLayout::SetRightToLeft(bool rightToLeft) {
  // Both directions use the same mirroring calls, so repeating one would flip the groups back to
  // the wrong side.
  if (rightToLeft == mirroredNow_) return;
  mirroredNow_ = rightToLeft;
  for (const Ref<SceneObject>& group : mirrored)
    if (SceneObject* g = group.get()) {
      MirrorRect(g);
      MirrorChildren(g);
    }
  for (const Ref<SceneObject>& group : moved) MirrorRect(group.get());
}

void HudLayout::Update() {
  if (Modules.indexLanguage == shownLanguage_) return;
  shownLanguage_ = Modules.indexLanguage;
  const AssetRef<Font> face = FontForSlot(AllLanguages::listFontLangA, shownLanguage_);
  SetRightToLeft(face && face->rightToLeft());
}

}  // namespace vt
