#pragma once
// The runner on its hand-built track with what its power-ups need from the scene: the HUD's
// bar container and bar templates, the multiplier text, the message layer, the worn models
// (each recording where it sits on the runner's body), the speed lines, the flight clips,
// and a task book whose first tasks count the events the power-ups report.

#include "core/item_add_hero.h"
#include "engine/render/particle_system.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "progression/task_book.h"
#include "progression/task_data.h"
#include "tests/runner/hero_run_fixture.h"
#include "ui/panel_show_use_item.h"
#include "world/item_information.h"

namespace vt::test {

/// The tasks the fixture's book counts, by their place in it.
enum PowerUpTask { kCoins = 0, kPowerUps, kBarrels, kJetpackCoins };

class PowerUpTest : public HeroRunTest {
 protected:
  void SetUp() override {
    HeroRunTest::SetUp();
    std::vector<TaskDef> book(kTaskCount, TaskDef{.event = TaskEvent::wheelSpun, .target = 1e9f});
    book[kCoins].event = TaskEvent::coinCollected;
    book[kPowerUps].event = TaskEvent::powerUpPicked;
    book[kBarrels].event = TaskEvent::barrelCrash;
    book[kJetpackCoins].event = TaskEvent::coinCollectedJetpack;
    SetTaskBook(std::move(book));
    TaskData::ResetToDefaults();
    Random::Global().SetSeed(5);

    SceneObject* hud = engine.CreateObject("Hud");
    Modules.containMesItems = engine.CreateObject("containMesItems", hud);
    SceneObject* hudTemplates = engine.CreateObject("Templates", hud);
    hudTemplates->SetActive(false);
    for (const char* name : {"panelShowEatItemsLeft", "panelShowEatItemsRight"}) {
      SceneObject* bar = engine.CreateObject(name, hudTemplates);
      bar->AddComponent<RectTransform>();
      engine.CreateObject("Icon", bar)->AddComponent<Image>();
      engine.CreateObject("RunTime", bar)->AddComponent<Image>();
      engine.CreateObject("Number", bar)->AddComponent<Text>();
    }
    Modules.textXPointPlay = engine.CreateObject("XPoint", hud)->AddComponent<Text>();
    Modules.UpdateXPointText();
    Modules.textCoinPlay = engine.CreateObject("Coins", hud)->AddComponent<Text>();
    Modules.containMesBoom = engine.CreateObject("Messages", hud);
    Modules.mesDiamondDeduction = Message("Deduction");
    for (auto [field, name] : {std::pair{&ModulesClass::mesMultiplyX30, "X30"}, {&ModulesClass::mesMultiplyX50, "X50"},
                               {&ModulesClass::mesMultiplyX80, "X80"}, {&ModulesClass::mesMultiplyX100, "X100"},
                               {&ModulesClass::mesMultiplyX150, "X150"}})
      Modules.*field = Message(name);
    SceneObject* lines = engine.CreateObject("SpeedLines");
    lines->AddComponent<ParticleSystem>();
    Modules.parSpeedFly = lines;

    for (auto [field, name] : {std::pair{&ModulesClass::itemShoeLeft, "WornShoeLeft"},
                               {&ModulesClass::itemShoeRight, "WornShoeRight"}, {&ModulesClass::itemMagnet, "WornMagnet"},
                               {&ModulesClass::itemRocket, "WornRocket"}, {&ModulesClass::itemCable, "WornCable"},
                               {&ModulesClass::itemJetBall, "WornJetBall"}}) {
      SceneObject* model = engine.CreateObject(name, templates);
      SetupItemBody onBody;
      onBody.codeBody = hero->codeBody;
      model->AddComponent<ItemAddHero>()->setupItem = {onBody};
      Modules.*field = model;
    }
    // Flight heights and climbs apart from each other, so that a climb shows whose it is.
    hero->jumpRocketHeight = 20, hero->speedJumpRocket = 7;
    hero->jumpCableHeight = 16, hero->speedJumpCable = 5;
    hero->jumpJetBallHeight = 18, hero->speedJumpJetBall = 6;
    hero->jumpJumperHeight = 22, hero->speedJumpJumper = 12;
    hero->aniRunRocket = ClipRef(Clip("rocket", 1, "loop"), "rocket");
    hero->aniRunRocketMagnet = ClipRef(Clip("rocketMagnet", 1, "loop"), "rocketMagnet");
    hero->aniRunCable = ClipRef(Clip("cable", 1, "loop"), "cable");
    hero->aniRunJetBall = ClipRef(Clip("jetBall", 1, "loop"), "jetBall");
    hero->aniRunMagnet = ClipRef(Clip("runMagnet", 1, "loop"), "runMagnet");
    hero->aniRunSneaker = ClipRef(Clip("runSneaker", 1, "loop"), "runSneaker");
    hero->aniRunJumper = {OnceClip("jumper", 3)};
    hero->aniFallRocket = OnceClip("fallRocket", 1);
    hero->aniFallCable = OnceClip("fallCable", 1);
    hero->aniFallJumper = OnceClip("fallJumper", 1);
  }

  SceneObject* Message(const char* name) {
    SceneObject* m = engine.CreateObject(name, templates);
    m->AddComponent<RectTransform>();
    m->AddComponent<Text>();
    return m;
  }
  /// A pick-up riding on the track `ahead` units in front of the runner, in its lane.
  SceneObject* PickUp(TypeItems kind, float ahead) {
    SceneObject* chunk = terrain->listShowTerrain.front().get();
    for (const Ref<SceneObject>& c : terrain->listShowTerrain)
      if (c && c->transform().position().z <= ahead) chunk = c.get();
    SceneObject* o = engine.CreateObject(ItemKindName(kind), chunk);
    o->transform().SetPosition({0, 1, ahead});
    Physics::CreateBox(o, {.size = {1.4f, 1.6f, 1.4f}, .isTrigger = true});
    o->AddComponent<ItemInformation>()->typeItem = kind;
    return o;
  }
  void Take(TypeItems kind) { hero->RunFunctionItem(kind, X(), false); }
  /// Runs until `done` holds or `seconds` have passed; whether it held.
  template <class Done>
  bool RunUntil(Done done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
  static PanelShowUseItem* Bar(TypeItems kind) { return PanelShowUseItem::Find(kind); }
  static int Bars() {
    int n = 0;
    for (SceneObject* c : Modules.containMesItems->transform().children()) n += c->GetComponent<PanelShowUseItem>() != nullptr;
    return n;
  }
  bool Worn(const char* name) const { return Modules.GetModelUseItem(hero->gameObject(), name) != nullptr; }
  int WornCount(const char* name) const {
    int n = 0;
    for (SceneObject* c : hero->transform().children()) n += c->name() == name;
    return n;
  }
  static bool SpeedLinesOn() { return Modules.parSpeedFly->GetComponent<ParticleSystem>()->isPlaying(); }
  std::string LastMessage() const {
    const auto& shown = Modules.containMesBoom->transform().children();
    return shown.empty() ? "" : shown.back()->name();
  }
};

}  // namespace vt::test
