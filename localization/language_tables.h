#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "engine/render/texture.h"
#include "engine/scene/asset.h"
#include "engine/text/font.h"
#include "localization/language_keys.h"

namespace vt {

// Every text key holds one string per language slot, in slot order.
inline constexpr int kLanguageSlotCount = 21;
// Slots 10 to 19 repeat slots 0 to 9 string for string; slot 20 is Vietnamese.
inline constexpr int kLanguageMirrorFirst = 10;
inline constexpr int kLanguageMirrorCount = 10;

// General interface text. Lookup is plain indexing:
//   AllLanguages::menuTapToPlay[Modules::indexLanguage]
//   AllLanguages::heroInfoHero[item][Modules::indexLanguage]
// Until LoadLanguageTables() succeeds only gameName, listSupport, listLangShort and topNoName
// hold values (a built-in table, so that the player data load can choose the slot and the default
// name first); every other key is empty.
struct AllLanguages {
  static std::string gameName;
  /// A flag picture per slot, a heavy face (A) and a body face (B) per slot; made by
  /// MakeLanguageResources() (localization/language_resources.h) or supplied by the scene.
  static std::vector<AssetRef<Sprite>> listIconLang;
  static std::vector<AssetRef<Font>> listFontLangA;
  static std::vector<AssetRef<Font>> listFontLangB;
  static std::vector<bool> listSupport;
  static std::vector<std::string> listLanguage;
  static std::vector<std::string> listLangShort;

#define VT_DECLARE_FLAT_TEXT(name) static std::vector<std::string> name;
#define VT_DECLARE_ITEM_TEXTS(name, count) static std::vector<std::vector<std::string>> name;
  VT_ALL_LANGUAGES_TEXTS(VT_DECLARE_FLAT_TEXT, VT_DECLARE_ITEM_TEXTS)
};

// Text of the task list; taskContent is indexed by task number, then slot.
struct LanguageTask {
  VT_LANGUAGE_TASK_TEXTS(VT_DECLARE_FLAT_TEXT, VT_DECLARE_ITEM_TEXTS)
#undef VT_DECLARE_FLAT_TEXT
#undef VT_DECLARE_ITEM_TEXTS
};

/// The string of a key for a language slot; null when the slot is outside it (before the
/// tables are read, or a slot that does not exist).
const std::string* TextForSlot(const std::vector<std::string>& texts, int slot);
/// The face of a font family for a language slot; an empty reference when there is none.
AssetRef<Font> FontForSlot(const std::vector<AssetRef<Font>>& family, int slot);

// A key of a text table as the files spell it; itemCount is 0 for a flat key.
struct TextKey {
  const char* name;
  int itemCount;
};

std::span<const TextKey> AllLanguagesKeys();
std::span<const TextKey> LanguageTaskKeys();

// File names inside the tables folder.
inline constexpr const char* kAllLanguagesFile = "all_languages.json";
inline constexpr const char* kLanguageTaskFile = "language_task.json";
inline constexpr const char* kLanguageFontsFile = "fonts.json";

// Reads all_languages.json, language_task.json and fonts.json from tablesDir. On any error (a file
// that is missing or does not parse, a missing key, a wrong slot or item count) it returns false
// with one line naming the file and the key in `error`, and every table keeps what it held before.
// Keys it does not know are skipped; the table validator reports them, and every content rule.
bool LoadLanguageTables(const std::filesystem::path& tablesDir, std::string& error);

// True once LoadLanguageTables() has succeeded in this process.
bool LanguageTablesLoaded();

}  // namespace vt
