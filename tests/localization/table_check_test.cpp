// The table validator on small bad fixtures: each rule reports its problem, once, and nothing else.
#include <cstdlib>
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tools/validate_tables/face_coverage.h"
#include "tools/validate_tables/table_check.h"

namespace vt::tablecheck {
namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using ::testing::StartsWith;
using ::testing::UnorderedElementsAreArray;

// Without VT_SOURCE_DIR the paths are relative to the working directory, so the tests must then be
// run from the source root.
std::filesystem::path SourceDir() {
  const char* root = std::getenv("VT_SOURCE_DIR");
  return root != nullptr ? root : ".";
}

// A fixture that can't be opened leaves the stream failed, and the parser throws on the missing
// input, so a wrong name ends the test with an exception, not with an empty document.
nlohmann::json ReadFixture(const char* name) {
  std::ifstream in(SourceDir() / "tests/localization/fixtures" / name);
  return nlohmann::json::parse(in);
}

// The real faces, so that the glyph rule runs as it does on the real tables.
class TableCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ifstream in(SourceDir() / "localization/tables/fonts.json");
    std::string error;
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no rule runs against a
    // half-read font list.
    ASSERT_TRUE(ParseLanguageFonts(nlohmann::json::parse(in), fonts_, error)) << error;
  }

  std::vector<LanguageFontSlot> fonts_;
  FaceCoverage coverage_;
  // Holds the addresses of the two members above, not copies. The checker therefore sees the fonts
  // that SetUp loads later, and the vector may grow because the address is that of the vector
  // itself.
  GlyphCheck glyphs_{&fonts_, &coverage_};
};

TEST_F(TableCheckTest, TextRulesEachReportTheirProblem) {
  // The order counts, as the out-of-order rule compares against it. The number is the count of
  // items: gamma wants 2, and its problems are indexed by item and then slot, as in gamma[0][4].
  // Zero means one plain list of slots, as in beta[5].
  const TextKey keys[] = {{"alpha", 0}, {"beta", 0}, {"gamma", 2}, {"delta", 0}, {"epsilon", 0}};
  Problems problems;
  CheckTextTable(ReadFixture("bad_texts.json"), "bad_texts.json", keys, glyphs_, problems);

  // Slot 0 is the reference for tags, placeholders and line breaks. A character missing from both
  // faces gives two problems, one per face, as for U+0645 in slot 8.
  const std::vector<std::string> expected = {
      // key list
      "bad_texts.json: texts[2]: unknown key \"zeta\"",
      "bad_texts.json: alpha: key given twice",
      "bad_texts.json: texts[6]: entry without a key",
      "bad_texts.json: missing key \"epsilon\"",
      "bad_texts.json: beta: out of order, \"alpha\" belongs here",
      // counts and kinds
      "bad_texts.json: beta: 20 slots, expected 21",
      "bad_texts.json: beta[5]: not a string",
      "bad_texts.json: gamma: 1 items, expected 2",
      "bad_texts.json: delta: expected \"slots\" (one string per slot)",
      // strings
      "bad_texts.json: alpha[3]: empty string",
      "bad_texts.json: alpha[7]: malformed tag \"<colour=red>\"",
      "bad_texts.json: alpha[12]: differs from slot 2",
      "bad_texts.json: gamma[0][1]: <color> tag not closed",
      "bad_texts.json: gamma[0][2]: colour tags <color=red></color> differ from slot 0's <color=orange></color>",
      "bad_texts.json: gamma[0][4]: 0 \"?\" placeholders, slot 0 has 1",
      "bad_texts.json: gamma[0][5]: 2 line breaks, slot 0 has 1",
      "bad_texts.json: gamma[0][8]: face A (NotoSansCJK-Bold.ttc) has no glyph for U+0645 'م'",
      "bad_texts.json: gamma[0][8]: face B (NotoSansCJK-Regular.ttc) has no glyph for U+0645 'م'",
  };
  // Compares as a multiset: the order is free, but an extra, missing or repeated problem fails the
  // test.
  EXPECT_THAT(problems, UnorderedElementsAreArray(expected));
}

TEST_F(TableCheckTest, SlotListsAndTextsBuiltFromTheGameName) {
  const nlohmann::json doc = ReadFixture("bad_header.json");
  Problems problems;
  // Both checks append to the same list, so the expected strings below cover the two together.
  CheckSlotHeader(doc, "bad_header.json", glyphs_, problems);
  CheckBuiltTexts(doc, "bad_header.json", problems);

  const std::vector<std::string> expected = {
      "bad_header.json: listLanguage: 20 slots, expected 21",
      "bad_header.json: listLangShort[11]: differs from slot 1",
      "bad_header.json: listSupport: expected 21 true or false flags",
      "bad_header.json: notifiTitle[4]: must be the game name \"Velvetrack\"",
      "bad_header.json: menuInforDetail[2]: must be the game name followed by a sentence",
      "bad_header.json: menuInforStart[1]: must be \"I scored\" as in slot 0",
      "bad_header.json: menuCancel[9]: is also a menuApply text; the missions dialog tells Apply from Cancel by its text",
  };
  EXPECT_THAT(problems, UnorderedElementsAreArray(expected));
}

TEST_F(TableCheckTest, FontFacesMustExistOpenAndMirror) {
  // Kept apart from fonts_, whose real codes serve as the reference: slot 2 says FX here and FR
  // there.
  std::vector<LanguageFontSlot> bad;
  std::string error;
  ASSERT_TRUE(ParseLanguageFonts(ReadFixture("bad_fonts.json"), bad, error)) << error;
  std::vector<std::string> codes;
  for (const LanguageFontSlot& slot : fonts_) codes.push_back(slot.code);

  Problems problems;
  CheckFonts(bad, codes, coverage_, problems);
  // Must be an ASSERT, since the lines below index up to problems[3]. Unlike the tests above, they
  // also fix the order in which problems are reported.
  ASSERT_THAT(problems, SizeIs(4));
  EXPECT_EQ(problems[0], "fonts.json: slots[2].code: \"FX\", but the slot's language code is \"FR\"");
  EXPECT_EQ(problems[1], "fonts.json: slots[3].a: NoSuchFont.ttf is in none of the font folders");
  EXPECT_THAT(problems[2], StartsWith("fonts.json: slots[5].b: cannot open NotoSans-Regular.ttf face 7: "));
  EXPECT_EQ(problems[3], "fonts.json: slots[12]: faces differ from slot 2");
}

TEST(ValidateTablesDir, UnreadableFilesAreProblemsNotCrashes) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "vt_table_check_broken";
  std::filesystem::create_directories(dir);
  // The temporary stream is closed at the end of this statement, so the cut-off JSON is on disk
  // before the validator reads it. The other two files are removed in case an earlier run left
  // them in the same directory.
  std::ofstream(dir / "all_languages.json") << "{ \"texts\": [";
  std::filesystem::remove(dir / "language_task.json");
  std::filesystem::remove(dir / "fonts.json");

  const Problems problems = ValidateTablesDir(dir);
  // Contains lets further problems through; only these three files' messages are required here.
  EXPECT_THAT(problems, Contains(StartsWith("fonts.json: cannot open ")));
  EXPECT_THAT(problems, Contains(AllOf(StartsWith("all_languages.json: "), HasSubstr("parse error"))));
  EXPECT_THAT(problems, Contains(StartsWith("language_task.json: cannot open ")));
}

TEST(ValidateTablesDir, TheGameTablesPass) {
  EXPECT_THAT(ValidateTablesDir(SourceDir() / "localization/tables"), IsEmpty());
}

}  // namespace
}  // namespace vt::tablecheck
