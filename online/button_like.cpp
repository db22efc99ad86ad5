/*
 * Toggles a like on the player's side first and then tells the service. Whether a click adds or
 * removes depends on the record being in Modules.listIDLike, and the new count is worked out from
 * the number shown in the text.
 */
#include "online/button_like.h"

#include "core/modules.h"
#include "engine/base/log.h"
#include "online/reply_text.h"
#include "online/service_call.h"
#include "online/service_forms.h"

#include <algorithm>
#include <climits>

namespace vt {

void ButtonLike::Reflect(FieldVisitor& v) {
  v.Field("idLike", idLike);
  v.Field("textLike", textLike);
  v.Field("status", status);
}

void ButtonLike::DeclareMethods(MethodTable<ButtonLike>& m) {
  m.Add<&ButtonLike::ButtonLikeClick>("ButtonLikeClick");
  m.Add<&ButtonLike::SetValue>("SetValue");
}

int ButtonLike::ShownCount() const {
  const Text* text = textLike.get();
  // The upper bound leaves room for the + 1 of a click without overflow. A missing text or one
  // that is not a number counts as 0.
  const auto count = text ? ParseDecimal(text->text, 0, INT_MAX - 1) : std::nullopt;
  return count ? static_cast<int>(*count) : 0;
}

void ButtonLike::SetValue(const std::string& newValue) {
  if (Text* text = textLike.get()) text->SetText(newValue);
}

void ButtonLike::ButtonLikeClick() {
  if (idLike.empty()) return;
  std::vector<std::string>& liked = Modules.listIDLike;
  const auto it = std::find(liked.begin(), liked.end(), idLike);
  const int count = ShownCount();
  if (it == liked.end()) {
    liked.push_back(idLike);
    // At 101 entries this erases the first one, the oldest, as new likes go to the back.
    if (liked.size() > kMaxLikes) liked.erase(liked.begin(), liked.end() - kMaxLikes);
    Modules.SaveListIDLike();
    SetValue(std::to_string(count + 1));
    status = "add";
  } else {
    // Leaves the like in place rather than show a count below zero.
    if (count < 1) return;
    liked.erase(it);
    Modules.SaveListIDLike();
    SetValue(std::to_string(count - 1));
    status = "rem";
  }
  StartRoutine(PostLike(idLike, status == "add"));
}

// Takes `id` by value because the row's idLike may change while the reply is awaited.
Routine ButtonLike::PostLike(std::string id, bool add) {
  const ServiceForm form = LikeForm(id, add);
  ServiceReply reply;
  co_await PostService(form.url, form.fields, reply);
  if (!IsAcknowledged(reply.text)) Log("ButtonLike: the like of " + id + " was not recorded");
}

}  // namespace vt
