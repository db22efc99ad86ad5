// Distance into score: the gain of each frame, the speed-cap marks, the task book, the praise
// banners, the score counter and the distance to the world leader.

#include "world/terrain_controller.h"

#include "core/modules.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "localization/language_tables.h"
#include "online/load_list_enemy.h"
#include "online/service_forms.h"
#include "progression/task_data.h"
#include "ui/language_text.h"
#include "world/score_marks.h"

namespace vt {

namespace {

struct Praise {
  /// Score (on the bonus road, bonus-road score) at which the banner shows.
  int threshold;
  /// Set once the banner has shown in this run.
  bool ModulesData::*shown;
  /// A template per language slot.
  std::vector<Ref<SceneObject>> ModulesData::*templates;
  /// The banner's word, for a template that brings none.
  const std::vector<std::string>* words;
};

// Each list is tested in order, and only its first banner not yet shown.
const Praise kNormalPraise[] = {
    {ModulesClass::scoreNormalTextGood, &ModulesData::mesNormalTextGood, &ModulesData::textGood, &AllLanguages::playGood},
    {ModulesClass::scoreNormalTextAwesome, &ModulesData::mesNormalTextAwesome, &ModulesData::textAwesome,
     &AllLanguages::playAwesome},
    {ModulesClass::scoreNormalTextPerfect, &ModulesData::mesNormalTextPerfect, &ModulesData::textPerfect,
     &AllLanguages::playPerfect},
    {ModulesClass::scoreNormalTextExellent, &ModulesData::mesNormalTextExellent, &ModulesData::textExcellent,
     &AllLanguages::playExcellent},
};
const Praise kBonusPraise[] = {
    {ModulesClass::scoreBonusTextAwesome, &ModulesData::mesBonusTextAwesome, &ModulesData::textAwesome,
     &AllLanguages::playAwesome},
    {ModulesClass::scoreBonusTextPerfect, &ModulesData::mesBonusTextPerfect, &ModulesData::textPerfect,
     &AllLanguages::playPerfect},
};

template <std::size_t N>
const Praise* NextPraise(const Praise (&list)[N]) {
  for (const Praise& p : list)
    if (!(Modules.*p.shown)) return &p;
  return nullptr;
}

}  // namespace

void TerrainController::ResetRunScore() {
  indexMarkPoint = 0;
  changeScoreTop = false;
  if (Text* t = Modules.textWorldScore.get())
    if (SceneObject* p = t->gameObject()->parent()) p->SetActive(true);
  StopRoutine(rivalWait_);
  rivalsAwaited_ = false;
}

void TerrainController::AddRunScore(float distance) {
  if (!rivalsAwaited_) {
    rivalsAwaited_ = true;
    rivalWait_ = StartRoutine(WaitForRivals());
  }
  if (Modules.gameGuide == "YES" || runFront < 1) return;
  ModulesClass& m = Modules;
  const float gain = distance * pointBySpeed * static_cast<float>(m.xPointPlayer);
  m.scorePlayer += gain;
  if (indexMarkPoint >= 0 && indexMarkPoint < static_cast<int>(kScoreMarks.size())) {
    const ScoreMark& mark = kScoreMarks[static_cast<std::size_t>(indexMarkPoint)];
    if (m.scorePlayer >= mark.score) {
      ++indexMarkPoint;
      m.maxSpeedGame *= mark.raise;
    }
  }
  TaskData::Report(TaskEvent::scoreGained, gain);
  if (m.useBoat) TaskData::Report(TaskEvent::scoreGainedBoat, gain);
  if (m.useBonus) m.scoreBonusRoadRun += gain;
  ShowPraise(m.scorePlayer, m.scoreBonusRoadRun);
  if (Text* text = m.textScorePlay.get()) text->SetText(FormatRunScore(m.scorePlayer, scoreText_));
  UpdateWorldLeader(m.scorePlayer);
  UpdateRivals(m.scorePlayer);
}

void TerrainController::ShowPraise(float score, float bonusScore) {
  const bool bonus = Modules.useBonus;
  const Praise* praise = bonus ? NextPraise(kBonusPraise) : NextPraise(kNormalPraise);
  if (!praise || (bonus ? bonusScore : score) < static_cast<float>(praise->threshold)) return;
  Modules.*praise->shown = true;
  SceneObject* banner = ShowBanner(Modules.*praise->templates);
  // A template without words of its own takes the word of the player's language.
  if (Text* text = banner ? banner->GetComponentInChildren<Text>(true) : nullptr; text && text->text.empty()) {
    text->SetText(InLanguage(*praise->words));
    UseFont(text, AllLanguages::listFontLangA);
  }
}

void TerrainController::UpdateWorldLeader(float score) {
  ModulesClass& m = Modules;
  if (score <= static_cast<float>(m.scoreTop)) {
    if (Text* text = m.textWorldScore.get())
      text->SetText(FormatWholeNumber(static_cast<double>(m.scoreTop) - score, 0, scoreText_));
    return;
  }
  if (changeScoreTop) return;
  changeScoreTop = true;
  if (LoadListEnemy* loader = LoadListEnemy::Find()) loader->LoadImageTop(m.fbLinkAvatar);
  if (Image* flag = m.flagTop.get()) flag->sprite = m.GetIconFlag(PlayerCountry());
  if (m.scoreTop > 0) m.winRunning = 4;
  if (Text* text = m.textWorldScore.get())
    if (SceneObject* parent = text->gameObject()->parent()) parent->SetActive(false);
}

}  // namespace vt
