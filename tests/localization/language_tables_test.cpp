/*
 * Loads the game's text and font tables from the source tree and checks their shape, some exact
 * wording, the repeated slots and the font faces, then gives the loader damaged copies and expects
 * an error that names the spot, with nothing replaced. The tables are global, so a successful load
 * lasts for the rest of the process; tests that need the real texts call LoadGameTables()
 * themselves. AllKeyTexts() gathers pointers to every key of both tables, which lets the shape and
 * repeat checks run over all of them in one loop. Damaged copies go to the test framework's
 * temporary folder, and the source tables are only read.
 */
#include <cstdlib>
#include <fstream>
#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "localization/language_fonts.h"
#include "localization/language_tables.h"

namespace vt {
namespace {

using ::testing::AllOf;
using ::testing::Each;
using ::testing::HasSubstr;
using ::testing::SizeIs;
using ::testing::StartsWith;

// Without VT_SOURCE_DIR the path is relative, ./localization/tables, so the tests then have to run
// from the source root.
std::filesystem::path TablesDir() {
  const char* root = std::getenv("VT_SOURCE_DIR");
  return std::filesystem::path(root != nullptr ? root : ".") / "localization" / "tables";
}

// ASSERT returns only from this helper: after a failed load the failure is recorded, but the
// calling test goes on with whatever the tables hold.
void LoadGameTables() {
  std::string error;
  ASSERT_TRUE(LoadLanguageTables(TablesDir(), error)) << error;
}

// Every key of both tables, flat ones as a single item, with its name.
struct KeyTexts {
  const char* name;
  // Points into the global tables and owns nothing. Build the list after loading and do not keep
  // it across another load, which may replace the vectors it points to.
  std::vector<const std::vector<std::string>*> items;
};
std::vector<KeyTexts> AllKeyTexts() {
  std::vector<KeyTexts> keys;
  // Taking the texts by reference matters in both lambdas: the stored address is then that of the
  // table's own vector, where a copy would be gone as soon as the lambda returned.
  const auto flat = [&](const char* name, const std::vector<std::string>& slots) { keys.push_back({name, {&slots}}); };
  const auto items = [&](const char* name, const std::vector<std::vector<std::string>>& list) {
    KeyTexts k{name, {}};
    for (const auto& item : list) k.items.push_back(&item);
    keys.push_back(k);
  };
// The two key-list macros call the first argument for a flat key and the second for a key with
// items, so a key added to a list is covered here without further work. The count is ignored on
// purpose of independence: the item test holds its own numbers.
#define VT_ALL_FLAT(name) flat(#name, AllLanguages::name);
#define VT_ALL_ITEMS(name, count) items(#name, AllLanguages::name);
#define VT_TASK_FLAT(name) flat(#name, LanguageTask::name);
#define VT_TASK_ITEMS(name, count) items(#name, LanguageTask::name);
  VT_ALL_LANGUAGES_TEXTS(VT_ALL_FLAT, VT_ALL_ITEMS)
  VT_LANGUAGE_TASK_TEXTS(VT_TASK_FLAT, VT_TASK_ITEMS)
#undef VT_ALL_FLAT
#undef VT_ALL_ITEMS
#undef VT_TASK_FLAT
#undef VT_TASK_ITEMS
  return keys;
}

// First in the file: the built-in table is only visible before any test loads the real one
// (CTest runs every test in a process of its own).
TEST(LanguageTablesBuiltIn, SlotCodesAndDefaultNameServeTheDataLoadAndMatchTheTable) {
  // Fatal, since after a load the checks below would look at the real table and say nothing about
  // the built-in one. Running this test after another in the same process stops here.
  ASSERT_FALSE(LanguageTablesLoaded());
  // A copy, because the load below fills the same vector and would otherwise be compared with
  // itself.
  const std::vector<std::string> builtInCodes = AllLanguages::listLangShort;
  EXPECT_THAT(AllLanguages::listSupport, AllOf(SizeIs(kLanguageSlotCount), Each(true)));
  EXPECT_THAT(AllLanguages::topNoName, AllOf(SizeIs(kLanguageSlotCount), Each("No name")));
  // Empty, not 21 empty strings: indexing this key by slot before a load would be out of range.
  EXPECT_TRUE(AllLanguages::menuTapToPlay.empty());

  LoadGameTables();
  EXPECT_TRUE(LanguageTablesLoaded());
  EXPECT_EQ(builtInCodes, AllLanguages::listLangShort);
}

TEST(LanguageTables, EveryKeyHasOneStringPerSlotAndItsItemCount) {
  LoadGameTables();
  ASSERT_THAT(AllLanguagesKeys(), SizeIs(182));
  ASSERT_THAT(LanguageTaskKeys(), SizeIs(9));
  // Only keys with several items are listed. Any other key is expected to have one, which is how
  // AllKeyTexts() wraps a flat key; a new key with items needs an entry here.
  const std::map<std::string, size_t> itemCounts = {
      {"heroInfoHero", 7}, {"heroInfoHoverboard", 20}, {"heroInfoJetpack", 8}, {"heroInfoBoat", 16},
      {"shopPackage", 5},  {"otherNameItemBonus", 6},  {"otherInfoItemBonus", 6}, {"taskContent", 160}};
  for (const KeyTexts& key : AllKeyTexts()) {
    const auto it = itemCounts.find(key.name);
    EXPECT_THAT(key.items, SizeIs(it == itemCounts.end() ? 1 : it->second)) << key.name;
    for (const auto* slots : key.items) EXPECT_THAT(*slots, SizeIs(kLanguageSlotCount)) << key.name;
  }
  EXPECT_THAT(AllLanguages::listLanguage, SizeIs(kLanguageSlotCount));
  EXPECT_EQ(AllLanguages::gameName, "Velvetrack");
}

TEST(LanguageTables, SlotZeroHoldsTheQuotedEnglish) {
  LoadGameTables();
  // Holds addresses of single strings, so it has to be built after the load; before it, a key such
  // as menuTapToPlay has no element 0.
  const std::pair<const std::string*, const char*> exact[] = {
      {&AllLanguages::menuTapToPlay[0], "Tap to play"},
      {&AllLanguages::menuWaitMoment[0], "Wait a moment..."},
      {&AllLanguages::menuCompititor[0], "COMPETITOR\n(Need to reset)"},
      {&AllLanguages::menuNoteKeys[0], "Click the button below to get free <color=orange>KEYS</color>."},
      {&AllLanguages::playWinXTimes[0], "WIN ? TIMES"},
      {&AllLanguages::shopNotEnough[0], "Not enough DIAMOND"},
      {&AllLanguages::otherTapSpin[0], "Touch to Spin\n(Press longer to spin faster)"},
      {&AllLanguages::notifiContent[0], "You are the best! Hurry back and set a new record!"},
      {&AllLanguages::heroInfoHoverboard[0][0], "Tourister 2000\nLength: 75 cm\nWidth: 24 cm\nWeight: 2.0 kg"},
      {&AllLanguages::heroInfoJetpack[0][0], "Glider Jet\nLength: 56 cm\nWidth: 98 cm\nWeight: 5.8 kg"},
      {&AllLanguages::heroInfoBoat[0][0], "Crawdad\nLength: 260 cm\nWidth: 80 cm\nWeight: 24 kg"},
      {&AllLanguages::shopPackage[0][0], "SMALL PACKAGE"},
      {&AllLanguages::otherNameItemBonus[0][0], "DIAMONDS"},
      {&AllLanguages::otherInfoItemBonus[0][0], "You can use it to shop for items and upgrades."},
      {&AllLanguages::otherInfoItemBonus[5][0], "It gives you the opportunity to spin the prize wheel."},
      {&LanguageTask::taskCantSkip[0], "<color=red>Can't skip</color>"},
      {&LanguageTask::taskContent[0][0], "Collect 100 diamonds"},
      {&LanguageTask::taskContent[159][0], "Stay in same lane for 30 seconds"},
  };
  for (const auto& [text, quoted] : exact) EXPECT_EQ(*text, quoted);
  EXPECT_THAT(AllLanguages::heroInfoHero[0][0], StartsWith("Name: Blaze"));
  // Built from the game's name, and the same words in every slot where the game says so.
  EXPECT_THAT(AllLanguages::notifiTitle, Each(AllLanguages::gameName));
  EXPECT_THAT(AllLanguages::menuInforDetail, Each(StartsWith(AllLanguages::gameName)));
  EXPECT_THAT(AllLanguages::menuInforStart, Each("I scored"));
}

TEST(LanguageTables, SlotTwentyIsVietnameseAndSlotsTenToNineteenRepeatZeroToNine) {
  LoadGameTables();
  EXPECT_EQ(AllLanguages::listLangShort[20], "VN");
  EXPECT_EQ(AllLanguages::listLanguage[20], "Tiếng Việt");
  EXPECT_EQ(AllLanguages::menuTapToPlay[20], "Chạm để chơi");
  EXPECT_EQ(AllLanguages::listLangShort[10], "EN");
  for (const KeyTexts& key : AllKeyTexts()) {
    for (size_t item = 0; item < key.items.size(); ++item) {
      const std::vector<std::string>& slots = *key.items[item];
      // Slot 20 has no twin and stays out of the range. With the first repeated slot at 10, slot
      // 13 is compared with slot 3, and a mismatch in the fourth task is reported as
      // taskContent[3][13].
      for (int slot = kLanguageMirrorFirst; slot < kLanguageMirrorFirst + kLanguageMirrorCount; ++slot) {
        EXPECT_EQ(slots[slot], slots[slot - kLanguageMirrorFirst]) << key.name << "[" << item << "][" << slot << "]";
      }
    }
  }
}

TEST(LanguageTables, FacesAreChosenPerScript) {
  LoadGameTables();
  ASSERT_THAT(LanguageFonts::slots, SizeIs(kLanguageSlotCount));
  // Script, direction and index are expected of both faces of a slot, the file name of face A
  // only.
  struct Expected {
    int slot;
    const char* code;
    const char* script;
    TextDirection direction;
    const char* fileA;
    int index;
  };
  // A .ttc file holds several faces, and the index picks one: slots 7, 8 and 9 share a single file
  // and differ by index 0, 1 and 2.
  const Expected table[] = {
      {0, "EN", "Latn", TextDirection::ltr, "NotoSansDisplay-Bold.ttf", 0},
      {1, "RU", "Cyrl", TextDirection::ltr, "NotoSansDisplay-Bold.ttf", 0},
      {6, "SA", "Arab", TextDirection::rtl, "NotoSansArabic-Bold.ttf", 0},
      {7, "JP", "Jpan", TextDirection::ltr, "NotoSansCJK-Bold.ttc", 0},
      {8, "KR", "Hang", TextDirection::ltr, "NotoSansCJK-Bold.ttc", 1},
      {9, "CN", "Hans", TextDirection::ltr, "NotoSansCJK-Bold.ttc", 2},
      {19, "CN", "Hans", TextDirection::ltr, "NotoSansCJK-Bold.ttc", 2},
      {20, "VN", "Latn", TextDirection::ltr, "NotoSansDisplay-Bold.ttf", 0},
  };
  for (const Expected& e : table) {
    const LanguageFontSlot& s = LanguageFonts::slots[e.slot];
    EXPECT_EQ(s.code, e.code);
    for (const FontFace* face : {&s.faceA, &s.faceB}) {
      EXPECT_EQ(face->script, e.script) << "slot " << e.slot;
      EXPECT_EQ(face->direction, e.direction) << "slot " << e.slot;
      EXPECT_EQ(face->index, e.index) << "slot " << e.slot;
      EXPECT_TRUE(std::filesystem::is_regular_file(face->path)) << face->file << " resolved to " << face->path;
    }
    EXPECT_EQ(s.faceA.file, e.fileA);
  }
  // The Arabic faces have no Latin letters; the Latin faces stand in for them.
  EXPECT_THAT(LanguageFonts::slots[6].faceB.fallbacks, SizeIs(1));
  EXPECT_EQ(LanguageFonts::slots[6].faceB.fallbacks[0].file, "NotoSans-Regular.ttf");
}

TEST(LanguageTablesLoad, ABrokenFileIsReportedAndTheTablesStayAsTheyWere) {
  LoadGameTables();
  using Json = nlohmann::json;
  const auto readJson = [](const std::filesystem::path& p) { return Json::parse(std::ifstream(p)); };
  const Json realAll = readJson(TablesDir() / kAllLanguagesFile);
  const Json realTask = readJson(TablesDir() / kLanguageTaskFile);
  const Json realFonts = readJson(TablesDir() / kLanguageFontsFile);
  // Returns a reference into the given document, so a case's edit lands in the copy about to be
  // written. An unknown key throws, which fails the test instead of quietly leaving the file
  // intact.
  const auto entry = [](Json& doc, const std::string& key) -> Json& {
    for (Json& e : doc["texts"]) {
      if (e["key"] == key) return e;
    }
    throw std::runtime_error("no key " + key);
  };

  // Each change damages one of the three documents, and every piece in inError has to occur in the
  // message. Erasing element 20 of 21 slots, for instance, must be reported as 20 slots found and
  // 21 expected.
  struct Case {
    const char* what;
    std::function<void(Json& all, Json& task, Json& fonts)> change;
    std::vector<std::string> inError;
  };
  const Case cases[] = {
      {"a key is missing",
       [&](Json& all, Json&, Json&) {
         auto& texts = all["texts"];
         texts.erase(std::find_if(texts.begin(), texts.end(), [](const Json& e) { return e["key"] == "menuSpin"; }));
       },
       {"all_languages.json", "\"menuSpin\""}},
      {"a slot is missing",
       [&](Json& all, Json&, Json&) { entry(all, "playSaveMe")["slots"].erase(20); },
       {"all_languages.json: playSaveMe: 20 slots, expected 21"}},
      {"an item is missing",
       [&](Json& all, Json&, Json&) { entry(all, "heroInfoBoat")["items"].erase(15); },
       {"all_languages.json: heroInfoBoat: 15 items, expected 16"}},
      {"a slot is not a string",
       [&](Json&, Json& task, Json&) { entry(task, "taskContent")["items"][3][2] = 5; },
       {"language_task.json: taskContent[3][2]: not a string"}},
      {"a slot list is short",
       [&](Json& all, Json&, Json&) { all["listLangShort"].erase(0); },
       {"all_languages.json: listLangShort: 20 slots, expected 21"}},
      {"a font entry is wrong",
       [&](Json&, Json&, Json& fonts) { fonts["slots"][6]["a"]["direction"] = "right"; },
       {"fonts.json: slots[6].a.direction"}},
      {"a font is given as a path",
       [&](Json&, Json&, Json& fonts) { fonts["slots"][0]["b"]["file"] = "fonts/NotoSans-Regular.ttf"; },
       {"fonts.json: slots[0].b.file", "file name only"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh copies for each case, so that one case's damage cannot cause the error expected of the
    // next.
    Json all = realAll, task = realTask, fonts = realFonts;
    // A change that would show if the broken load were taken in part.
    entry(all, "menuTapToPlay")["slots"][0] = "CHANGED";
    c.change(all, task, fonts);
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "vt_language_tables_broken";
    std::filesystem::create_directories(dir);
    // Each stream is a temporary that is flushed and closed at the end of its statement, so the
    // files are complete before the load. Opening also truncates, which lets all cases share one
    // folder.
    std::ofstream(dir / kAllLanguagesFile) << all.dump();
    std::ofstream(dir / kLanguageTaskFile) << task.dump();
    std::ofstream(dir / kLanguageFontsFile) << fonts.dump();

    std::string error;
    EXPECT_FALSE(LoadLanguageTables(dir, error));
    for (const std::string& part : c.inError) EXPECT_THAT(error, HasSubstr(part));
    EXPECT_EQ(AllLanguages::menuTapToPlay[0], "Tap to play");
    // This check and those after it look at the very places the cases damage: the erased key, the
    // dropped item, the shortened code list, the altered direction and the replaced string.
    EXPECT_THAT(AllLanguages::menuSpin, SizeIs(kLanguageSlotCount));
    EXPECT_THAT(AllLanguages::heroInfoBoat, SizeIs(16));
    EXPECT_THAT(AllLanguages::listLangShort, SizeIs(kLanguageSlotCount));
    EXPECT_EQ(LanguageFonts::slots[6].faceA.direction, TextDirection::rtl);
    // Relies on taskContent being the last entry in the task file; a key added after it would make
    // back() read another text.
    EXPECT_EQ(LanguageTask::taskContent[3][2], realTask["texts"].back()["items"][3][2].get<std::string>());
  }
}

TEST(LanguageTablesLoad, UnreadableFilesNameTheFile) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "vt_language_tables_unreadable";
  std::filesystem::create_directories(dir);
  // With the first file good, the load gets as far as the task file. The folder can survive from
  // an earlier run, hence the overwrite here and the removal of the old task file. No font file is
  // put there, so the task file's error has to come first.
  std::filesystem::copy_file(TablesDir() / kAllLanguagesFile, dir / kAllLanguagesFile,
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::remove(dir / kLanguageTaskFile);
  std::string error;
  EXPECT_FALSE(LoadLanguageTables(dir, error));
  EXPECT_THAT(error, StartsWith("language_task.json: cannot open"));

  std::ofstream(dir / kLanguageTaskFile) << "{ \"texts\": [ {\"key\": ";
  EXPECT_FALSE(LoadLanguageTables(dir, error));
  // The error string still held the first message, which starts the same way; the parse error part
  // proves that it was written anew.
  EXPECT_THAT(error, AllOf(StartsWith("language_task.json: "), HasSubstr("parse error")));
  // Whatever was there before (the built-in table in a fresh process) still serves the data load.
  EXPECT_THAT(AllLanguages::listLangShort, SizeIs(kLanguageSlotCount));
  EXPECT_THAT(AllLanguages::topNoName, SizeIs(kLanguageSlotCount));
}

}  // namespace
}  // namespace vt
