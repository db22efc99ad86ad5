/*
 * Checks the language tables and the font list of one folder, and adds a line to a shared list for
 * each problem. ValidateTablesDir reads the fonts first, because the text checks need them for
 * glyph coverage, and checks the fonts themselves last, because that needs the language codes from
 * the main table. Slot 0 is the model the other slots are compared with, and the mirror slots must
 * repeat their twins. A document of the wrong shape is reported by one check and passed over
 * silently by the others, so a single fault does not fill the output.
 */
#include "tools/validate_tables/table_check.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "tools/validate_tables/face_coverage.h"

namespace vt::tablecheck {

namespace {

using nlohmann::json;

// Decodes one UTF-8 sequence at `i`; false on a malformed, overlong or surrogate sequence.
bool DecodeUtf8(std::string_view s, size_t& i, char32_t& c) {
  // The caller must make sure that i is inside the text. It moves past the sequence only on
  // success, so after a failure it still marks the first byte of the bad one.
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  int extra = 0;
  // The smallest value that needs this many bytes. C0 80 decodes to 0, which is below 0x80 and so
  // is refused as overlong.
  char32_t min = 0;
  if (lead < 0x80) {
    c = lead;
  } else if ((lead & 0xE0) == 0xC0) {
    c = lead & 0x1F, extra = 1, min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    c = lead & 0x0F, extra = 2, min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    c = lead & 0x07, extra = 3, min = 0x10000;
  } else {
    return false;
  }
  // The last continuation byte must lie inside the text: in a text of 2 bytes, a two-byte sequence
  // at 0 fits (1 < 2), one at 1 does not.
  if (extra > 0 && i + extra >= s.size()) return false;
  for (int k = 1; k <= extra; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return false;
    // Each continuation byte adds six bits. For C3 A9 the lead leaves 3, and 3 shifted by six with
    // 0x29 gives 0xE9.
    c = (c << 6) | (byte(i + k) & 0x3F);
  }
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
  i += extra + 1;
  return true;
}

// Accepts # with 6 or 8 hex digits, or one of the names exactly as written: "#ff0000" and "red"
// pass, "#f00" and "Red" do not. An empty value fails too.
bool IsColourValue(std::string_view v) {
  static const std::set<std::string_view> names = {
      "aqua", "black", "blue", "brown", "cyan", "darkblue", "fuchsia", "green", "grey", "gray", "lightblue",
      "lime", "magenta", "maroon", "navy", "olive", "orange", "purple", "red", "silver", "teal", "white", "yellow"};
  if (!v.empty() && v[0] == '#') {
    if (v.size() != 7 && v.size() != 9) return false;
    return std::all_of(v.begin() + 1, v.end(), [](char ch) { return std::isxdigit(static_cast<unsigned char>(ch)); });
  }
  return names.count(v) != 0;
}

// Space, line breaks and the other blanks draw nothing, so they need no glyph.
bool IsBlank(char32_t c) {
  return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == 0xA0 || (c >= 0x2000 && c <= 0x200A) ||
         c == 0x202F || c == 0x3000;
}

std::string CodePointName(char32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
  return buf;
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string s;
  for (const auto& p : parts) s += p;
  return s.empty() ? "none" : s;
}

// "Missing glyphs" lines name at most this many code points.
constexpr size_t kMaxNamedCodePoints = 6;

void CheckGlyphs(const std::string& where, int slot, const RichText& text, const GlyphCheck& glyphs, Problems& out) {
  // Without a parsed font list there is nothing to test against, so the text checks still run and
  // only the glyph part drops out.
  if (glyphs.coverage == nullptr || glyphs.slots == nullptr || slot >= static_cast<int>(glyphs.slots->size())) return;
  const LanguageFontSlot& fonts = (*glyphs.slots)[slot];
  for (const auto& [name, face] : {std::pair{"A", &fonts.faceA}, std::pair{"B", &fonts.faceB}}) {
    if (!glyphs.coverage->OpenProblem(*face).empty()) continue;  // reported once by CheckFonts
    std::vector<char32_t> missing;
    for (char32_t c : text.visible) {
      // Each missing character is listed once, in order of first appearance, however often the
      // text uses it.
      if (IsBlank(c) || std::find(missing.begin(), missing.end(), c) != missing.end()) continue;
      if (!glyphs.coverage->Provides(*face, c)) missing.push_back(c);
    }
    if (missing.empty()) continue;
    std::string list;
    for (size_t k = 0; k < missing.size() && k < kMaxNamedCodePoints; ++k) {
      list += (k ? ", " : "") + CodePointName(missing[k]) + " '" + ToUtf8(std::u32string(1, missing[k])) + "'";
    }
    // With 8 missing characters, the line names 6 and ends in "and 2 more".
    if (missing.size() > kMaxNamedCodePoints) list += " and " + std::to_string(missing.size() - kMaxNamedCodePoints) + " more";
    out.push_back(where + ": face " + name + " (" + face->file + ") has no glyph for " + list);
  }
}

// The strings of a "slots" list, or a problem when it is not 21 strings.
bool ReadStrings(const json& list, const std::string& where, std::vector<std::string>& strings, Problems& out) {
  if (!list.is_array()) {
    out.push_back(where + ": expected a list of strings, one per language slot");
    return false;
  }
  bool ok = true;
  if (list.size() != static_cast<size_t>(kLanguageSlotCount)) {
    out.push_back(where + ": " + std::to_string(list.size()) + " slots, expected " + std::to_string(kLanguageSlotCount));
    ok = false;
  }
  // Goes on after a fault so that all bad entries are reported together. Entries that are not
  // strings are left out, which shifts the later ones, so callers must not use the list as slots
  // when this returns false.
  for (size_t slot = 0; slot < list.size(); ++slot) {
    if (!list[slot].is_string()) {
      out.push_back(where + "[" + std::to_string(slot) + "]: not a string");
      ok = false;
    } else {
      strings.push_back(list[slot].get<std::string>());
    }
  }
  return ok;
}

// The result points into doc and lives no longer than it. A key that has items instead of slots is
// treated as not found, and null means the caller skips its rule without a message.
const json* FindText(const json& doc, std::string_view key) {
  const auto texts = doc.is_object() ? doc.find("texts") : doc.end();
  if (texts == doc.end() || !texts->is_array()) return nullptr;
  for (const json& entry : *texts) {
    if (entry.is_object() && entry.value("key", std::string()) == key && entry.contains("slots") &&
        entry["slots"].is_array()) {
      return &entry["slots"];
    }
  }
  return nullptr;
}

bool ReadJsonFile(const std::filesystem::path& dir, const char* file, json& doc, Problems& out) {
  std::ifstream in(dir / file, std::ios::binary);
  if (!in) {
    out.push_back(std::string(file) + ": cannot open " + (dir / file).string());
    return false;
  }
  try {
    // The parser throws on bad syntax; the catch below turns that into a problem line, so one
    // broken table does not stop the check of the others.
    doc = json::parse(in);
  } catch (const json::exception& e) {
    out.push_back(std::string(file) + ": " + e.what());
    return false;
  }
  return true;
}

// Compares the faces as the font list describes them, fallbacks included and in order. The path is
// not part of the comparison.
bool SameFaces(const FontFace& a, const FontFace& b) {
  if (a.file != b.file || a.index != b.index || a.script != b.script || a.direction != b.direction ||
      a.fallbacks.size() != b.fallbacks.size()) {
    return false;
  }
  for (size_t i = 0; i < a.fallbacks.size(); ++i) {
    if (!SameFaces(a.fallbacks[i], b.fallbacks[i])) return false;
  }
  return true;
}

void CheckFaceOpens(const FontFace& face, const std::string& where, FaceCoverage& coverage, Problems& out) {
  if (const std::string problem = coverage.OpenProblem(face); !problem.empty()) out.push_back(where + ": " + problem);
  for (size_t i = 0; i < face.fallbacks.size(); ++i) {
    // The place grows with the depth, so the first fallback of face A in slot 3 is named
    // slots[3].a.fallbacks[0].
    CheckFaceOpens(face.fallbacks[i], where + ".fallbacks[" + std::to_string(i) + "]", coverage, out);
  }
}

}  // namespace

// The reverse of DecodeUtf8, with the lead byte carrying the top bits and each further byte six
// more. U+20AC becomes E2 82 AC. The values are not checked, so a surrogate would be encoded as it
// stands.
std::string ToUtf8(std::u32string_view text) {
  std::string s;
  for (char32_t c : text) {
    if (c < 0x80) {
      s += static_cast<char>(c);
    } else if (c < 0x800) {
      s += static_cast<char>(0xC0 | (c >> 6));
      s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      s += static_cast<char>(0xE0 | (c >> 12));
      s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      s += static_cast<char>(0xF0 | (c >> 18));
      s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return s;
}

// Splits a string into its colour tags and the characters a player sees. The first tag error is
// kept and parsing goes on, so the visible text can still be checked for glyphs.
RichText ParseRichText(std::string_view s) {
  RichText r;
  int open = 0;
  size_t i = 0;
  while (i < s.size()) {
    if (s[i] == '<') {
      const size_t end = s.find('>', i);
      // With no closing bracket, the tag is the whole rest of the text. It then matches neither
      // form below and is reported as malformed.
      const std::string_view tag = s.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i + 1);
      if (tag == "</color>") {
        if (open == 0 && r.error.empty()) r.error = "closing tag </color> without an opening tag";
        // Stays at zero after a stray closing tag, so that a later, proper pair is still balanced.
        open = std::max(0, open - 1);
      } else if (tag.size() > 8 && tag.substr(0, 7) == "<color=" && tag.back() == '>' &&
                 IsColourValue(tag.substr(7, tag.size() - 8))) {
        ++open;
      } else {
        if (r.error.empty()) r.error = "malformed tag \"" + std::string(tag.substr(0, 24)) + "\"";
        // What is not a tag is shown as text: the bracket counts as visible, and parsing goes on
        // with the very next byte.
        r.visible += U'<';
        ++i;
        continue;
      }
      r.tags.emplace_back(tag);
      i += tag.size();
      continue;
    }
    char32_t c = 0;
    if (!DecodeUtf8(s, i, c)) {
      // Replaces an earlier tag error and ends the parse, since there is no sure place to pick up
      // again. Visible text up to here is kept.
      r.error = "invalid UTF-8 at byte " + std::to_string(i);
      return r;
    }
    r.visible += c;
  }
  if (open > 0 && r.error.empty()) r.error = "<color> tag not closed";
  return r;
}

void CheckSlotStrings(const std::string& file, const std::string& label, const std::vector<std::string>& slots,
                      const GlyphCheck& glyphs, Problems& out) {
  if (slots.empty()) return;
  const RichText first = ParseRichText(slots[0]);
  // Counts in the raw string, so every question mark is taken as a placeholder, also one that only
  // ends a sentence.
  const auto count = [](const std::string& s, char ch) { return std::count(s.begin(), s.end(), ch); };
  const auto questions = count(slots[0], '?');
  const auto breaks = count(slots[0], '\n');
  for (size_t slot = 0; slot < slots.size(); ++slot) {
    const std::string& text = slots[slot];
    const std::string where = file + ": " + label + "[" + std::to_string(slot) + "]";
    const bool mirror = slot >= static_cast<size_t>(kLanguageMirrorFirst) &&
                        slot < static_cast<size_t>(kLanguageMirrorFirst + kLanguageMirrorCount);
    if (mirror) {
      // Slot kLanguageMirrorFirst + 3 is held against slot 3. A mirror that differs is reported
      // and then goes through all the checks below as a text of its own.
      const size_t twin = slot - kLanguageMirrorFirst;
      // An equal twin has been checked already, with the same faces.
      if (text == slots[twin]) continue;
      out.push_back(where + ": differs from slot " + std::to_string(twin));
    }
    if (text.empty()) {
      out.push_back(where + ": empty string");
      // An empty string would also differ in tags, placeholders and line breaks, so it is reported
      // once and left.
      continue;
    }
    const RichText rich = slot == 0 ? first : ParseRichText(text);
    if (!rich.error.empty()) {
      out.push_back(where + ": " + rich.error);
    } else if (slot > 0 && first.error.empty() && rich.tags != first.tags) {
      out.push_back(where + ": colour tags " + Joined(rich.tags) + " differ from slot 0's " + Joined(first.tags));
    }
    if (const auto n = count(text, '?'); n != questions) {
      out.push_back(where + ": " + std::to_string(n) + " \"?\" placeholders, slot 0 has " + std::to_string(questions));
    }
    if (const auto n = count(text, '\n'); n != breaks) {
      out.push_back(where + ": " + std::to_string(n) + " line breaks, slot 0 has " + std::to_string(breaks));
    }
    CheckGlyphs(where, static_cast<int>(slot), rich, glyphs, out);
  }
}

void CheckTextTable(const json& doc, const std::string& file, std::span<const TextKey> keys,
                    const GlyphCheck& glyphs, Problems& out) {
  const auto texts = doc.is_object() ? doc.find("texts") : doc.end();
  if (!doc.is_object() || texts == doc.end() || !texts->is_array()) {
    out.push_back(file + ": texts: expected a list of keys");
    return;
  }
  // Maps views of the names to entries of keys, so it is valid only as long as that span's data.
  std::map<std::string_view, const TextKey*> byName;
  for (const TextKey& wanted : keys) byName.emplace(wanted.name, &wanted);

  std::map<std::string, const json*> found;
  std::vector<std::string> order;  // known keys, first occurrences, as the file has them
  for (size_t i = 0; i < texts->size(); ++i) {
    const json& entry = (*texts)[i];
    const auto key = entry.is_object() ? entry.find("key") : entry.end();
    if (!entry.is_object() || key == entry.end() || !key->is_string()) {
      out.push_back(file + ": texts[" + std::to_string(i) + "]: entry without a key");
      continue;
    }
    const std::string name = key->get<std::string>();
    if (byName.count(name) == 0) {
      // The first entry of a name is the one checked later. A repeat is reported here, but its
      // texts are not looked at.
      out.push_back(file + ": texts[" + std::to_string(i) + "]: unknown key \"" + name + "\"");
    } else if (!found.emplace(name, &entry).second) {
      out.push_back(file + ": " + name + ": key given twice");
    } else {
      order.push_back(name);
    }
  }

  // The wanted order reduced to the keys the file has, so a missing key does not make all later
  // ones look misplaced. With A, B, C wanted and C, A in the file, this is A, C, and the line says
  // that C is out of order and A belongs there.
  std::vector<std::string> expected;
  for (const TextKey& wanted : keys) {
    if (found.count(wanted.name) == 0) {
      out.push_back(file + ": missing key \"" + std::string(wanted.name) + "\"");
    } else {
      expected.emplace_back(wanted.name);
    }
  }
  // One line for the first key out of place; the rest would only repeat it.
  for (size_t i = 0; i < order.size(); ++i) {
    if (order[i] != expected[i]) {
      out.push_back(file + ": " + order[i] + ": out of order, \"" + expected[i] + "\" belongs here");
      break;
    }
  }

  for (const TextKey& wanted : keys) {
    const auto it = found.find(wanted.name);
    if (it == found.end()) continue;
    const json& entry = *it->second;
    const std::string where = file + ": " + wanted.name;
    // An item count of zero marks a plain text with one string per slot; otherwise the entry holds
    // a list of items, each with its own list of slots.
    const char* field = wanted.itemCount == 0 ? "slots" : "items";
    if (!entry.contains(field)) {
      out.push_back(where + ": expected \"" + field + "\"" +
                    (wanted.itemCount == 0 ? " (one string per slot)" : " (a list of items)"));
      continue;
    }
    if (wanted.itemCount == 0) {
      std::vector<std::string> strings;
      if (ReadStrings(entry[field], where, strings, out)) CheckSlotStrings(file, wanted.name, strings, glyphs, out);
      continue;
    }
    const json& items = entry[field];
    if (!items.is_array()) {
      out.push_back(where + ": expected a list of items");
      continue;
    }
    // A wrong count does not stop the check: the items that are there are still read.
    if (items.size() != static_cast<size_t>(wanted.itemCount)) {
      out.push_back(where + ": " + std::to_string(items.size()) + " items, expected " + std::to_string(wanted.itemCount));
    }
    for (size_t item = 0; item < items.size(); ++item) {
      // The item number becomes part of the label, so a problem in slot 5 of the third item is
      // named key[2][5].
      const std::string label = std::string(wanted.name) + "[" + std::to_string(item) + "]";
      std::vector<std::string> strings;
      if (ReadStrings(items[item], file + ": " + label, strings, out)) CheckSlotStrings(file, label, strings, glyphs, out);
    }
  }
}

void CheckSlotHeader(const json& doc, const std::string& file, const GlyphCheck& glyphs, Problems& out) {
  if (!doc.is_object()) return;  // CheckTextTable reports the shape
  const auto name = doc.find("gameName");
  if (name == doc.end() || !name->is_string() || name->get<std::string>().empty()) {
    out.push_back(file + ": gameName: expected the game's title");
  }
  for (const char* key : {"listLanguage", "listLangShort"}) {
    const auto list = doc.find(key);
    std::vector<std::string> strings;
    if (list == doc.end()) {
      out.push_back(file + ": missing key \"" + key + "\"");
    } else if (ReadStrings(*list, file + ": " + key, strings, out)) {
      // Each slot's name is drawn in that slot's face A, and so is its code.
      CheckSlotStrings(file, key, strings, glyphs, out);
    }
  }
  const auto support = doc.find("listSupport");
  // The order of these tests matters: the iterator is used only once the key is known to exist,
  // and the size is settled before the loop in the else branch indexes the flags.
  if (support == doc.end() || !support->is_array() || support->size() != static_cast<size_t>(kLanguageSlotCount) ||
      !std::all_of(support->begin(), support->end(), [](const json& v) { return v.is_boolean(); })) {
    out.push_back(file + ": listSupport: expected " + std::to_string(kLanguageSlotCount) + " true or false flags");
  } else {
    for (int slot = kLanguageMirrorFirst; slot < kLanguageMirrorFirst + kLanguageMirrorCount; ++slot) {
      if ((*support)[slot] != (*support)[slot - kLanguageMirrorFirst]) {
        out.push_back(file + ": listSupport[" + std::to_string(slot) + "]: differs from slot " +
                      std::to_string(slot - kLanguageMirrorFirst));
      }
    }
  }
}

void CheckBuiltTexts(const json& doc, const std::string& file, Problems& out) {
  // CheckSlotHeader has already reported a missing or wrong title, and without one there is
  // nothing to compare with.
  if (!doc.is_object() || !doc.contains("gameName") || !doc["gameName"].is_string()) return;
  const std::string gameName = doc["gameName"].get<std::string>();
  // Applies one rule to each slot of a text that is no mirror. A key that is not found and entries
  // that are not strings are passed over here.
  const auto each = [&](const char* key, auto&& rule, const std::string& problem) {
    const json* slots = FindText(doc, key);
    if (slots == nullptr) return;
    for (size_t slot = 0; slot < slots->size(); ++slot) {
      // Slots 10 to 19 only repeat 0 to 9; a twin that differs is reported on its own.
      if (slot >= static_cast<size_t>(kLanguageMirrorFirst) &&
          slot < static_cast<size_t>(kLanguageMirrorFirst + kLanguageMirrorCount)) {
        continue;
      }
      const json& v = (*slots)[slot];
      if (v.is_string() && !rule(v.get<std::string>())) {
        out.push_back(file + ": " + key + "[" + std::to_string(slot) + "]: " + problem);
      }
    }
  };
  each("notifiTitle", [&](const std::string& s) { return s == gameName; },
       "must be the game name \"" + gameName + "\"");
  // The text must be longer than the name it starts with, so the bare name fails.
  each("menuInforDetail",
       [&](const std::string& s) { return s.size() > gameName.size() && s.compare(0, gameName.size(), gameName) == 0; },
       "must be the game name followed by a sentence");
  // The empty test must stand before the access to slot 0. That slot's text is the model for all
  // others, so this one must not be translated.
  if (const json* start = FindText(doc, "menuInforStart"); start != nullptr && !start->empty() && (*start)[0].is_string()) {
    const std::string first = (*start)[0].get<std::string>();
    each("menuInforStart", [&](const std::string& s) { return s == first; },
         "must be \"" + first + "\" as in slot 0");
  }
  // Gathers the Apply texts of all slots, so a Cancel text is refused if it equals Apply in any
  // language, not just in its own slot.
  std::set<std::string> apply;
  if (const json* slots = FindText(doc, "menuApply"); slots != nullptr) {
    for (const json& v : *slots) {
      if (v.is_string()) apply.insert(v.get<std::string>());
    }
  }
  each("menuCancel", [&](const std::string& s) { return apply.count(s) == 0; },
       "is also a menuApply text; the missions dialog tells Apply from Cancel by its text");
}

void CheckFonts(const std::vector<LanguageFontSlot>& slots, const std::vector<std::string>& langShort,
                FaceCoverage& coverage, Problems& out) {
  const std::string file = kLanguageFontsFile;
  for (size_t slot = 0; slot < slots.size(); ++slot) {
    const std::string where = file + ": slots[" + std::to_string(slot) + "]";
    // The codes may be missing when the main table could not be read; the faces are then still
    // checked without them.
    if (slot < langShort.size() && slots[slot].code != langShort[slot]) {
      out.push_back(where + ".code: \"" + slots[slot].code + "\", but the slot's language code is \"" +
                    langShort[slot] + "\"");
    }
    if (slot >= static_cast<size_t>(kLanguageMirrorFirst) &&
        slot < static_cast<size_t>(kLanguageMirrorFirst + kLanguageMirrorCount)) {
      const LanguageFontSlot& twin = slots[slot - kLanguageMirrorFirst];
      // Faces equal to the twin's have been opened already.
      if (SameFaces(slots[slot].faceA, twin.faceA) && SameFaces(slots[slot].faceB, twin.faceB)) continue;
      // Goes on to open the faces, since a mirror with faces of its own is not covered by the
      // check of its twin.
      out.push_back(where + ": faces differ from slot " + std::to_string(slot - kLanguageMirrorFirst));
    }
    CheckFaceOpens(slots[slot].faceA, where + ".a", coverage, out);
    CheckFaceOpens(slots[slot].faceB, where + ".b", coverage, out);
  }
}

Problems ValidateTablesDir(const std::filesystem::path& dir) {
  Problems out;
  FaceCoverage coverage;
  std::vector<LanguageFontSlot> fonts;
  GlyphCheck glyphs;
  json fontsDoc;
  if (ReadJsonFile(dir, kLanguageFontsFile, fontsDoc, out)) {
    std::string error;
    if (ParseLanguageFonts(fontsDoc, fonts, error)) {
      // Holds pointers to the two locals above, which live until the return. If the font list
      // fails to load or parse, both stay null and glyph checks are skipped.
      glyphs = {&fonts, &coverage};
    } else {
      out.push_back(std::string(kLanguageFontsFile) + ": " + error);
    }
  }

  std::vector<std::string> langShort;
  json all;
  if (ReadJsonFile(dir, kAllLanguagesFile, all, out)) {
    CheckSlotHeader(all, kAllLanguagesFile, glyphs, out);
    CheckTextTable(all, kAllLanguagesFile, AllLanguagesKeys(), glyphs, out);
    CheckBuiltTexts(all, kAllLanguagesFile, out);
    if (all.is_object() && all.contains("listLangShort") && all["listLangShort"].is_array()) {
      // An entry that is not a string becomes an empty code instead of being left out, so that the
      // codes keep their slot numbers.
      for (const json& code : all["listLangShort"]) langShort.push_back(code.is_string() ? code.get<std::string>() : "");
    }
  }
  json task;
  if (ReadJsonFile(dir, kLanguageTaskFile, task, out)) {
    CheckTextTable(task, kLanguageTaskFile, LanguageTaskKeys(), glyphs, out);
  }
  // CheckGlyphs passes over faces that do not open and relies on this call to report them.
  if (glyphs.slots != nullptr) CheckFonts(fonts, langShort, coverage, out);
  return out;
}

}  // namespace vt::tablecheck
