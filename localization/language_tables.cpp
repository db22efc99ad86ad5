/*
 * Reads the three JSON tables of a folder into one staging struct and, once everything has passed
 * its checks, moves the result into the static members of AllLanguages, LanguageTask and
 * LanguageFonts. The key lists VT_ALL_LANGUAGES_TEXTS and VT_LANGUAGE_TASK_TEXTS are expanded
 * several times with different macros, so the staging members, the read calls, the static
 * definitions and the final moves follow the same list of keys. The readers return false with a
 * message in `error`, and the first failure ends the load. A few built-in values serve callers
 * that run before it.
 */
#include "localization/language_tables.h"

#include <fstream>
#include <map>
#include <sstream>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/scene/json_reader.h"
#include "localization/language_fonts.h"

namespace vt {

namespace {

std::vector<std::string> EverySlot(const std::string& text) {
  return std::vector<std::string>(kLanguageSlotCount, text);
}

// The codes of the slot table, so that a stored language code can be matched before the tables
// are read.
std::vector<std::string> BuiltInLangShort() {
  // Ten codes, the same ten again for the mirrored slots, then VN: 10 + 10 + 1 = 21, which has to
  // stay equal to kLanguageSlotCount. FR, for example, stands at 2 and at 12.
  const std::vector<std::string> base = {"EN", "RU", "FR", "DE", "ES", "PT", "SA", "JP", "KR", "CN"};
  std::vector<std::string> codes = base;
  codes.insert(codes.end(), base.begin(), base.end());
  codes.push_back("VN");
  return codes;
}

// The default player name is read during the player data load, which may come first.
std::vector<std::string> BuiltInFlatText(std::string_view key) {
  // Runs for each flat key of both structs while their static members are initialised. A key not
  // matched here starts as an empty list, for which TextForSlot returns null.
  if (key == "topNoName") return EverySlot("No name");
  return {};
}

// Set at the end of a successful load and not reset afterwards: a later load that fails leaves the
// earlier tables in place, so the answer is still true.
bool tablesLoaded = false;

// The # operator turns each key into the very string looked up in the JSON files, so renaming a
// key in the list means renaming it in the file too.
constexpr TextKey kAllLanguagesKeyList[] = {
#define VT_KEY_LIST_FLAT(name) TextKey{#name, 0},
#define VT_KEY_LIST_ITEMS(name, count) TextKey{#name, count},
    VT_ALL_LANGUAGES_TEXTS(VT_KEY_LIST_FLAT, VT_KEY_LIST_ITEMS)};
constexpr TextKey kLanguageTaskKeyList[] = {VT_LANGUAGE_TASK_TEXTS(VT_KEY_LIST_FLAT, VT_KEY_LIST_ITEMS)};
#undef VT_KEY_LIST_FLAT
#undef VT_KEY_LIST_ITEMS

using Strings = std::vector<std::string>;
using ItemStrings = std::vector<std::vector<std::string>>;

// Everything a load reads, held apart from the live tables until all of it has been read.
struct LoadedTables {
  std::string gameName;
  std::vector<bool> listSupport;
  Strings listLanguage;
  Strings listLangShort;
#define VT_MEMBER_FLAT(name) Strings name;
#define VT_MEMBER_ITEMS(name, count) ItemStrings name;
  // The members carry the key names themselves, which lets the read and move macros write
  // texts.name or t.all.name for whichever key the list hands them.
  struct {
    VT_ALL_LANGUAGES_TEXTS(VT_MEMBER_FLAT, VT_MEMBER_ITEMS)
  } all;
  struct {
    VT_LANGUAGE_TASK_TEXTS(VT_MEMBER_FLAT, VT_MEMBER_ITEMS)
  } task;
#undef VT_MEMBER_FLAT
#undef VT_MEMBER_ITEMS
  std::vector<LanguageFontSlot> fonts;
};

// Opened as binary so that the parser gets the bytes as stored. The parser's message does not name
// the file, so the name is put in front here.
bool ReadJson(const std::filesystem::path& dir, const char* file, nlohmann::json& doc, std::string& error) {
  std::ifstream in(dir / file, std::ios::binary);
  if (!in) {
    error = std::string(file) + ": cannot open " + (dir / file).string();
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  if (ParseJson(text.str(), doc, error)) return true;
  error = std::string(file) + ": " + error;
  return false;
}

// The entries of "texts" by key.
using TextIndex = std::map<std::string, const nlohmann::json*>;

// The index holds pointers into `doc`, not copies: `doc` must outlive it and must not be changed
// while it is in use. Entries that are not objects are refused here, so FindField can search an
// entry's fields without testing its type.
bool IndexTexts(const nlohmann::json& doc, const char* file, TextIndex& index, std::string& error) {
  const auto texts = doc.is_object() ? doc.find("texts") : doc.end();
  if (!doc.is_object() || texts == doc.end() || !texts->is_array()) {
    error = std::string(file) + ": texts: expected a list of keys";
    return false;
  }
  for (size_t i = 0; i < texts->size(); ++i) {
    const nlohmann::json& entry = (*texts)[i];
    const auto key = entry.is_object() ? entry.find("key") : entry.end();
    if (!entry.is_object() || key == entry.end() || !key->is_string()) {
      error = std::string(file) + ": texts[" + std::to_string(i) + "]: entry without a key";
      return false;
    }
    // emplace inserts nothing when the key is already there and reports it in `second`; a repeated
    // key thus fails the load instead of one entry quietly winning.
    if (!index.emplace(key->get<std::string>(), &entry).second) {
      error = std::string(file) + ": " + key->get<std::string>() + ": key given twice";
      return false;
    }
  }
  return true;
}

// One string per language slot; `label` names the place for the error ("file: key[item]").
bool ReadSlots(const nlohmann::json& list, const std::string& label, Strings& out, std::string& error) {
  if (!list.is_array()) {
    error = label + ": expected a list of strings, one per language slot";
    return false;
  }
  if (list.size() != static_cast<size_t>(kLanguageSlotCount)) {
    error = label + ": " + std::to_string(list.size()) + " slots, expected " + std::to_string(kLanguageSlotCount);
    return false;
  }
  // Gathered apart and moved at the end, so `out` keeps its old content when a later slot turns
  // out not to be a string.
  Strings fresh;
  fresh.reserve(list.size());
  for (size_t slot = 0; slot < list.size(); ++slot) {
    if (!list[slot].is_string()) {
      error = label + "[" + std::to_string(slot) + "]: not a string";
      return false;
    }
    fresh.push_back(list[slot].get<std::string>());
  }
  out = std::move(fresh);
  return true;
}

// The pointer returned leads into the parsed document and lives as long as it does. A key of the
// wrong shape is caught here: a flat key whose entry has "items" but no "slots" gives the error
// that "slots" was expected.
const nlohmann::json* FindField(const TextIndex& index, const char* file, const char* key, const char* field,
                                std::string& error) {
  const auto it = index.find(key);
  if (it == index.end()) {
    error = std::string(file) + ": missing key \"" + key + "\"";
    return nullptr;
  }
  const auto value = it->second->find(field);
  if (value == it->second->end()) {
    error = std::string(file) + ": " + key + ": expected \"" + field + "\"";
    return nullptr;
  }
  return &*value;
}

bool ReadFlat(const TextIndex& index, const char* file, const char* key, Strings& out, std::string& error) {
  const nlohmann::json* slots = FindField(index, file, key, "slots", error);
  return slots != nullptr && ReadSlots(*slots, std::string(file) + ": " + key, out, error);
}

// The item count must match the key list exactly, because callers index the items by number. The
// label grows with the depth: a number in slot 5 of item 0 of taskContent is reported as
// "language_task.json: taskContent[0][5]: not a string".
bool ReadItems(const TextIndex& index, const char* file, const char* key, int count, ItemStrings& out,
               std::string& error) {
  const nlohmann::json* items = FindField(index, file, key, "items", error);
  if (items == nullptr) return false;
  const std::string label = std::string(file) + ": " + key;
  if (!items->is_array()) {
    error = label + ": expected a list of items";
    return false;
  }
  if (items->size() != static_cast<size_t>(count)) {
    error = label + ": " + std::to_string(items->size()) + " items, expected " + std::to_string(count);
    return false;
  }
  ItemStrings fresh(items->size());
  for (size_t item = 0; item < items->size(); ++item) {
    if (!ReadSlots((*items)[item], label + "[" + std::to_string(item) + "]", fresh[item], error)) return false;
  }
  out = std::move(fresh);
  return true;
}

bool ReadSlotHeader(const nlohmann::json& doc, LoadedTables& t, std::string& error) {
  const std::string file = kAllLanguagesFile;
  const auto name = doc.find("gameName");
  if (name == doc.end() || !name->is_string() || name->get<std::string>().empty()) {
    error = file + ": gameName: expected the game's title";
    return false;
  }
  t.gameName = name->get<std::string>();
  // Each pair ties a JSON key to its staging member, so both lists go through the same slot
  // checks.
  for (const auto& [key, out] : {std::pair{"listLanguage", &t.listLanguage}, std::pair{"listLangShort", &t.listLangShort}}) {
    const auto list = doc.find(key);
    if (list == doc.end()) {
      error = file + ": missing key \"" + key + "\"";
      return false;
    }
    if (!ReadSlots(*list, file + ": " + key, *out, error)) return false;
  }
  const auto support = doc.find("listSupport");
  if (support == doc.end() || !support->is_array() || support->size() != static_cast<size_t>(kLanguageSlotCount)) {
    error = file + ": listSupport: expected " + std::to_string(kLanguageSlotCount) + " flags";
    return false;
  }
  for (size_t slot = 0; slot < support->size(); ++slot) {
    if (!(*support)[slot].is_boolean()) {
      error = file + ": listSupport[" + std::to_string(slot) + "]: not true or false";
      return false;
    }
    // Appending relies on `t` being fresh: the list starts empty and ends with exactly
    // kLanguageSlotCount flags.
    t.listSupport.push_back((*support)[slot].get<bool>());
  }
  return true;
}

bool ReadAll(const std::filesystem::path& dir, LoadedTables& t, std::string& error) {
  // These documents must stay alive and unchanged while the indexes below are used, since the
  // index entries point into them. ReadSlots copies each string into `t`, so the texts no longer
  // depend on them after the return.
  nlohmann::json all, task, fonts;
  if (!ReadJson(dir, kAllLanguagesFile, all, error) || !ReadJson(dir, kLanguageTaskFile, task, error) ||
      !ReadJson(dir, kLanguageFontsFile, fonts, error)) {
    return false;
  }

  TextIndex allIndex;
  if (!IndexTexts(all, kAllLanguagesFile, allIndex, error) || !ReadSlotHeader(all, t, error)) return false;
// Both macros pick up `index`, `file` and `texts` from the block in which the key list is
// expanded; each block below binds these names to its own table. The `return false` inside leaves
// ReadAll at the first bad key.
#define VT_READ_FLAT(name) \
  if (!ReadFlat(index, file, #name, texts.name, error)) return false;
#define VT_READ_ITEMS(name, count) \
  if (!ReadItems(index, file, #name, count, texts.name, error)) return false;
  {
    const TextIndex& index = allIndex;
    const char* file = kAllLanguagesFile;
    auto& texts = t.all;
    VT_ALL_LANGUAGES_TEXTS(VT_READ_FLAT, VT_READ_ITEMS)
  }
  TextIndex taskIndex;
  if (!IndexTexts(task, kLanguageTaskFile, taskIndex, error)) return false;
  {
    const TextIndex& index = taskIndex;
    const char* file = kLanguageTaskFile;
    auto& texts = t.task;
    VT_LANGUAGE_TASK_TEXTS(VT_READ_FLAT, VT_READ_ITEMS)
  }
#undef VT_READ_FLAT
#undef VT_READ_ITEMS

  if (!ParseLanguageFonts(fonts, t.fonts, error)) {
    error = std::string(kLanguageFontsFile) + ": " + error;
    return false;
  }
  return true;
}

}  // namespace

std::string AllLanguages::gameName = "Velvetrack";
// Before a load all slots count as supported, while listLanguage is still empty, so there are no
// names to offer yet.
std::vector<bool> AllLanguages::listSupport(kLanguageSlotCount, true);
std::vector<AssetRef<Sprite>> AllLanguages::listIconLang;
std::vector<AssetRef<Font>> AllLanguages::listFontLangA;
std::vector<AssetRef<Font>> AllLanguages::listFontLangB;
std::vector<std::string> AllLanguages::listLanguage;
std::vector<std::string> AllLanguages::listLangShort = BuiltInLangShort();

#define VT_DEFINE_FLAT(owner, name) std::vector<std::string> owner::name = BuiltInFlatText(#name);
#define VT_DEFINE_ITEMS(owner, name) std::vector<std::vector<std::string>> owner::name;
// The key lists pass just the key's name and count. This second layer adds the owning struct, so
// that both structs share the same two definitions above.
#define VT_DEFINE_ALL_FLAT(name) VT_DEFINE_FLAT(AllLanguages, name)
#define VT_DEFINE_ALL_ITEMS(name, count) VT_DEFINE_ITEMS(AllLanguages, name)
#define VT_DEFINE_TASK_FLAT(name) VT_DEFINE_FLAT(LanguageTask, name)
#define VT_DEFINE_TASK_ITEMS(name, count) VT_DEFINE_ITEMS(LanguageTask, name)
VT_ALL_LANGUAGES_TEXTS(VT_DEFINE_ALL_FLAT, VT_DEFINE_ALL_ITEMS)
VT_LANGUAGE_TASK_TEXTS(VT_DEFINE_TASK_FLAT, VT_DEFINE_TASK_ITEMS)
#undef VT_DEFINE_FLAT
#undef VT_DEFINE_ITEMS
#undef VT_DEFINE_ALL_FLAT
#undef VT_DEFINE_ALL_ITEMS
#undef VT_DEFINE_TASK_FLAT
#undef VT_DEFINE_TASK_ITEMS

std::span<const TextKey> AllLanguagesKeys() { return kAllLanguagesKeyList; }
std::span<const TextKey> LanguageTaskKeys() { return kLanguageTaskKeyList; }

// All that can fail happens in ReadAll, before the first live table is touched; that is what keeps
// the old tables whole on an error. A repeated load replaces the vectors, so a pointer taken from
// TextForSlot earlier must be fetched again.
bool LoadLanguageTables(const std::filesystem::path& tablesDir, std::string& error) {
  LoadedTables t;
  if (!ReadAll(tablesDir, t, error)) return false;

  AllLanguages::gameName = std::move(t.gameName);
  AllLanguages::listSupport = std::move(t.listSupport);
  AllLanguages::listLanguage = std::move(t.listLanguage);
  AllLanguages::listLangShort = std::move(t.listLangShort);
// The variadic tail lets one macro serve flat keys, which pass a name, and item keys, which pass a
// name and a count.
#define VT_TAKE_ALL(name, ...) AllLanguages::name = std::move(t.all.name);
#define VT_TAKE_TASK(name, ...) LanguageTask::name = std::move(t.task.name);
  VT_ALL_LANGUAGES_TEXTS(VT_TAKE_ALL, VT_TAKE_ALL)
  VT_LANGUAGE_TASK_TEXTS(VT_TAKE_TASK, VT_TAKE_TASK)
#undef VT_TAKE_ALL
#undef VT_TAKE_TASK
  LanguageFonts::slots = std::move(t.fonts);
  tablesLoaded = true;
  error.clear();
  return true;
}

bool LanguageTablesLoaded() { return tablesLoaded; }

// The sign is tested before the cast, since a negative slot would become a huge index. With 21
// texts, slot 20 gives the last one, and 21 or -1 gives null.
const std::string* TextForSlot(const std::vector<std::string>& texts, int slot) {
  return slot >= 0 && slot < static_cast<int>(texts.size()) ? &texts[static_cast<std::size_t>(slot)] : nullptr;
}

AssetRef<Font> FontForSlot(const std::vector<AssetRef<Font>>& family, int slot) {
  return slot >= 0 && slot < static_cast<int>(family.size()) ? family[static_cast<std::size_t>(slot)] : AssetRef<Font>();
}

}  // namespace vt
