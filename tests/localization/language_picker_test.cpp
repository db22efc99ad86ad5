// The language picker: rows for every offered slot, switching, saving, refreshing and closing.

#include "engine/base/paths.h"
#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/register_widgets.h"
#include "engine/widgets/text.h"
#include "localization/language_resources.h"
#include "localization/language_tables.h"
#include "localization/message_list_language.h"
#include "tests/core/core_fixture.h"

namespace vt::test {
namespace {

// Logs the language slot in force at each call, so slots shows both how often a refresh came and
// whether the switch had already been made.
class Refreshed : public Component {
  VT_COMPONENT(Refreshed)
 public:
  static void DeclareMethods(MethodTable<Refreshed>& m) { m.Add<&Refreshed::ChangeAllLanguage>("ChangeAllLanguage"); }
  void ChangeAllLanguage() { slots.push_back(Modules.indexLanguage); }
  std::vector<int> slots;
};

class PickerTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    std::string error;
    // Fatal: a failed SetUp keeps the test bodies from running on pointers that are still null.
    ASSERT_TRUE(LoadLanguageTables(ContentRoot() / "localization" / "tables", error)) << error;
    MakeLanguageResources();
    RegisterWidgetComponents();
    Modules.LoadDataSave();
    picker = engine.CreateObject("ListLanguage");
    list = picker->AddComponent<MessageListLanguage>();
    list->textTitle = engine.CreateObject("Title", picker)->AddComponent<Text>();
    SceneObject* content = engine.CreateObject("Content", picker);
    list->listContent = content;
    // The only row to start with. After a fill Content has exactly 21 children, so this item is
    // not left over as a 22nd.
    SceneObject* item = engine.CreateObject("Item", content);
    item->AddComponent<Button>();
    item->AddComponent<ButtonLanguage>();
    engine.CreateObject("Avatar", item)->AddComponent<Image>();
    engine.CreateObject("Name", item)->AddComponent<Text>();
    page = engine.CreateObject("MainPage")->AddComponent<Refreshed>();
    // Found by name, so the string has to match the one in Refreshed::DeclareMethods.
    list->refreshAfterChange.push_back({page->gameObject(), "ChangeAllLanguage"});
  }
  Engine engine;
  SceneObject* picker = nullptr;
  MessageListLanguage* list = nullptr;
  Refreshed* page = nullptr;
};

TEST_F(PickerTest, RowsShowEverySlotInItsOwnFace) {
  list->StartShowMessage();
  EXPECT_EQ(list->textTitle->text, AllLanguages::menuLanguage[0]);
  const auto& rows = list->listContent->transform().children();
  ASSERT_EQ(rows.size(), 21u);
  EXPECT_EQ(rows[6]->FindChild("Name")->GetComponent<Text>()->text, AllLanguages::listLanguage[6]);
  EXPECT_EQ(rows[6]->GetComponent<ButtonLanguage>()->indexLang, 6);
  EXPECT_EQ(rows[7]->FindChild("Name")->GetComponent<Text>()->font, AllLanguages::listFontLangA[7]);
  // Filling again keeps one row per slot.
  list->StartShowMessage();
  // Counted after a whole frame, so that rows a refill had only marked for removal would be gone.
  engine.Tick(1.0 / 60);
  EXPECT_EQ(list->listContent->transform().children().size(), 21u);
}

// Slots 0 and 10 share the code EN, and the save keeps the code rather than the slot. So 10 holds
// for this session, while the restart turns EN back into 0.
TEST_F(PickerTest, PickingTheSecondEnglishRowSavesEnglishAndComesBackAsSlotZero) {
  list->StartShowMessage();
  SceneObject* row10 = list->listContent->transform().children()[10];
  row10->GetComponent<ButtonLanguage>()->ClickButton();
  EXPECT_EQ(Modules.indexLanguage, 10);
  EXPECT_EQ(page->slots, (std::vector<int>{10})) << "the main page was refreshed in the new slot";
  EXPECT_FALSE(picker->activeSelf()) << "the picker closed";
  EXPECT_EQ(SaveLoadData::LoadData("SaveSetLanguage", true), "EN");

  // A hand-picked language is never overridden by the device language afterwards.
  device::SetSystemLanguageOverride("Russian");
  Restart();
  // Slot 1 is Russian, so a 1 here would mean that the device language had won over the saved one.
  EXPECT_EQ(Modules.indexLanguage, 0);
  EXPECT_EQ(Modules.autoCheckLang, 0);
}

TEST_F(PickerTest, TheBackKeyClosesThePicker) {
  engine.Tick(1.0 / 60);
  Input::FeedKey(Key::kEscape, true);
  Input::BeginFrame();
  // Called by hand between press and release, so that it runs in the frame where the key goes
  // down.
  list->Update();
  // Input is static, so a key left down could leak into a later test of this process.
  Input::FeedKey(Key::kEscape, false);
  Input::BeginFrame();
  EXPECT_FALSE(picker->activeSelf());
}

}  // namespace
}  // namespace vt::test
