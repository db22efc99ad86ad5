/*
 * Describes the saved player data as one table and converts between its fields in ModulesData and
 * their stored form. Saving goes from SaveRow through StoredText to SaveLoadData; loading goes
 * from LoadRow through ReadText, which supplies the fallback, to ApplyStoredText. Rows with plain
 * integer storage skip the text form and use the preferences store directly. StoredText and
 * ApplyStoredText mirror each other format by format, so a change to one needs the matching change
 * in the other. A row whose field type does not fit its format is logged.
 */
#include "core/saved_keys.h"

#include "core/save_load_data.h"
#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/base/strings.h"
#include "engine/store/preferences.h"
#include "localization/language_tables.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace vt {

namespace {

// Worked out when the row is read, so allowHoverbike has to be set before then to count.
std::string HeadStartFallback(const SavedKey&, const ModulesData& m) { return m.allowHoverbike ? "3" : "0"; }

// The best score's fallback is the score already held, written as it would be saved.
std::string CurrentValue(const SavedKey& row, const ModulesData& m) { return StoredText(row, m); }

// Takes the name and the member pointer from one token, so the two cannot drift apart. Designated
// initialisers must follow the declaration order of SavedKey, which is why format, storage,
// fallback and step come after it in a row.
#define VT_FIELD(name) .field = #name, .member = &ModulesData::name

using F = SavedFormat;
using L = LoadStep;
constexpr SavedStorage kPlain = SavedStorage::plainInteger;

// The order of the rows carries meaning. The deviceKey step stands first because the guarded reads
// after it are deciphered with the key it sets. A row that names no step is a plain read, one that
// names no storage is guarded, and one that names no format is an integer. Changing a key or a
// format makes values already stored under it unreadable or differently read.
const SavedKey kSavedKeys[] = {
    {.step = L::deviceKey},

    {.key = "SaveScore", VT_FIELD(totalScore), .format = F::roundedInteger, .fallbackOf = CurrentValue},
    {.key = "SaveCoin", VT_FIELD(totalCoin), .fallback = "0"},
    {.key = "SaveKey", VT_FIELD(totalKey), .fallback = "0"},
    {.key = "SaveSkis", VT_FIELD(totalSkis), .fallback = "5"},
    {.key = "SaveHeadStart", VT_FIELD(totalHeadStart), .fallbackOf = HeadStartFallback},
    {.key = "SaveScoreBooster", VT_FIELD(totalScoreBooster), .fallback = "0"},
    {.key = "SaveSpinWheel", VT_FIELD(totalWheelSpin), .fallback = "0"},
    {.key = "SaveBuyDoubleCoin", VT_FIELD(buyDoubleCoins), .fallback = "1"},
    {.key = "SaveBuyStarterPack", VT_FIELD(buyStarterPack), .fallback = "1"},

    {.key = "SaveBodyHero", VT_FIELD(codeHeroUse), .format = F::text, .fallback = "001"},
    {.key = "SaveSkisHero", VT_FIELD(codeSkisUse), .format = F::text, .fallback = "003"},
    {.key = "SaveJetpackHero", VT_FIELD(codeJetpackUse), .format = F::text, .fallback = "001"},
    {.key = "SaveBoatHero", VT_FIELD(codeBoatUse), .format = F::text, .fallback = "001"},

    {.key = "SaveLevelRocket", VT_FIELD(levelUpgradeRocket), .fallback = "0"},
    {.key = "SaveLevelPower", VT_FIELD(levelUpgradePower), .fallback = "0"},
    {.key = "SaveLevelMagnet", VT_FIELD(levelUpgradeMagnet), .fallback = "0"},
    {.key = "SaveLevelXPoint", VT_FIELD(levelUpgradeXPoint), .fallback = "0"},
    {.key = "SaveLevelCable", VT_FIELD(levelUpgradeCable), .fallback = "0"},
    {.key = "SaveLevelJetBall", VT_FIELD(levelUpgradeJetBall), .fallback = "0"},
    {.key = "SaveLevelSkis", VT_FIELD(levelUpgradeSkis), .fallback = "0"},
    {.key = "SaveLevelDouble", VT_FIELD(levelUpgradeDouble), .fallback = "0"},

    {.key = "SaveHeroUnlock", VT_FIELD(listHeroUnlock), .format = F::list, .fallback = "001"},
    {.key = "SaveSkisUnlock", VT_FIELD(listSkisUnlock), .format = F::list, .fallback = "003;018"},
    {.key = "SaveJetpackUnlock", VT_FIELD(listJetpackUnlock), .format = F::list, .fallback = "001"},
    {.key = "SaveBoatUnlock", VT_FIELD(listBoatUnlock), .format = F::list, .fallback = "001"},
    {.key = "SaveHeroTrial", VT_FIELD(listHeroTrial), .format = F::list, .fallback = "xxx;002;003;004;007"},
    {.key = "SaveSkisTrial", VT_FIELD(listSkisTrial), .format = F::list, .fallback = "xxx;007;008;011;015"},
    {.key = "SaveJetpackTrial", VT_FIELD(listJetpackTrial), .format = F::list, .fallback = "xxx;008"},
    {.key = "SaveBoatTrial", VT_FIELD(listBoatTrial), .format = F::list, .fallback = "xxx"},
    {.key = "SaveIDLike", VT_FIELD(listIDLike), .format = F::list, .fallback = ""},

    {.key = "SaveBonusFacebook", VT_FIELD(bonusFacebook), .format = F::text, .fallback = "No"},
    {.key = "SaveCheckLanguage", VT_FIELD(autoCheckLang), .fallback = "1"},
    {.key = "SaveSetLanguage", VT_FIELD(indexLanguage), .format = F::languageCode, .fallback = "EN"},
    {.key = "SaveSetVolumeBG", VT_FIELD(volumeBackground), .fallback = "1"},
    {.key = "SaveSetVolumeAT", VT_FIELD(volumeAction), .fallback = "1"},
    {.key = "SaveReducedEffect", VT_FIELD(reducedEffect), .fallback = "1"},
    {.key = "SaveSkyEffect", VT_FIELD(skyEffect), .step = L::notRead},
    {.key = "SaveSensitivity", VT_FIELD(valueSensitivity), .fallback = "92"},
    {.key = "SaveCountryEnemy", VT_FIELD(countryEnemy), .fallback = "1"},
    {.key = "SaveCurvedWorld", VT_FIELD(curvedWorld), .fallback = "1"},
    {.key = "SaveRateGame", VT_FIELD(clickRate), .fallback = "0"},
    {.key = "SaveCheckInviteFB", VT_FIELD(coinMaxInvite), .fallback = "5000"},

    // After the stored settings, so that a choice made here saves them rather than defaults.
    {.step = L::deviceLanguage},
    {.step = L::defaultName},
    {.key = "SaveVersionCode", .storage = kPlain, .fallback = "0", .step = L::dataVersion},

    {.key = "SaveIndexTypeTerrain", VT_FIELD(indexTypeTerrain), .fallback = "0"},
    {.key = "SaveIndexRunTerrain", VT_FIELD(indexRunTerrain), .fallback = "0"},
    {.key = "SavePointRunTerrain", VT_FIELD(pointRunTerrain), .format = F::point, .fallback = "0"},
    {.key = "SavePointHeroTerrain", VT_FIELD(pointHeroTerrain), .format = F::point, .fallback = "0"},
    {.key = "SaveCodeRunTerrain", VT_FIELD(listCodeTerrain), .format = F::text, .fallback = ""},

    {.key = "SaveGameGuide", VT_FIELD(gameGuide), .format = F::text, .fallback = "YES"},
    // day;month;year of the last start.
    {.key = "SaveOldDay", .format = F::record, .fallback = "1;1;2000", .step = L::newDay},

    {.key = "SaveDataMissions", VT_FIELD(dataMissionsUse), .format = F::text, .fallback = ""},
    {.key = "SaveDataChallenge", VT_FIELD(dataChallengeUse), .format = F::text, .fallback = ""},
    {.key = "SaveDataMissionsOld", VT_FIELD(dataMissionsOld), .format = F::text, .fallback = ""},
    {.key = "SaveDataChallengeOld", VT_FIELD(dataChallengeOld), .format = F::text, .fallback = ""},

    {.key = "SaveBonusWinFirst",
     .field = "bonusFirst;bonusWin;totalWin",
     .member = IntRecord{{&ModulesData::bonusFirst, &ModulesData::bonusWin, &ModulesData::totalWin}},
     .format = F::record,
     .fallback = "0;0;0"},

    // The task book's own keys, read by the task book (progression/task_data.h).
    {.key = "SaveTaskPage", .field = "pageTask", .member = {}, .fallback = "0", .step = L::taskBook},
    {.key = "SaveTaskList", .field = "listTask", .member = {}, .format = F::list, .fallback = "0;0;0;0;0;0;0;0;0;0", .step = L::taskBook},
    // The counters (countVar, by the task number in the key) of the tasks whose progress
    // outlives the program.
    {.key = "SaveTask95", .field = "countVar", .member = {}, .format = F::text, .fallback = "0", .step = L::taskBook},
    {.key = "SaveTask114", .field = "countVar", .member = {}, .format = F::text, .fallback = "0", .step = L::taskBook},
    {.key = "ShowDownBoat", VT_FIELD(showDownBoat), .storage = kPlain, .fallback = "0"},

    // The weekly reward: the place waiting to be announced and paid, and the week and paid
    // flags this game last claimed against, so that a claim is never paid twice.
    {.key = "SaveTypeWeekReward", VT_FIELD(typeWeekReward), .fallback = "0"},
    {.key = "SaveLastWeek", VT_FIELD(lastWeek), .format = F::text, .fallback = "-1"},
    {.key = "SaveStatusGetReward", VT_FIELD(statusGetReward), .format = F::text, .fallback = "0,0,0"},
};

#undef VT_FIELD

// Gives the address of the row's field when the row holds a member pointer of exactly type T,
// otherwise nullptr. In `m.**member` the first star opens the pointer from get_if and the second
// applies the member pointer to m.
template <typename T>
T* FieldOf(const SavedKey& row, ModulesData& m) {
  auto* member = std::get_if<T ModulesData::*>(&row.member);
  return member ? &(m.**member) : nullptr;
}

// The same lookup for callers that only read the player data.
template <typename T>
const T* FieldOf(const SavedKey& row, const ModulesData& m) {
  auto* member = std::get_if<T ModulesData::*>(&row.member);
  return member ? &(m.**member) : nullptr;
}

// Only logs; what is returned or left unchanged after a mismatch is up to the caller.
void ReportMismatch(const SavedKey& row) {
  Log(std::string("SavedKeys: the field of \"") + row.key + "\" does not fit its format, left as it is");
}

// Exact, case-sensitive match; -1 when the code is not in the list.
int LanguageIndex(const std::string& code) {
  const auto& codes = AllLanguages::listLangShort;
  const auto it = std::find(codes.begin(), codes.end(), code);
  return it == codes.end() ? -1 : static_cast<int>(it - codes.begin());
}

// The range test comes before the indexing, so -1 and slots beyond the end of listSupport count as
// unsupported.
bool SupportedLanguage(int slot) {
  return slot >= 0 && slot < static_cast<int>(AllLanguages::listSupport.size()) && AllLanguages::listSupport[slot];
}

}  // namespace

