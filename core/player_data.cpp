// The start-up load of the player data and every save operation of Modules.

#include "core/modules.h"
#include "core/player_data.h"
#include "core/save_load_data.h"
#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/base/strings.h"
#include "engine/device/device.h"
#include "engine/store/preferences.h"
#include "localization/language_tables.h"
#include "online/country_codes.h"

#include <algorithm>

namespace vt {

namespace {
TaskLoader g_taskLoader = nullptr;

Preferences& Store() { return SaveLoadData::store ? *SaveLoadData::store : Preferences::Instance(); }

std::string Read(const char* key, const std::string& fallback) {
  const std::string v = SaveLoadData::LoadData(key, true);
  return v.empty() ? fallback : v;
}

// Stored integers carry an optional leading "-"; the digits go through IntParseFast.
int ReadInt(const char* key, const std::string& fallback) {
  std::string text = Read(key, fallback);
  const bool negative = StartsWith(text, "-");
  if (negative) text.erase(std::remove(text.begin(), text.end(), '-'), text.end());
  const int v = ModulesClass::IntParseFast(text);
  return negative ? -v : v;
}

// Points are thousandths with an optional leading "-".
float ReadPoint(const char* key) {
  std::string text = Read(key, "0");
  const bool negative = StartsWith(text, "-");
  if (negative) text.erase(std::remove(text.begin(), text.end(), '-'), text.end());
  const float v = static_cast<float>(ModulesClass::IntParseFast(text)) / 1000.0f;
  return negative ? -v : v;
}

std::vector<std::string> ReadList(const char* key, const std::string& fallback) { return Split(Read(key, fallback), ';'); }

// Splits a ";" record, reading parts it lacks as the matching parts of `defaults`.
std::vector<int> ReadRecord(const char* key, const std::vector<std::string>& defaults) {
  const std::vector<std::string> parts = Split(Read(key, Join(defaults, ";")), ';');
  std::vector<int> out;
  for (std::size_t i = 0; i < defaults.size(); ++i)
    out.push_back(ModulesClass::IntParseFast(i < parts.size() ? parts[i] : defaults[i]));
  return out;
}

void Save(const char* key, const std::string& value) { SaveLoadData::SaveData(key, value, true); }
void SaveInt(const char* key, int value) { Save(key, std::to_string(value)); }
void SavePoint(const char* key, float value) { SaveInt(key, RoundToInt(static_cast<double>(value) * 1000.0)); }
void SaveList(const char* key, const std::vector<std::string>& list) { Save(key, Join(list, ";")); }

int LanguageIndex(const std::string& code) {
  const auto& codes = AllLanguages::listLangShort;
  const auto it = std::find(codes.begin(), codes.end(), code);
  return it == codes.end() ? -1 : static_cast<int>(it - codes.begin());
}

bool Supported(int slot) {
  return slot >= 0 && slot < static_cast<int>(AllLanguages::listSupport.size()) && AllLanguages::listSupport[slot];
}
}  // namespace

void SetTaskLoader(TaskLoader loader) { g_taskLoader = loader; }

void ModulesClass::LoadDataSave() {
  SaveLoadData::khoaBiMat = SaveLoadData::KeyFromDevice(device::UniqueIdentifier(), SaveLoadData::khoaBiMat);

  totalScore = static_cast<float>(ReadInt("SaveScore", std::to_string(RoundToInt(totalScore))));
  totalCoin = ReadInt("SaveCoin", "0");
  totalKey = ReadInt("SaveKey", "0");
  totalSkis = ReadInt("SaveSkis", "5");
  totalHeadStart = ReadInt("SaveHeadStart", allowHoverbike ? "3" : "0");
  totalScoreBooster = ReadInt("SaveScoreBooster", "0");
  totalWheelSpin = ReadInt("SaveSpinWheel", "0");
  buyDoubleCoins = ReadInt("SaveBuyDoubleCoin", "1");
  buyStarterPack = ReadInt("SaveBuyStarterPack", "1");

  codeHeroUse = Read("SaveBodyHero", "001");
  codeSkisUse = Read("SaveSkisHero", "003");
  codeJetpackUse = Read("SaveJetpackHero", "001");
  codeBoatUse = Read("SaveBoatHero", "001");

  levelUpgradeRocket = ReadInt("SaveLevelRocket", "0");
  levelUpgradePower = ReadInt("SaveLevelPower", "0");
  levelUpgradeMagnet = ReadInt("SaveLevelMagnet", "0");
  levelUpgradeXPoint = ReadInt("SaveLevelXPoint", "0");
  levelUpgradeCable = ReadInt("SaveLevelCable", "0");
  levelUpgradeJetBall = ReadInt("SaveLevelJetBall", "0");
  levelUpgradeSkis = ReadInt("SaveLevelSkis", "0");
  levelUpgradeDouble = ReadInt("SaveLevelDouble", "0");

  listHeroUnlock = ReadList("SaveHeroUnlock", "001");
  listSkisUnlock = ReadList("SaveSkisUnlock", "003;018");
  listJetpackUnlock = ReadList("SaveJetpackUnlock", "001");
  listBoatUnlock = ReadList("SaveBoatUnlock", "001");
  listHeroTrial = ReadList("SaveHeroTrial", "xxx;002;003;004;007");
  listSkisTrial = ReadList("SaveSkisTrial", "xxx;007;008;011;015");
  listJetpackTrial = ReadList("SaveJetpackTrial", "xxx;008");
  listBoatTrial = ReadList("SaveBoatTrial", "xxx");

  listIDLike.clear();
  if (const std::string likes = SaveLoadData::LoadData("SaveIDLike", true); !likes.empty()) {
    for (std::string& id : Split(likes, ';')) listIDLike.push_back(std::move(id));
  }
  bonusFacebook = Read("SaveBonusFacebook", "No");
  autoCheckLang = ReadInt("SaveCheckLanguage", "1");

  {
    int i = LanguageIndex(Read("SaveSetLanguage", "EN"));
    if (i < 0) i = 0;
    if (Supported(i)) indexLanguage = i;
    if (indexLanguage < 0) indexLanguage = 0;
  }

  volumeBackground = ReadInt("SaveSetVolumeBG", "1");
  volumeAction = ReadInt("SaveSetVolumeAT", "1");
  reducedEffect = ReadInt("SaveReducedEffect", "1");
  valueSensitivity = ReadInt("SaveSensitivity", "92");
  countryEnemy = ReadInt("SaveCountryEnemy", "1");
  curvedWorld = ReadInt("SaveCurvedWorld", "1");
  clickRate = ReadInt("SaveRateGame", "0");
  coinMaxInvite = ReadInt("SaveCheckInviteFB", "5000");

  if (autoCheckLang == 1) {
    const int j = LanguageIndex(ToCountryCode(device::SystemLanguage()));
    if (j >= 0 && Supported(j)) {
      indexLanguage = j;
      autoCheckLang = 0;
      SaveCheckLanguage();
      SaveSettingValue();
    }
  }

  if (fbName == "Null" && indexLanguage >= 0 && indexLanguage < static_cast<int>(AllLanguages::topNoName.size()))
    fbName = AllLanguages::topNoName[indexLanguage];

  if (Store().GetInt("SaveVersionCode", 0) != versionCode) {
    Store().SetInt("SaveVersionCode", versionCode);
    Store().Save();
    SaveLoadData::DeleteVar("SaveIndexTypeTerrain");
    SaveLoadData::DeleteVar("SaveIndexRunTerrain");
    SaveLoadData::DeleteVar("SavePointRunTerrain");
    SaveLoadData::DeleteVar("SaveCodeRunTerrain");
  }

  indexTypeTerrain = ReadInt("SaveIndexTypeTerrain", "0");
  indexRunTerrain = ReadInt("SaveIndexRunTerrain", "0");
  pointRunTerrain = ReadPoint("SavePointRunTerrain");
  pointHeroTerrain = ReadPoint("SavePointHeroTerrain");
  listCodeTerrain = SaveLoadData::LoadData("SaveCodeRunTerrain", true);

  gameGuide = Read("SaveGameGuide", "YES");

  {
    const std::vector<int> day = ReadRecord("SaveOldDay", {"1", "1", "2000"});
    const device::LocalDateTime now = device::Now();
    if (day[0] == now.day && day[1] == now.month && day[2] == now.year) {
      newMissions = newChallenge = false;
    } else {
      newMissions = newChallenge = true;
      Save("SaveOldDay", std::to_string(now.day) + ";" + std::to_string(now.month) + ";" + std::to_string(now.year));
      coinMaxInvite = 5000;
      SaveCheckInviteFB();
    }
  }

  dataMissionsUse = SaveLoadData::LoadData("SaveDataMissions", true);
  dataChallengeUse = SaveLoadData::LoadData("SaveDataChallenge", true);
  dataMissionsOld = SaveLoadData::LoadData("SaveDataMissionsOld", true);
  dataChallengeOld = SaveLoadData::LoadData("SaveDataChallengeOld", true);

  {
    const std::vector<int> record = ReadRecord("SaveBonusWinFirst", {"0", "0", "0"});
    bonusFirst = record[0];
    bonusWin = record[1];
    totalWin = record[2];
  }

  if (g_taskLoader) g_taskLoader();

  showDownBoat = Store().GetInt("ShowDownBoat", 0);
}

void ModulesClass::SaveScore() { SaveInt("SaveScore", RoundToInt(totalScore)); }
void ModulesClass::SaveCoin() { SaveInt("SaveCoin", totalCoin); }
void ModulesClass::SaveKey() { SaveInt("SaveKey", totalKey); }
void ModulesClass::SaveSkis() { SaveInt("SaveSkis", totalSkis); }
void ModulesClass::SaveHeadStart() { SaveInt("SaveHeadStart", totalHeadStart); }
void ModulesClass::SaveScoreBooster() { SaveInt("SaveScoreBooster", totalScoreBooster); }
void ModulesClass::SaveSpinWheel() { SaveInt("SaveSpinWheel", totalWheelSpin); }
void ModulesClass::SaveBuyDoubleCoin() { SaveInt("SaveBuyDoubleCoin", buyDoubleCoins); }
void ModulesClass::SaveBuyStarterPack() { SaveInt("SaveBuyStarterPack", buyStarterPack); }
void ModulesClass::SaveBodyHero() { Save("SaveBodyHero", codeHeroUse); }
void ModulesClass::SaveSkisHero() { Save("SaveSkisHero", codeSkisUse); }
void ModulesClass::SaveJetpackHero() { Save("SaveJetpackHero", codeJetpackUse); }
void ModulesClass::SaveBoatHero() { Save("SaveBoatHero", codeBoatUse); }
void ModulesClass::SaveLevelRocket() { SaveInt("SaveLevelRocket", levelUpgradeRocket); }
void ModulesClass::SaveLevelPower() { SaveInt("SaveLevelPower", levelUpgradePower); }
void ModulesClass::SaveLevelMagnet() { SaveInt("SaveLevelMagnet", levelUpgradeMagnet); }
void ModulesClass::SaveLevelXPoint() { SaveInt("SaveLevelXPoint", levelUpgradeXPoint); }
void ModulesClass::SaveLevelCable() { SaveInt("SaveLevelCable", levelUpgradeCable); }
void ModulesClass::SaveLevelJetBall() { SaveInt("SaveLevelJetBall", levelUpgradeJetBall); }
void ModulesClass::SaveLevelSkis() { SaveInt("SaveLevelSkis", levelUpgradeSkis); }
void ModulesClass::SaveLevelDouble() { SaveInt("SaveLevelDouble", levelUpgradeDouble); }
void ModulesClass::SaveListHeroUnlock() { SaveList("SaveHeroUnlock", listHeroUnlock); }
void ModulesClass::SaveListSkisUnlock() { SaveList("SaveSkisUnlock", listSkisUnlock); }
void ModulesClass::SaveListJetpackUnlock() { SaveList("SaveJetpackUnlock", listJetpackUnlock); }
void ModulesClass::SaveListBoatUnlock() { SaveList("SaveBoatUnlock", listBoatUnlock); }
void ModulesClass::SaveListHeroTrial() { SaveList("SaveHeroTrial", listHeroTrial); }
void ModulesClass::SaveListSkisTrial() { SaveList("SaveSkisTrial", listSkisTrial); }
void ModulesClass::SaveListJetpackTrial() { SaveList("SaveJetpackTrial", listJetpackTrial); }
void ModulesClass::SaveListBoatTrial() { SaveList("SaveBoatTrial", listBoatTrial); }
void ModulesClass::SaveListIDLike() { SaveList("SaveIDLike", listIDLike); }
void ModulesClass::SaveGameGuide() { Save("SaveGameGuide", gameGuide); }
void ModulesClass::SaveDataMissions() { Save("SaveDataMissions", dataMissionsUse); }
void ModulesClass::SaveDataChallenge() { Save("SaveDataChallenge", dataChallengeUse); }
void ModulesClass::SaveDataMissionsOld() { Save("SaveDataMissionsOld", dataMissionsOld); }
void ModulesClass::SaveDataChallengeOld() { Save("SaveDataChallengeOld", dataChallengeOld); }
void ModulesClass::SaveRateGame() { SaveInt("SaveRateGame", clickRate); }
void ModulesClass::SaveCheckLanguage() { SaveInt("SaveCheckLanguage", autoCheckLang); }
void ModulesClass::SaveCheckInviteFB() { SaveInt("SaveCheckInviteFB", coinMaxInvite); }
void ModulesClass::SaveIndexTypeTerrain() { SaveInt("SaveIndexTypeTerrain", indexTypeTerrain); }
void ModulesClass::SaveIndexRunTerrain() { SaveInt("SaveIndexRunTerrain", indexRunTerrain); }
void ModulesClass::SavePointRunTerrain() { SavePoint("SavePointRunTerrain", pointRunTerrain); }
void ModulesClass::SavePointHeroTerrain() { SavePoint("SavePointHeroTerrain", pointHeroTerrain); }
void ModulesClass::SaveCodeRunTerrain() { Save("SaveCodeRunTerrain", listCodeTerrain); }
void ModulesClass::SaveBonusFacebook() { Save("SaveBonusFacebook", bonusFacebook); }
void ModulesClass::SaveBonusWinFirst() {
  Save("SaveBonusWinFirst", std::to_string(bonusFirst) + ";" + std::to_string(bonusWin) + ";" + std::to_string(totalWin));
}

void ModulesClass::SaveSettingValue() {
  const auto& codes = AllLanguages::listLangShort;
  const std::string code =
      indexLanguage >= 0 && indexLanguage < static_cast<int>(codes.size()) ? codes[indexLanguage] : std::string("EN");
  Save("SaveSetLanguage", code);
  SaveInt("SaveSetVolumeBG", volumeBackground);
  SaveInt("SaveSetVolumeAT", volumeAction);
  SaveInt("SaveReducedEffect", reducedEffect);
  SaveInt("SaveSkyEffect", skyEffect);
  SaveInt("SaveSensitivity", valueSensitivity);
  SaveInt("SaveCountryEnemy", countryEnemy);
  SaveInt("SaveCurvedWorld", curvedWorld);
}

void ModulesClass::SaveNewDateTime(const std::string& firstSave) {
  const device::LocalDateTime now = device::Now();
  Preferences& s = Store();
  s.SetInt(firstSave + "Year", now.year);
  s.SetInt(firstSave + "Month", now.month);
  s.SetInt(firstSave + "Day", now.day);
  s.SetInt(firstSave + "Hour", now.hour);
  s.SetInt(firstSave + "Minute", now.minute);
  s.SetInt(firstSave + "Second", now.second);
  s.Save();
}

ModulesClass::DateTime ModulesClass::LoadOldDateTime(const std::string& firstSave) {
  const device::LocalDateTime now = device::Now();
  Preferences& s = Store();
  DateTime t{s.GetInt(firstSave + "Year", now.year),     s.GetInt(firstSave + "Month", now.month),
             s.GetInt(firstSave + "Day", now.day),       s.GetInt(firstSave + "Hour", now.hour),
             s.GetInt(firstSave + "Minute", now.minute), s.GetInt(firstSave + "Second", now.second)};
  // Parts from different moments (or edited ones) can name a date that does not exist.
  if (!device::IsValidDateTime(t.year, t.month, t.day, t.hour, t.minute, t.second)) {
    Log("stored time stamp " + firstSave + " is not a valid date; using the current time");
    return {now.year, now.month, now.day, now.hour, now.minute, now.second};
  }
  return t;
}

}  // namespace vt
