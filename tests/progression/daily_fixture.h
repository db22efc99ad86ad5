#pragma once
// The progression fixture with the daily sets' content the game ships: five mission item kinds
// and the letters A to Z, each with a model (and the item kinds and reward kinds with icons),
// and the two in-run panels.

#include "core/modules.h"
#include "engine/render/texture.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "tests/progression/progression_fixture.h"
#include "ui/interface_look.h"

#include <memory>
#include <string>
#include <vector>

namespace vt::test {

inline constexpr int kDailyItemKinds = 5;

class DailyTest : public ProgressionTest {
 protected:
  void SetUp() override {
    ProgressionTest::SetUp();
    for (int i = 0; i < kDailyItemKinds; ++i) {
      items.push_back({.icon = AssetRef<Sprite>(std::make_shared<Sprite>(), "item" + std::to_string(i)),
                       .model = Template("Item" + std::to_string(i))});
    }
    for (char c = 'A'; c <= 'Z'; ++c) letters.push_back({.value = std::string(1, c), .model = Template(std::string(1, c))});
    for (int kind = 0; kind < kRewardKindCount; ++kind) rewardIcons.emplace_back(std::make_shared<Sprite>());
    BuildPanels();
    GiveContent();
  }

  /// The lists as the scene publishes them; again after a Restart.
  void GiveContent() {
    Modules.listMissions = items;
    Modules.listChallenge = letters;
    Modules.listIconBonus = rewardIcons;
    Modules.panelMissions = panelMissions;
    Modules.panelChallenge = panelChallenge;
  }

  /// The letters the challenge panel shows, with whether each is drawn in gold.
  std::vector<std::pair<std::string, bool>> PanelLetters() const {
    std::vector<std::pair<std::string, bool>> shown;
    for (SceneObject* o : panelChallenge->FindDescendant("Content")->transform().children())
      if (o->activeSelf()) {
        const Text* t = o->GetComponent<Text>();
        shown.emplace_back(t->text, t->color == look::kGold);
      }
    return shown;
  }
  std::string MissionsPanelText() const {
    return panelMissions->FindDescendant("TextMissions")->GetComponent<Text>()->text;
  }

  std::vector<ListMissionsClass> items;
  std::vector<ListChallengeClass> letters;
  std::vector<AssetRef<Sprite>> rewardIcons;
  SceneObject* panelMissions = nullptr;
  SceneObject* panelChallenge = nullptr;

 private:
  SceneObject* Template(const std::string& name) {
    SceneObject* o = engine.CreateObject(name);
    o->SetActive(false);
    return o;
  }
  void BuildPanels() {
    panelMissions = engine.CreateObject("PanelMissions");
    engine.CreateObject("IconMissions", panelMissions)->AddComponent<Image>();
    engine.CreateObject("TextMissions", panelMissions)->AddComponent<Text>();
    panelMissions->SetActive(false);
    panelChallenge = engine.CreateObject("PanelChallenge");
    SceneObject* content = engine.CreateObject("Content", panelChallenge);
    engine.CreateObject("Text", content)->AddComponent<Text>();
    panelChallenge->SetActive(false);
  }
};

}  // namespace vt::test
