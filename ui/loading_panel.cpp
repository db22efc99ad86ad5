/*
 * Polls the terrain pool every update, shows the loading object while the pool is incomplete and
 * hides it otherwise, including when there is no pool. Start fills in the title and fonts once;
 * ShowLoading then moves the bar and rewrites its label.
 */
#include "ui/loading_panel.h"

#include "core/modules.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "localization/language_tables.h"
#include "ui/language_text.h"
#include "world/create_pool_terrains.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vt {

namespace {
template <class T>
T* Get(const Ref<SceneObject>& ref) {
  SceneObject* o = ref.get();
  return o ? o->GetComponent<T>() : nullptr;
}
}  // namespace

void LoadingPanel::Reflect(FieldVisitor& v) {
  v.Field("loading", loading);
  v.Field("title", title);
  v.Field("bar", bar);
  v.Field("barText", barText);
  v.Field("colorStart", colorStart);
  v.Field("colorEnd", colorEnd);
}

void LoadingPanel::Start() {
  if (Text* t = Get<Text>(title)) {
    t->SetText(AllLanguages::gameName);
    UseFont(t, AllLanguages::listFontLangA);
  }
  UseFont(Get<Text>(barText), AllLanguages::listFontLangB);
}

void LoadingPanel::ShowLoading(float fill, int stage) {
  // The clamp also bounds the label: at most "Downloading (100%)", which fits label_.
  fill = std::clamp(fill, 0.0f, 1.0f);
  if (Image* image = Get<Image>(bar)) {
    image->fillAmount = fill;
    image->color = Lerp(colorStart, colorEnd, fill);
  }
  const int percent = static_cast<int>(std::lround(fill * 100));
  // The bar moves on every call, but the text is set only when the rounded percent or the stage
  // changes: 0.421 and 0.424 both show 42. The initial -1 values let the first call through.
  if (percent == shownPercent_ && stage == shownStage_) return;
  shownPercent_ = percent;
  shownStage_ = stage;
  if (Text* t = Get<Text>(barText)) {
    std::snprintf(label_, sizeof label_, "%s%d%%)", stage == 0 ? "Downloading (" : "Installing (", percent);
    t->SetText(label_);
  }
}

void LoadingPanel::Update() {
  SceneObject* poolObject = Modules.poolTerrains.get();
  auto* pool = poolObject ? poolObject->GetComponent<CreatePoolTerrains>() : nullptr;
  const bool building = pool && !pool->complete();
  // SetActive is called only when the state really differs, not on every update.
  if (SceneObject* o = loading.get(); o && o->activeSelf() != building) o->SetActive(building);
  if (building) ShowLoading(pool->GetPercent(), pool->GetIndexLoad());
}

}  // namespace vt