// The span views a static array, so it and pointers to its rows stay valid while the program runs.
std::span<const SavedKey> SavedKeys() { return kSavedKeys; }

const SavedKey* FindSavedKey(std::string_view key) {
  // Step rows such as deviceKey have "" as their key, so without this test an empty key would find
  // the first of them.
  if (key.empty()) return nullptr;
  for (const SavedKey& row : kSavedKeys)
    if (key == row.key) return &row;
  return nullptr;
}

// A key in the table is decided by its row alone; the lists of other keys are tried only after
// that. "GetKeyYear" splits into the prefix "GetKey" and the part "Year" and is accepted, while
// "GetKeyWeek" matches no part and is not.
bool IsPlainIntegerKey(std::string_view key) {
  if (const SavedKey* row = FindSavedKey(key)) return row->storage == SavedStorage::plainInteger;
  for (const char* other : kOtherPlainIntegerKeys)
    if (key == other) return true;
  for (std::string_view prefix : kTimeStampPrefixes) {
    if (!key.starts_with(prefix)) continue;
    for (const char* part : kTimeStampParts)
      if (key.substr(prefix.size()) == part) return true;
  }
  return false;
}

bool IsPlainTextKey(std::string_view key) {
  for (const char* text : kPlainTextKeys)
    if (key == text) return true;
  return false;
}

