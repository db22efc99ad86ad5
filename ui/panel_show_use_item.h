#pragma once
// One power-up timer bar of the run's HUD, a clone of a bar template under
// Modules.containMesItems: it carries its kind, fills down from 1 to 0 over the power-up's
// length (counted in physics steps, so that a pause freezes it) and, when it runs out, ends
// the power-up on the runner. Bars stack in two columns by slot (even slots left, odd right),
// one row per two slots; a bar that goes lets the bars above it in its column drop a row.
// Modules.SetPanelShowItem opens a bar or renews the one of its kind.

#include "core/type_items.h"
#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace vt {

class Image;

class PanelShowUseItem : public Component {
  VT_COMPONENT(PanelShowUseItem)
 public:
  /// Height of one row of bars (interface units at 480x800).
  static constexpr float kRowHeight = 60;
  /// Seconds of the closing animation before the bar goes.
  static constexpr float kCloseTime = 0.3f;

  /// Stacking slot: even slots in the left column, odd in the right.
  int numberSlot = 0;
  TypeItems codeItemNow = TypeItems::coin;
  /// Length range in seconds (x minimum, y maximum).
  Vec2 timeUseItem{0, 0};
  /// Length in physics steps, and the steps gone.
  int totalTime = 0;
  int runTimeCool = 0;
  /// The child "RunTime", filled from 1 to 0.
  Ref<Image> imgProgressBar;
  /// End the power-up on the runner when the bar runs out.
  bool handleContent = true;
  /// The bar ran out by itself.
  bool finishNormal = true;
  /// The closing animation runs.
  bool removingPanel = false;

  void Reflect(FieldVisitor& v) override;
  static void DeclareMethods(MethodTable<PanelShowUseItem>& m);
  void Start() override;
  void FixedUpdate() override;

  /// A new length drawn from `newTime`; a closing bar comes back.
  void ResetTime(Vec2 newTime);
  /// Ends the bar at the next physics step; its expiry runs only when `handleContentInput`.
  void RemovePanel(bool handleContentInput);
  /// The time is up and the bar has not started closing.
  bool LastTime() const;
  void SetClosePanel();
  void DestroyPanel();
  /// Puts the bar at its slot's row in its column.
  void PlaceAtSlot();

  /// The fill colour of a kind's bar: the power-up's own colour of the interface look.
  static Color BarColor(TypeItems kind);
  /// The bar of a kind under Modules.containMesItems, or null.
  static PanelShowUseItem* Find(TypeItems codeItem);

 private:
  /// Whether this bar's clock runs now: the flights' always, the others' only while running
  /// on the ground in play.
  bool Counting() const;
  void RunExpiry();
  float baseX_ = 0;
  bool placed_ = false;
};

}  // namespace vt
