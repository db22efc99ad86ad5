/*
 * Turns the font document into language slots of two faces each and finds the font files on disk.
 * ParseLanguageFonts checks the outer shape and hands each face to ParseFace, which calls itself
 * for fallbacks and ResolveFontFile for the path. The lookup uses a file name index built once
 * from the folders of FontSearchDirs, so a font installed later is not seen until the process
 * restarts. Parsing stops at the first problem, and `where` carries the position down so that the
 * error can name it.
 */
#include "localization/language_fonts.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <map>
#include <string_view>
#include <system_error>

#include <nlohmann/json.hpp>

#include "localization/language_tables.h"

namespace vt {

std::vector<LanguageFontSlot> LanguageFonts::slots;

namespace {

// Checks the form only, one capital and three small ASCII letters; whether the code is a
// registered one is not checked.
bool IsScriptCode(const std::string& s) {
  if (s.size() != 4 || s[0] < 'A' || s[0] > 'Z') return false;
  for (int i = 1; i < 4; ++i) {
    if (s[i] < 'a' || s[i] > 'z') return false;
  }
  return true;
}

bool ParseFace(const nlohmann::json& j, const std::string& where, FontFace& face, std::string& error) {
  if (!j.is_object()) {
    error = where + ": expected an object";
    return false;
  }
  const auto file = j.find("file");
  if (file == j.end() || !file->is_string() || file->get<std::string>().empty()) {
    error = where + ".file: expected a font file name";
    return false;
  }
  face.file = file->get<std::string>();
  // The file index is keyed by bare file names, so a path could not match any entry.
  if (face.file.find('/') != std::string::npos || face.file.find('\\') != std::string::npos) {
    error = where + ".file: \"" + face.file + "\" is a path; give the file name only";
    return false;
  }
  const auto index = j.find("index");
  if (index != j.end()) {
    if (!index->is_number_integer() || index->get<int>() < 0) {
      error = where + ".index: expected a face index of 0 or more";
      return false;
    }
    face.index = index->get<int>();
  }
  const auto script = j.find("script");
  if (script == j.end() || !script->is_string() || !IsScriptCode(script->get<std::string>())) {
    error = where + ".script: expected an ISO 15924 code such as \"Latn\"";
    return false;
  }
  face.script = script->get<std::string>();
  const auto direction = j.find("direction");
  const std::string dir = direction != j.end() && direction->is_string() ? direction->get<std::string>() : "";
  if (dir != "ltr" && dir != "rtl") {
    error = where + ".direction: expected \"ltr\" or \"rtl\"";
    return false;
  }
  face.direction = dir == "rtl" ? TextDirection::rtl : TextDirection::ltr;
  face.path = ResolveFontFile(face.file);
  const auto fallbacks = j.find("fallbacks");
  if (fallbacks != j.end()) {
    if (!fallbacks->is_array()) {
      error = where + ".fallbacks: expected a list of faces";
      return false;
    }
    for (size_t i = 0; i < fallbacks->size(); ++i) {
      FontFace fallback;
      // A fallback obeys the same rules as a main face, and the position grows with each level, as
      // in "slots[2].a.fallbacks[0]".
      if (!ParseFace((*fallbacks)[i], where + ".fallbacks[" + std::to_string(i) + "]", fallback, error)) {
        return false;
      }
      face.fallbacks.push_back(std::move(fallback));
    }
  }
  return true;
}

}  // namespace

bool ParseLanguageFonts(const nlohmann::json& doc, std::vector<LanguageFontSlot>& slots, std::string& error) {
  const auto list = doc.is_object() ? doc.find("slots") : doc.end();
  if (!doc.is_object() || list == doc.end() || !list->is_array()) {
    error = "slots: expected a list of language slots";
    return false;
  }
  if (list->size() != static_cast<size_t>(kLanguageSlotCount)) {
    error = "slots: " + std::to_string(list->size()) + " entries, expected " + std::to_string(kLanguageSlotCount);
    return false;
  }
  // Parsing fills this separate list, so a failure halfway leaves the caller's slots as they were.
  std::vector<LanguageFontSlot> fresh(list->size());
  for (size_t i = 0; i < list->size(); ++i) {
    const nlohmann::json& entry = (*list)[i];
    const std::string where = "slots[" + std::to_string(i) + "]";
    if (!entry.is_object()) {
      error = where + ": expected an object";
      return false;
    }
    const auto code = entry.find("code");
    if (code == entry.end() || !code->is_string()) {
      error = where + ".code: expected the slot's language code";
      return false;
    }
    fresh[i].code = code->get<std::string>();
    // Pairs each key with the face it fills, so both go through the same checks; neither may be
    // missing.
    for (const auto& [key, face] : {std::pair{"a", &fresh[i].faceA}, std::pair{"b", &fresh[i].faceB}}) {
      const auto it = entry.find(key);
      if (it == entry.end()) {
        error = where + "." + key + ": missing";
        return false;
      }
      if (!ParseFace(*it, where + "." + key, *face, error)) return false;
    }
  }
  slots = std::move(fresh);
  return true;
}

std::vector<std::filesystem::path> FontSearchDirs() {
  std::vector<std::filesystem::path> dirs;
  const char* env = std::getenv("XDG_DATA_DIRS");
  const std::string_view dataDirs = env != nullptr && *env != '\0' ? env : "/usr/local/share:/usr/share";
  size_t start = 0;
  // The last piece has no colon after it: find gives npos, min turns that into the length, and
  // start then passes the end. "/a::/b" gives "/a" and "/b"; the empty piece is skipped.
  while (start <= dataDirs.size()) {
    const size_t end = std::min(dataDirs.find(':', start), dataDirs.size());
    if (end > start) dirs.push_back(std::filesystem::path(dataDirs.substr(start, end - start)) / "fonts");
    start = end + 1;
  }
  const std::filesystem::path system = "/usr/share/fonts";
  bool hasSystem = false;
  // Normalised before comparing, so a spelling such as "/usr/./share" does not get the system
  // folder scanned twice. Symbolic links are not resolved.
  for (const auto& dir : dirs) hasSystem = hasSystem || dir.lexically_normal() == system;
  if (!hasSystem) dirs.push_back(system);
  return dirs;
}

std::filesystem::path ResolveFontFile(const std::string& fileName) {
  // File name -> first match in search order, built on first use.
  static const std::map<std::string, std::filesystem::path> index = [] {
    std::map<std::string, std::filesystem::path> found;
    for (const auto& dir : FontSearchDirs()) {
      std::error_code ec;
      // Errors go to `ec` instead of being thrown: a folder that does not exist is passed over,
      // and an error while walking ends that folder but keeps what was found.
      std::filesystem::recursive_directory_iterator it(
          dir, std::filesystem::directory_options::skip_permission_denied, ec);
      for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // emplace does not replace an entry, so an earlier folder wins over a later one. Within
        // one folder the order is unspecified.
        if (it->is_regular_file(ec)) found.emplace(it->path().filename().string(), it->path());
      }
    }
    return found;
  }();
  const auto it = index.find(fileName);
  return it == index.end() ? std::filesystem::path() : it->second;
}

}  // namespace vt
