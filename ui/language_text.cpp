/*
 * Picks strings and font faces by the current language index, with an empty string wherever a text
 * is missing.
 */
#include "ui/language_text.h"

#include "core/modules.h"
#include "engine/widgets/text.h"
#include "localization/language_tables.h"

namespace vt {

const std::string& InLanguage(const std::vector<std::string>& key) {
  // Static, because the function returns a reference that must outlive the call.
  static const std::string kNone;
  const std::string* text = TextForSlot(key, Modules.indexLanguage);
  return text ? *text : kNone;
}

const std::string& TaskText(int task) {
  static const std::string kNone;
  const auto& texts = LanguageTask::taskContent;
  return task >= 0 && static_cast<std::size_t>(task) < texts.size() ? InLanguage(texts[task]) : kNone;
}

void UseFont(Text* text, const std::vector<AssetRef<Font>>& family) {
  if (!text) return;
  // When the family has no face for this language, the label keeps its current font.
  if (AssetRef<Font> face = FontForSlot(family, Modules.indexLanguage)) text->font = face;
}

void SetLanguageText(Text* text, const std::vector<std::string>& key, const std::vector<AssetRef<Font>>& family) {
  if (!text) return;
  text->SetText(InLanguage(key));
  UseFont(text, family);
}

}  // namespace vt