int ParseStoredInt(const std::string& text) {
  if (text.empty() || text[0] != '-') return ModulesClass::IntParseFast(text);
  std::string digits = text;
  // Every "-" goes, not just the first, so "-1-2" is read as -12.
  digits.erase(std::remove(digits.begin(), digits.end(), '-'), digits.end());
  // Negated in unsigned arithmetic: "-2147483648" is the smallest int, not an overflow.
  const auto magnitude = static_cast<std::uint32_t>(ModulesClass::IntParseFast(digits));
  // A magnitude of 5 becomes 4294967291, which the cast turns into -5.
  return static_cast<int>(0u - magnitude);
}

// Each format expects one field type. When the row holds another, the case breaks out of the
// switch to the report and the result is "", which a later guarded read replaces with the
// fallback.
std::string StoredText(const SavedKey& row, const ModulesData& m) {
  switch (row.format) {
    case SavedFormat::integer:
      if (const int* v = FieldOf<int>(row, m)) return std::to_string(*v);
      break;
    case SavedFormat::roundedInteger:
      if (const float* v = FieldOf<float>(row, m)) return std::to_string(RoundToInt(static_cast<double>(*v)));
      break;
    case SavedFormat::point:
      // Keeps three decimals: 12.3456 becomes 12345.6 and is stored as "12346", which loads as
      // 12.346. The product is formed in double so that the float loses nothing before rounding.
      if (const float* v = FieldOf<float>(row, m)) return std::to_string(RoundToInt(static_cast<double>(*v) * 1000.0));
      break;
    case SavedFormat::text:
      if (const std::string* v = FieldOf<std::string>(row, m)) return *v;
      break;
    case SavedFormat::list:
      if (const auto* v = FieldOf<std::vector<std::string>>(row, m)) return Join(*v, ";");
      break;
    case SavedFormat::record:
      if (const auto* record = std::get_if<IntRecord>(&row.member)) {
        std::string out;
        // The separator is added only once something has been written, so 1, 0 and 4 give "1;0;4"
        // with no leading ";".
        for (int ModulesData::*part : record->parts) out += (out.empty() ? "" : ";") + std::to_string(m.*part);
        return out;
      }
      break;
    case SavedFormat::languageCode:
      if (const int* v = FieldOf<int>(row, m)) {
        const auto& codes = AllLanguages::listLangShort;
        // A slot outside the code list, such as -1 for one not chosen yet, is written as the row's
        // fallback code instead of indexing out of range.
        return *v >= 0 && *v < static_cast<int>(codes.size()) ? codes[*v] : std::string(row.fallback);
      }
      break;
  }
  ReportMismatch(row);
  return "";
}

