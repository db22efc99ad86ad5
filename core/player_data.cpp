// The start-up load of the player data and every save operation of Modules.

#include "core/modules.h"
#include "core/save_load_data.h"
#include "core/saved_keys.h"
#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/base/strings.h"
#include "engine/device/device.h"
#include "engine/store/preferences.h"
#include "localization/language_tables.h"
#include "online/country_codes.h"
#include "progression/task_data.h"

#include <algorithm>

namespace vt {

namespace {
// The keys of the terrain resume point a new data version clears; the hero point stays.
constexpr const char* kResumeKeysOfAVersion[] = {"SaveIndexTypeTerrain", "SaveIndexRunTerrain", "SavePointRunTerrain",
                                                  "SaveCodeRunTerrain"};

// The settings SaveSettingValue writes, in order.
constexpr const char* kSettingKeys[] = {"SaveSetLanguage",   "SaveSetVolumeBG", "SaveSetVolumeAT",
                                        "SaveReducedEffect", "SaveSkyEffect",   "SaveSensitivity",
                                        "SaveCountryEnemy",  "SaveCurvedWorld"};

// Does its work only while autoCheckLang is 1. The device language is turned into a country code,
// and the position of that code in listLangShort becomes the language slot. Success sets
// autoCheckLang to 0, so the choice is made once and not repeated.
void ChooseLanguageFromDevice(ModulesClass& m) {
  if (m.autoCheckLang != 1) return;
  const auto& codes = AllLanguages::listLangShort;
  const auto it = std::find(codes.begin(), codes.end(), ToCountryCode(device::SystemLanguage()));
  // The same slot also indexes listSupport, so the test below checks for no match first and then
  // for a listSupport shorter than the code list, before it reads the entry.
  const int slot = static_cast<int>(it - codes.begin());
  // A device language the game does not offer is tried again at the next start.
  if (it == codes.end() || slot >= static_cast<int>(AllLanguages::listSupport.size()) || !AllLanguages::listSupport[slot])
    return;
  m.indexLanguage = slot;
  m.autoCheckLang = 0;
  // The flag has its own key outside kSettingKeys and needs its own save. SaveSettingValue then
  // writes all eight setting keys, not the language alone.
  m.SaveCheckLanguage();
  m.SaveSettingValue();
}

// Any difference between the stored number and versionCode counts, a lower one included. With 3
// stored and versionCode 4, the 4 is written and the four keys are deleted; the next start finds 4
// and returns at once. Only stored keys go: m is const, so fields already loaded stay as they are.
void ClearResumePointOfAnOldVersion(const SavedKey& row, const ModulesClass& m) {
  Preferences& s = SaveLoadData::Store();
  if (s.GetInt(row.key, ParseStoredInt(row.fallback)) == m.versionCode) return;
  s.SetInt(row.key, m.versionCode);
  s.Save();
  for (const char* key : kResumeKeysOfAVersion) SaveLoadData::DeleteVar(key);
}

// The record is day, month, year, and ParseRecord has to give at least these three numbers. The
// test is for equality, so a clock set back starts a new day just as midnight does.
void CheckNewDay(const SavedKey& row, ModulesClass& m) {
  const std::vector<int> day = ParseRecord(row, ReadText(row, m));
  const device::LocalDateTime now = device::Now();
  if (day[0] == now.day && day[1] == now.month && day[2] == now.year) {
    m.newMissions = m.newChallenge = false;
    return;
  }
  m.newMissions = m.newChallenge = true;
  // The parts are written in the order in which the comparison above reads them; both places must
  // change together.
  SaveLoadData::SaveData(row.key,
                         std::to_string(now.day) + ";" + std::to_string(now.month) + ";" + std::to_string(now.year), true);
  // The invite cap is refilled on the branch that has just stored today's date, so a second start
  // on the same day leaves it alone.
  m.coinMaxInvite = TuningValues::inviteCapOfADay;
  m.SaveCheckInviteFB();
}
}  // namespace

// Walks the table from top to bottom, and the order of the rows matters: a step works with the
// fields and stored keys as the earlier rows left them. The default name, for example, depends on
// indexLanguage, which the device language step may have just changed.
void ModulesClass::LoadDataSave() {
  for (const SavedKey& row : SavedKeys()) {
    switch (row.step) {
      case LoadStep::read:
        LoadRow(row, *this);
        break;
      // The row is passed over at start-up, so its field keeps the value it already has.
      case LoadStep::notRead:
        break;
      case LoadStep::deviceKey:
        SaveLoadData::UseDeviceKey();
        break;
      case LoadStep::deviceLanguage:
        ChooseLanguageFromDevice(*this);
        break;
      case LoadStep::defaultName:
        // The text "Null" stands for a player without a name. An indexLanguage outside topNoName
        // leaves it as it is. The new name is set in memory only; this step does not save it.
        if (fbName == "Null" && indexLanguage >= 0 && indexLanguage < static_cast<int>(AllLanguages::topNoName.size()))
          fbName = AllLanguages::topNoName[indexLanguage];
        break;
      case LoadStep::dataVersion:
        ClearResumePointOfAnOldVersion(row, *this);
        break;
      case LoadStep::newDay:
        CheckNewDay(row, *this);
        break;
      case LoadStep::taskBook:
        TaskData::LoadTaskRow(row, ReadText(row, *this));
        break;
    }
  }
}

// The one-line saves from here on differ only in the key they pass to SaveKeyNamed.
void ModulesClass::SaveScore() { SaveKeyNamed("SaveScore", *this); }
void ModulesClass::SaveCoin() { SaveKeyNamed("SaveCoin", *this); }
void ModulesClass::SaveKey() { SaveKeyNamed("SaveKey", *this); }
void ModulesClass::SaveSkis() { SaveKeyNamed("SaveSkis", *this); }
void ModulesClass::SaveHeadStart() { SaveKeyNamed("SaveHeadStart", *this); }
void ModulesClass::SaveScoreBooster() { SaveKeyNamed("SaveScoreBooster", *this); }
void ModulesClass::SaveSpinWheel() { SaveKeyNamed("SaveSpinWheel", *this); }
void ModulesClass::SaveBuyDoubleCoin() { SaveKeyNamed("SaveBuyDoubleCoin", *this); }
void ModulesClass::SaveBuyStarterPack() { SaveKeyNamed("SaveBuyStarterPack", *this); }
void ModulesClass::SaveBodyHero() { SaveKeyNamed("SaveBodyHero", *this); }
void ModulesClass::SaveSkisHero() { SaveKeyNamed("SaveSkisHero", *this); }
void ModulesClass::SaveJetpackHero() { SaveKeyNamed("SaveJetpackHero", *this); }
void ModulesClass::SaveBoatHero() { SaveKeyNamed("SaveBoatHero", *this); }
void ModulesClass::SaveLevelRocket() { SaveKeyNamed("SaveLevelRocket", *this); }
void ModulesClass::SaveLevelPower() { SaveKeyNamed("SaveLevelPower", *this); }
void ModulesClass::SaveLevelMagnet() { SaveKeyNamed("SaveLevelMagnet", *this); }
void ModulesClass::SaveLevelXPoint() { SaveKeyNamed("SaveLevelXPoint", *this); }
void ModulesClass::SaveLevelCable() { SaveKeyNamed("SaveLevelCable", *this); }
void ModulesClass::SaveLevelJetBall() { SaveKeyNamed("SaveLevelJetBall", *this); }
void ModulesClass::SaveLevelSkis() { SaveKeyNamed("SaveLevelSkis", *this); }
void ModulesClass::SaveLevelDouble() { SaveKeyNamed("SaveLevelDouble", *this); }
// Method and key names part ways here: SaveListHeroUnlock writes "SaveHeroUnlock", without "List".
// Take the key from the string, not from the method.
void ModulesClass::SaveListHeroUnlock() { SaveKeyNamed("SaveHeroUnlock", *this); }
void ModulesClass::SaveListSkisUnlock() { SaveKeyNamed("SaveSkisUnlock", *this); }
void ModulesClass::SaveListJetpackUnlock() { SaveKeyNamed("SaveJetpackUnlock", *this); }
void ModulesClass::SaveListBoatUnlock() { SaveKeyNamed("SaveBoatUnlock", *this); }
void ModulesClass::SaveListHeroTrial() { SaveKeyNamed("SaveHeroTrial", *this); }
void ModulesClass::SaveListSkisTrial() { SaveKeyNamed("SaveSkisTrial", *this); }
void ModulesClass::SaveListJetpackTrial() { SaveKeyNamed("SaveJetpackTrial", *this); }
void ModulesClass::SaveListBoatTrial() { SaveKeyNamed("SaveBoatTrial", *this); }
void ModulesClass::SaveListIDLike() { SaveKeyNamed("SaveIDLike", *this); }
void ModulesClass::SaveGameGuide() { SaveKeyNamed("SaveGameGuide", *this); }
void ModulesClass::SaveDataMissions() { SaveKeyNamed("SaveDataMissions", *this); }
void ModulesClass::SaveDataChallenge() { SaveKeyNamed("SaveDataChallenge", *this); }
void ModulesClass::SaveDataMissionsOld() { SaveKeyNamed("SaveDataMissionsOld", *this); }
void ModulesClass::SaveDataChallengeOld() { SaveKeyNamed("SaveDataChallengeOld", *this); }
void ModulesClass::SaveRateGame() { SaveKeyNamed("SaveRateGame", *this); }
void ModulesClass::SaveCheckLanguage() { SaveKeyNamed("SaveCheckLanguage", *this); }
void ModulesClass::SaveCheckInviteFB() { SaveKeyNamed("SaveCheckInviteFB", *this); }
// These five saves describe one resume point, and UpdateIndexRunTerrain calls them together. A
// change of data version deletes four of the keys and keeps the one of SavePointHeroTerrain.
void ModulesClass::SaveIndexTypeTerrain() { SaveKeyNamed("SaveIndexTypeTerrain", *this); }
void ModulesClass::SaveIndexRunTerrain() { SaveKeyNamed("SaveIndexRunTerrain", *this); }
void ModulesClass::SavePointRunTerrain() { SaveKeyNamed("SavePointRunTerrain", *this); }
void ModulesClass::SavePointHeroTerrain() { SaveKeyNamed("SavePointHeroTerrain", *this); }
void ModulesClass::SaveCodeRunTerrain() { SaveKeyNamed("SaveCodeRunTerrain", *this); }
void ModulesClass::SaveBonusFacebook() { SaveKeyNamed("SaveBonusFacebook", *this); }
void ModulesClass::SaveBonusWinFirst() { SaveKeyNamed("SaveBonusWinFirst", *this); }

void ModulesClass::SaveSettingValue() {
  for (const char* key : kSettingKeys) SaveKeyNamed(key, *this);
}

// Stores the current time as six numbers, each under firstSave plus a suffix from kTimeStampParts.
// The array below must keep the order of those suffixes, and LoadOldDateTime relies on the same
// order.
void ModulesClass::SaveNewDateTime(const std::string& firstSave) {
  const device::LocalDateTime now = device::Now();
  const int parts[] = {now.year, now.month, now.day, now.hour, now.minute, now.second};
  Preferences& s = SaveLoadData::Store();
  for (std::size_t i = 0; i < std::size(kTimeStampParts); ++i) s.SetInt(firstSave + kTimeStampParts[i], parts[i]);
  s.Save();
}

// Reads back what SaveNewDateTime wrote under the same prefix. A prefix that was never saved gives
// the current time.
ModulesClass::DateTime ModulesClass::LoadOldDateTime(const std::string& firstSave) {
  const device::LocalDateTime now = device::Now();
  int parts[] = {now.year, now.month, now.day, now.hour, now.minute, now.second};
  const Preferences& s = SaveLoadData::Store();
  // Each part still holds the current clock's value when it is passed as the default, so a missing
  // key is filled from now. A stored day 31 with a missing month, read in April, becomes 31 April
  // and is refused below.
  for (std::size_t i = 0; i < std::size(kTimeStampParts); ++i) parts[i] = s.GetInt(firstSave + kTimeStampParts[i], parts[i]);
  // Parts from different moments (or edited ones) can name a date that does not exist.
  if (!device::IsValidDateTime(parts[0], parts[1], parts[2], parts[3], parts[4], parts[5])) {
    Log("PlayerData: the time stamp " + firstSave + " names no valid date, using the current time");
    return {now.year, now.month, now.day, now.hour, now.minute, now.second};
  }
  return {parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]};
}

}  // namespace vt
