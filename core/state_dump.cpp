#include "core/state_dump.h"

#include "core/modules.h"

namespace vt {

nlohmann::json DumpPlayerState() {
  const ModulesClass& m = Modules;
  nlohmann::json j;
#define VT_DUMP(field) j[#field] = m.field
  VT_DUMP(totalCoin);
  VT_DUMP(totalKey);
  VT_DUMP(totalScore);
  VT_DUMP(totalSkis);
  VT_DUMP(totalHeadStart);
  VT_DUMP(totalScoreBooster);
  VT_DUMP(totalWheelSpin);
  VT_DUMP(totalScratchCard);
  VT_DUMP(buyDoubleCoins);
  VT_DUMP(buyStarterPack);
  VT_DUMP(bonusFirst);
  VT_DUMP(bonusWin);
  VT_DUMP(totalWin);
  VT_DUMP(showDownBoat);
  VT_DUMP(codeHeroUse);
  VT_DUMP(codeSkisUse);
  VT_DUMP(codeJetpackUse);
  VT_DUMP(codeBoatUse);
  VT_DUMP(listHeroUnlock);
  VT_DUMP(listSkisUnlock);
  VT_DUMP(listJetpackUnlock);
  VT_DUMP(listBoatUnlock);
  VT_DUMP(listHeroTrial);
  VT_DUMP(listSkisTrial);
  VT_DUMP(listJetpackTrial);
  VT_DUMP(listBoatTrial);
  VT_DUMP(listIDLike);
  VT_DUMP(levelUpgradePower);
  VT_DUMP(levelUpgradeMagnet);
  VT_DUMP(levelUpgradeRocket);
  VT_DUMP(levelUpgradeXPoint);
  VT_DUMP(levelUpgradeCable);
  VT_DUMP(levelUpgradeSkis);
  VT_DUMP(levelUpgradeJetBall);
  VT_DUMP(levelUpgradeDouble);
  VT_DUMP(indexLanguage);
  VT_DUMP(autoCheckLang);
  VT_DUMP(volumeBackground);
  VT_DUMP(volumeAction);
  VT_DUMP(reducedEffect);
  VT_DUMP(skyEffect);
  VT_DUMP(valueSensitivity);
  VT_DUMP(countryEnemy);
  VT_DUMP(curvedWorld);
  VT_DUMP(clickRate);
  VT_DUMP(coinMaxInvite);
  VT_DUMP(bonusFacebook);
  VT_DUMP(gameGuide);
  VT_DUMP(fbName);
  VT_DUMP(indexTypeTerrain);
  VT_DUMP(indexRunTerrain);
  VT_DUMP(pointRunTerrain);
  VT_DUMP(pointHeroTerrain);
  VT_DUMP(listCodeTerrain);
  VT_DUMP(newMissions);
  VT_DUMP(newChallenge);
  VT_DUMP(dataMissionsUse);
  VT_DUMP(dataChallengeUse);
  VT_DUMP(dataMissionsOld);
  VT_DUMP(dataChallengeOld);
#undef VT_DUMP
  return j;
}

}  // namespace vt