// The fallback sets how many integers come back. With the fallback "1;1;2000", the text "5;3"
// gives 5, 3, 2000, and a fourth part in the text would be ignored.
std::vector<int> ParseRecord(const SavedKey& row, const std::string& text) {
  const std::vector<std::string> defaults = Split(row.fallback, ';');
  const std::vector<std::string> parts = Split(text, ';');
  std::vector<int> out;
  for (std::size_t i = 0; i < defaults.size(); ++i)
    out.push_back(ModulesClass::IntParseFast(i < parts.size() ? parts[i] : defaults[i]));
  return out;
}

// The inverse of StoredText. `return void(...)` assigns and leaves in one statement, so the report
// at the end is reached only when the field type does not fit, and the field then keeps its value.
void ApplyStoredText(const SavedKey& row, ModulesData& m, const std::string& text) {
  switch (row.format) {
    case SavedFormat::integer:
      if (int* v = FieldOf<int>(row, m)) return void(*v = ParseStoredInt(text));
      break;
    case SavedFormat::roundedInteger:
      if (float* v = FieldOf<float>(row, m)) return void(*v = static_cast<float>(ParseStoredInt(text)));
      break;
    case SavedFormat::point:
      // Back from thousandths: "12346" becomes 12.346.
      if (float* v = FieldOf<float>(row, m)) return void(*v = static_cast<float>(ParseStoredInt(text)) / 1000.0f);
      break;
    case SavedFormat::text:
      if (std::string* v = FieldOf<std::string>(row, m)) return void(*v = text);
      break;
    case SavedFormat::list:
      if (auto* v = FieldOf<std::vector<std::string>>(row, m)) {
        *v = text.empty() ? std::vector<std::string>{} : Split(text, ';');
        return;
      }
      break;
    case SavedFormat::record:
      if (const auto* record = std::get_if<IntRecord>(&row.member)) {
        const std::vector<int> values = ParseRecord(row, text);
        // Bounded by both sizes, so a fallback with fewer than three parts leaves the remaining
        // fields as they were.
        for (std::size_t i = 0; i < std::size(record->parts) && i < values.size(); ++i) m.*(record->parts[i]) = values[i];
        return;
      }
      break;
    case SavedFormat::languageCode:
      // An unknown code reads as the first slot; a slot the game does not offer keeps the current one.
      if (int* v = FieldOf<int>(row, m)) {
        const int slot = std::max(LanguageIndex(text), 0);
        if (SupportedLanguage(slot)) *v = slot;
        // Covers a field that was still negative when the stored code named an unsupported slot:
        // it ends at 0 rather than at an invalid index.
        if (*v < 0) *v = 0;
        return;
      }
      break;
  }
  ReportMismatch(row);
}

