/*
 * Rebuilds the font and icon lists of AllLanguages. Fonts come from LanguageFonts::slots, which
 * must be filled first or both font lists stay empty; icons follow the order of listLangShort.
 */
#include "localization/language_resources.h"

#include "localization/language_fonts.h"
#include "localization/language_tables.h"

#include <map>

namespace vt {

namespace {
FontDesc DescOf(const FontFace& face) {
  FontDesc d;
  auto add = [&d](const FontFace& f) {
    // An unresolved face passes on its bare file name in place of the path.
    d.faces.push_back({f.path.empty() ? f.file : f.path.string(), f.index, f.script, f.direction == TextDirection::rtl});
  };
  add(face);
  for (const FontFace& f : face.fallbacks) add(f);
  return d;
}

// The flag shown beside each language in the picker.
const std::map<std::string, std::string> kLanguageFlags = {{"EN", "GB"}, {"RU", "RU"}, {"FR", "FR"}, {"DE", "DE"},
                                                           {"ES", "ES"}, {"PT", "PT"}, {"SA", "SA"}, {"JP", "JP"},
                                                           {"KR", "KR"}, {"CN", "CN"}, {"VN", "VN"}};
}  // namespace

void MakeLanguageResources() {
  AllLanguages::listFontLangA.clear();
  AllLanguages::listFontLangB.clear();
  AllLanguages::listIconLang.clear();
  // Slots that share faces share Font objects, so each face is opened once.
  std::map<std::string, std::shared_ptr<Font>> made;
  auto fontFor = [&made](const FontFace& face) -> AssetRef<Font> {
    // Faces with equal file, index and script get the Font made for the first of them; another
    // script gets its own, even from the same file.
    const std::string key = face.file + "#" + std::to_string(face.index) + "@" + face.script;
    auto& f = made[key];
    if (!f) f = std::make_shared<Font>(DescOf(face), key);
    return AssetRef<Font>(f, key);
  };
  for (const LanguageFontSlot& slot : LanguageFonts::slots) {
    AllLanguages::listFontLangA.push_back(fontFor(slot.faceA));
    AllLanguages::listFontLangB.push_back(fontFor(slot.faceB));
  }
  for (const std::string& code : AllLanguages::listLangShort) {
    auto it = kLanguageFlags.find(code);
    // "EN" becomes "flag/GB"; a code without an entry is used as it stands.
    AllLanguages::listIconLang.push_back(AssetRef<Sprite>::Named("flag/" + (it == kLanguageFlags.end() ? code : it->second)));
  }
}

}  // namespace vt
