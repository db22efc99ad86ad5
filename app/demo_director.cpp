/*
 * Fills the demo's text lines and dialog from the language tables, then flips the dialog on a
 * repeating timer. RegisterDemoScene makes the component types known and registers a build step
 * that creates the objects of the reference scene first and the overlay after them. Missing
 * objects or short language tables leave the affected text as it was.
 */
#include "app/demo_director.h"

#include "app/autoplay_bot.h"
#include "engine/anim/animator.h"
#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/scene/data_loader.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/widgets/text.h"
#include "localization/language_tables.h"

namespace vt {

void DemoDirector::Reflect(FieldVisitor& v) {
  v.Field("lines", lines);
  v.Field("dialog", dialog);
  v.Field("cycle", cycle);
}

// The text name is what InvokeRepeating is given in Start, so the two must stay the same.
void DemoDirector::DeclareMethods(MethodTable<DemoDirector>& m) { m.Add<&DemoDirector::ToggleDialog>("ToggleDialog"); }

void DemoDirector::Start() {
  // The eleven languages: slots 0 to 9 and 20 (10 to 19 repeat 0 to 9).
  static const int kSlots[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 20};
  if (SceneObject* list = lines.get()) {
    const auto& rows = list->transform().children();
    // Stops at the shorter of the two lists: rows past the eleventh keep their text, and with
    // fewer rows the last languages are not shown.
    for (std::size_t i = 0; i < rows.size() && i < std::size(kSlots); ++i) {
      const int slot = kSlots[i];
      auto* text = rows[i]->GetComponent<Text>();
      if (!text || slot >= static_cast<int>(AllLanguages::menuTapToPlay.size())) continue;
      text->SetText(AllLanguages::listLanguage[slot] + ": " + AllLanguages::menuTapToPlay[slot]);
      // The font table is checked on its own, as it may be shorter than the text table; the row
      // then keeps its font.
      if (slot < static_cast<int>(AllLanguages::listFontLangA.size())) text->font = AllLanguages::listFontLangA[slot];
    }
  }
  if (SceneObject* d = dialog.get()) {
    if (SceneObject* title = d->FindChild("Title"))
      if (auto* t = title->GetComponent<Text>(); t && !AllLanguages::playSaveMe.empty()) t->SetText(AllLanguages::playSaveMe[0]);
    if (SceneObject* label = d->FindDescendant("Label"))
      if (auto* t = label->GetComponent<Text>(); t && !AllLanguages::menuPlay.empty()) t->SetText(AllLanguages::menuPlay[0]);
    // Set before the timer starts, so that the first toggle closes the dialog: with a cycle of 2
    // it closes at 2 s and opens again at 4 s.
    open_ = true;
    if (auto* a = d->GetComponent<Animator>()) a->SetTrigger("TriOpen");
  }
  InvokeRepeating("ToggleDialog", cycle, cycle);
}

void DemoDirector::ToggleDialog() {
  SceneObject* d = dialog.get();
  if (!d) return;
  open_ = !open_;
  // The object is switched on before the trigger is set. Closing sets only the trigger and leaves
  // the object active here, so that its animator can play the closing.
  if (open_) d->SetActive(true);
  if (auto* a = d->GetComponent<Animator>()) a->SetTrigger(open_ ? "TriOpen" : "TriClose");
}

void RegisterAppComponents() {
  RegisterComponent<DemoDirector>();
  RegisterComponent<AutoplayBot>();
}

void RegisterDemoScene() {
  RegisterAppComponents();
  Engine::Current().scenes().Register("Demo", [](SceneBuild& build) {
    build.AddStep([](SceneObject* holder, LoadReport& report) {
      Json scene;
      std::string error;
      // A scene file that cannot be read ends the step with an error in the report, and the
      // overlay is not built either.
      if (!ReadJsonFile(AssetPath("scenes/reference.json").string(), scene, error)) {
        report.errors.push_back(error);
        return;
      }
      for (const Json& node : scene.value("objects", Json::array()))
        BuildObject(node, holder, report, "scenes/reference.json", true);
      const Json* overlay = PrefabLibrary::Get("demo/overlay", report);
      if (overlay) BuildObject(*overlay, holder, report, "prefabs/demo/overlay.json", true);
    });
  });
}

}  // namespace vt