// A row with fallbackOf ignores its fallback text. The function sees the player data as it stands
// at the call, which is how SaveScore falls back to the score already held.
std::string FallbackText(const SavedKey& row, const ModulesData& m) {
  return row.fallbackOf ? row.fallbackOf(row, m) : std::string(row.fallback);
}

// LoadData returns "" for a missing value, for one whose copy does not match and for one saved
// empty, so all three take the fallback. A list saved with no elements therefore comes back as its
// fallback list, which is empty only where the fallback is "".
std::string ReadText(const SavedKey& row, const ModulesData& m) {
  const std::string v = SaveLoadData::LoadData(row.key, true);
  return v.empty() ? FallbackText(row, m) : v;
}

void SaveRow(const SavedKey& row, const ModulesData& m) {
  if (row.storage == SavedStorage::guarded) {
    SaveLoadData::SaveData(row.key, StoredText(row, m), true);
    return;
  }
  // Plain integer storage needs an int field. The row of SaveVersionCode has none, so it is
  // reported here and nothing is written; its value has to be stored by other means.
  const int* v = FieldOf<int>(row, m);
  if (!v) return ReportMismatch(row);
  Preferences& s = SaveLoadData::Store();
  s.SetInt(row.key, *v);
  s.Save();
}

// An empty name counts as unknown, so a step row without a key cannot be saved through here.
void SaveKeyNamed(std::string_view key, const ModulesData& m) {
  if (const SavedKey* row = FindSavedKey(key)) return SaveRow(*row, m);
  Log("SavedKeys: no saved key is called \"" + std::string(key) + "\", nothing written");
}

// Does not look at row.step, so the caller has to pick the rows that are plain reads. For a plain
// integer the fallback text is parsed first and handed to GetInt as its default, so "0" for
// ShowDownBoat becomes 0.
void LoadRow(const SavedKey& row, ModulesData& m) {
  if (row.storage == SavedStorage::guarded) return ApplyStoredText(row, m, ReadText(row, m));
  int* v = FieldOf<int>(row, m);
  if (!v) return ReportMismatch(row);
  *v = SaveLoadData::Store().GetInt(row.key, ParseStoredInt(FallbackText(row, m)));
}

}  // namespace vt
