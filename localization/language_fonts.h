#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace vt {

enum class TextDirection { ltr, rtl };

// One font face as fonts.json names it. The text renderer has no fallback of its own, so a face
// lists the faces to use, in order, for code points it lacks (the Arabic faces carry no Latin
// letters, yet the game's name and numbers with "+", "%" or "x" appear in Arabic text).
struct FontFace {
  std::string file;            // file name only, looked up in the font folders
  int index = 0;               // face index inside a .ttc collection
  std::string script;          // ISO 15924 code for shaping, e.g. "Latn", "Arab", "Hang"
  TextDirection direction = TextDirection::ltr;
  std::filesystem::path path;  // resolved file; empty when no font folder holds it
  std::vector<FontFace> fallbacks;
};

// The two faces of a language slot: A (heavy, for titles and buttons) and B (body text).
struct LanguageFontSlot {
  std::string code;  // the slot's language code, as in AllLanguages::listLangShort
  FontFace faceA;
  FontFace faceB;
};

// The faces of every language slot, filled by LoadLanguageTables(); empty before.
struct LanguageFonts {
  static std::vector<LanguageFontSlot> slots;
};

// Reads the contents of fonts.json into `slots` and resolves every file name. Returns false with
// one line naming the entry in `error` when the document does not have the expected shape; a file
// that no font folder holds is not an error here (its path stays empty).
bool ParseLanguageFonts(const nlohmann::json& doc, std::vector<LanguageFontSlot>& slots,
                        std::string& error);

// The folders searched, recursively, for font files: $XDG_DATA_DIRS/fonts (by default
// /usr/local/share/fonts and /usr/share/fonts), then /usr/share/fonts if it was not among them.
std::vector<std::filesystem::path> FontSearchDirs();

// The first file called `fileName` under the font folders, or an empty path. The folders are
// scanned once per process.
std::filesystem::path ResolveFontFile(const std::string& fileName);

}  // namespace vt
