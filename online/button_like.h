#pragma once
// The like button of a leaderboard row: a click likes the row's record, a second click takes
// the like back. The records the player likes are kept (at most kMaxLikes, oldest out first).

#include "engine/scene/component.h"
#include "engine/widgets/text.h"

#include <string>

namespace vt {

class ButtonLike : public Component {
  VT_COMPONENT(ButtonLike)
 public:
  /// Records kept in Modules.listIDLike.
  static constexpr std::size_t kMaxLikes = 100;

  /// The row's record identifier; a click on an empty one does nothing.
  std::string idLike;
  /// Shows the like count.
  Ref<Text> textLike;
  /// What the last click sent: "add" or "rem".
  std::string status = "add";

  void Reflect(FieldVisitor& v) override;
  static void DeclareMethods(MethodTable<ButtonLike>& m);

  void ButtonLikeClick();
  /// The like count shown.
  void SetValue(const std::string& newValue);

 private:
  int ShownCount() const;
  Routine PostLike(std::string id, bool add);
};

}  // namespace vt
