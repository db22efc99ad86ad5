#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "localization/language_fonts.h"
#include "localization/language_tables.h"

namespace vt::tablecheck {

// One line per problem: "file: key[item][slot]: what is wrong".
using Problems = std::vector<std::string>;

class FaceCoverage;

// A string of table text split into what is drawn and the colour mark-up around it.
struct RichText {
  std::u32string visible;         // code points outside the tags
  std::vector<std::string> tags;  // "<color=red>", "</color>", ... in order
  std::string error;              // invalid UTF-8, a malformed tag or unbalanced tags
};
RichText ParseRichText(std::string_view utf8);
std::string ToUtf8(std::u32string_view text);

// The faces each slot's strings are checked against; with `coverage` null no glyph is checked.
struct GlyphCheck {
  const std::vector<LanguageFontSlot>* slots = nullptr;
  FaceCoverage* coverage = nullptr;
};

// Checks the "texts" of a table document against its key list: every key present, in order, no
// unknown key; slot and item counts; and the rules of CheckSlotStrings() for every key and item.
void CheckTextTable(const nlohmann::json& doc, const std::string& file, std::span<const TextKey> keys,
                    const GlyphCheck& glyphs, Problems& out);

// The rules for the strings of one key (or one item of a two-level key), `label` being "key" or
// "key[item]": no empty string; slots 10 to 19 equal to 0 to 9; colour tags well formed and the
// same as slot 0's; as many "?" placeholders and line breaks as slot 0; every drawn code point
// (whitespace aside) provided by the slot's faces A and B.
void CheckSlotStrings(const std::string& file, const std::string& label, const std::vector<std::string>& slots,
                      const GlyphCheck& glyphs, Problems& out);

// all_languages.json only: gameName and the slot lists, and the texts that the game builds on:
// notifiTitle is the game name, menuInforDetail starts with it, menuInforStart is one text in all
// slots, and no menuCancel text is also a menuApply text (the missions dialog tells its button's
// state by the text it shows).
void CheckSlotHeader(const nlohmann::json& doc, const std::string& file, const GlyphCheck& glyphs, Problems& out);
void CheckBuiltTexts(const nlohmann::json& doc, const std::string& file, Problems& out);

// fonts.json, once parsed: every face found and opened, slot codes matching the language codes,
// and slots 10 to 19 using the faces of 0 to 9.
void CheckFonts(const std::vector<LanguageFontSlot>& slots, const std::vector<std::string>& langShort,
                FaceCoverage& coverage, Problems& out);

// Every check on the three files of a tables folder.
Problems ValidateTablesDir(const std::filesystem::path& dir);

}  // namespace vt::tablecheck
