// The daily mission's and challenge's dialogs without the web service: what each state shows
// and what Apply and Cancel do to the set in play.

#include "core/save_load_data.h"
#include "engine/widgets/register_widgets.h"
#include "online/daily_sets.h"
#include "tests/progression/daily_fixture.h"
#include "ui/challenge_box.h"
#include "ui/missions_box.h"

namespace vt::test {
namespace {

// Builds the two daily dialogs from bare scene objects and checks them against the records held in
// Modules. MakeBox must come first, since the dialog writes to the parts it wires up.
// StartShowMessage then picks the state from the set in play, and the single button accepts or
// abandons depending on that state. The checks look at three places that have to agree: the
// widgets, the fields in Modules and the saved data.
class DailyBoxTest : public DailyTest {
 protected:
  void SetUp() override {
    DailyTest::SetUp();
    RegisterWidgetComponents();
    Modules.LoadDataSave();
    Modules.SetServerHost("");
  }
  // A dialog with the parts its data gives it.
  template <class T>
  T* MakeBox(std::initializer_list<Ref<SceneObject> T::*> extra) {
    SceneObject* root = engine.CreateObject("Box");
    auto* box = root->AddComponent<T>();
    // The second argument is a null pointer that is never dereferenced. Only its type matters:
    // stripping the pointer gives the component class to add.
    const auto part = [&](const char* name, auto component) {
      SceneObject* o = engine.CreateObject(name, root);
      o->AddComponent<std::remove_pointer_t<decltype(component)>>();
      return o;
    };
    box->textTitle = part("Title", (Text*)nullptr);
    box->textNoContent = part("NoContent", (Text*)nullptr);
    box->parentContent = engine.CreateObject("Content", root);
    // The button carries the Image whose colour ButtonColor reads, and its label is a child object
    // named Text.
    SceneObject* apply = part("Apply", (Image*)nullptr);
    engine.CreateObject("Text", apply)->AddComponent<Text>();
    box->buttonApply = apply;
    int i = 0;
    // The pointers to members let one helper fill fields that differ between the two dialogs. Each
    // such part gets a Text, so a field that needs an Image has to be set up by the test itself.
    for (Ref<SceneObject> T::*field : extra) {
      SceneObject* o = engine.CreateObject("Part" + std::to_string(i++), root);
      o->AddComponent<Text>();
      box->*field = o;
    }
    return box;
  }
  // Reads the object's own switch, so a hidden parent would not make a part count as hidden.
  static bool Shown(const Ref<SceneObject>& o) { return o.get()->activeSelf(); }
  static Color ButtonColor(const DailySetBox& box) { return box.buttonApply.get()->GetComponent<Image>()->color; }
};

TEST_F(DailyBoxTest, TheMissionDialogShowsTheSetInPlayAndCancelAbandonsIt) {
  MissionsController* box = MakeBox<MissionsController>({&MissionsController::numRequire, &MissionsController::numResult});
  SceneObject* require = engine.CreateObject("IconRequire", box->gameObject());
  require->AddComponent<Image>();
  box->iconRequire = require;

  // Nothing in play and no service: "No missions" with Apply, which closes.
  box->StartShowMessage(true);
  EXPECT_EQ(box->state(), DailyBoxState::noContent);
  EXPECT_TRUE(Shown(box->textNoContent));
  EXPECT_FALSE(Shown(box->parentContent));
  EXPECT_EQ(ButtonColor(*box), box->colorApply);

  // The record's third field is the item kind, the fourth the number required and the last the
  // amount paid. Here that means the icon of items[2], x12 and x1500.
  Modules.dataMissionsUse = "20261223;m01;2;12;0;1500";
  Modules.SaveDataMissions();
  // A count left over from earlier play, so that the reset to 0 below can be seen.
  Modules.runItemMissions = 7;
  box->StartShowMessage(false);
  EXPECT_EQ(box->state(), DailyBoxState::active);
  EXPECT_FALSE(Modules.autoGetMissions) << "a set in play ends the automatic acceptance";
  EXPECT_EQ(Modules.runItemMissions, 0);
  EXPECT_TRUE(Shown(box->parentContent));
  EXPECT_FALSE(Shown(box->textNoContent));
  EXPECT_EQ(box->numRequire.get()->GetComponent<Text>()->text, "x12");
  EXPECT_EQ(box->numResult.get()->GetComponent<Text>()->text, "x1500");
  // Compares addresses: the dialog must show the very sprite published for this kind.
  EXPECT_EQ(require->GetComponent<Image>()->sprite.get(), items[2].icon.get());
  EXPECT_EQ(ButtonColor(*box), box->colorCancel);

  // With a set in play the same button means cancel. The saved record has to be emptied along with
  // the one in memory, or the next load would bring the mission back.
  box->ButtonApplyCancelClick();
  EXPECT_EQ(box->state(), DailyBoxState::noContent);
  EXPECT_TRUE(Modules.dataMissionsUse.empty());
  EXPECT_EQ(SaveLoadData::LoadData("SaveDataMissions", true), "");
  EXPECT_EQ(ButtonColor(*box), box->colorApply);

  // A set on offer is accepted by Apply, saved and parsed.
  Modules.dataMissionsNew = "20261224;m02;4;6;2;1";
  // Accepting makes the offered record the one in play: kind 4 and a required number of 6 are read
  // from its third and fourth fields.
  box->GetNew();
  EXPECT_EQ(box->state(), DailyBoxState::active);
  EXPECT_EQ(SaveLoadData::LoadData("SaveDataMissions", true), "20261224;m02;4;6;2;1");
  EXPECT_EQ(Modules.indexItemMissions, 4);
  EXPECT_EQ(Modules.totalItemMissions, 6);
}

TEST_F(DailyBoxTest, AbandoningTheChallengeDiscardsItsLetters) {
  ChallengeController* box =
      MakeBox<ChallengeController>({&ChallengeController::textValueText, &ChallengeController::numResult});
  // The reply puts the challenge in play directly, so the dialog opens on an active set with no
  // offer to accept first.
  ASSERT_TRUE(TakeChallengeReply("20261223;c04;ROLL;2;1,3", Modules));
  box->StartShowMessage(false);
  EXPECT_EQ(box->state(), DailyBoxState::active);
  EXPECT_EQ(box->textValueText.get()->GetComponent<Text>()->text, "ROLL");
  // The reward is stored as 1,3 with the upper end excluded, so the dialog shows the amounts that
  // can really be paid, 1 to 2.
  EXPECT_EQ(box->numResult.get()->GetComponent<Text>()->text, "x1-2");
  // Two letters are entered by hand so that abandoning has something to discard.
  Modules.listTextColect = {"R", "O"};

  box->ButtonApplyCancelClick();
  EXPECT_TRUE(Modules.dataChallengeUse.empty());
  EXPECT_EQ(SaveLoadData::LoadData("SaveDataChallenge", true), "");
  EXPECT_TRUE(Modules.listTextColect.empty());
  EXPECT_TRUE(Modules.listTextRequire.empty());
  EXPECT_EQ(box->state(), DailyBoxState::noContent);
}

}  // namespace
}  // namespace vt::test
