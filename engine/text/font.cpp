/*
 * Turns a font's data name into a chain of faces, finds their files and opens them through SDL_ttf
 * one size at a time. FromName only parses; a file is searched for and opened when Strike first
 * needs it, either directly or through Probe for a glyph look-up. Each face keeps its path, its
 * open strikes and a failure flag, so searching, opening and complaining are not repeated. FaceFor
 * walks the chain in order and settles which face draws a character.
 */
#include "engine/text/font.h"

#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/base/strings.h"
#include "engine/scene/asset.h"
#include "engine/text/char_classes.h"
#include "engine/text/rich_text.h"
#include "engine/text/utf8.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace vt {

namespace {

constexpr int kMaxPixelSize = 512;
constexpr int kMaxOutline = 32;
// The size opened just to ask which glyphs a face has, when no other strike is open yet.
constexpr int kProbePixelSize = 16;

bool EnsureTtf() {
  // Never shut down: fonts live in process-wide tables that outlast any caller.
  static const bool ready = [] {
    // The outcome is kept for the life of the process, so a failed start is logged once and not
    // tried again.
    if (TTF_WasInit() || TTF_Init() == 0) return true;
    Log(std::string("text: SDL_ttf did not start: ") + TTF_GetError());
    return false;
  }();
  return ready;
}

std::vector<std::filesystem::path> SystemFontDirs() {
  std::vector<std::filesystem::path> dirs;
  const char* env = std::getenv("XDG_DATA_DIRS");
  // An empty variable counts as unset. Folder order matters: FindFontFile keeps the first file of
  // a given name.
  for (const std::string& d : Split(env && *env ? env : "/usr/local/share:/usr/share", ':'))
    if (!d.empty()) dirs.push_back(std::filesystem::path(d) / "fonts");
  if (std::find(dirs.begin(), dirs.end(), std::filesystem::path("/usr/share/fonts")) == dirs.end())
    dirs.emplace_back("/usr/share/fonts");
  return dirs;
}

// Mong is absent although IsJoiningScript lists it: its words are shaped whole but not right to
// left.
bool ScriptIsRightToLeft(std::string_view script) {
  return script == "Arab" || script == "Hebr" || script == "Syrc" || script == "Thaa" || script == "Nkoo";
}

// What a face is shaped as when its data name gives no script: the CJK collections hold
// Japanese, Korean, Simplified and Traditional Chinese faces in that order.
std::string GuessScript(const std::string& file, int index) {
  if (file.find("Arabic") != std::string::npos) return "Arab";
  if (file.find("Hebrew") != std::string::npos) return "Hebr";
  if (file.find("CJK") != std::string::npos) {
    static constexpr const char* kCjk[] = {"Jpan", "Hang", "Hans", "Hant", "Hant"};
    // Indexes past the table use its last entry, so face 7 of a CJK collection is taken as Hant.
    return kCjk[std::clamp(index, 0, 4)];
  }
  return "Latn";
}

// Peels the name from its end, the script first and then the index. "NotoSansCJK-Bold.ttc#1@Hang"
// gives script Hang, index 1 and the bare file name; without "@Hang" GuessScript reaches the same
// script from "CJK" and index 1. On failure the face may be half filled, so callers must drop it.
bool ParseFaceName(std::string_view text, FontFaceDesc& face) {
  std::string_view script;
  if (const std::size_t at = text.find('@'); at != std::string_view::npos) {
    script = text.substr(at + 1);
    text = text.substr(0, at);
    // This also refuses a name that ends in a bare '@'.
    if (script.size() != 4) return false;
  }
  if (const std::size_t hash = text.rfind('#'); hash != std::string_view::npos) {
    long long index = 0;
    if (!ParseInt(text.substr(hash + 1), index) || index < 0 || index > 64) return false;
    face.index = static_cast<int>(index);
    text = text.substr(0, hash);
  }
  if (text.empty()) return false;
  face.file = std::string(text);
  face.script = script.empty() ? GuessScript(face.file, face.index) : std::string(script);
  face.rightToLeft = ScriptIsRightToLeft(face.script);
  return true;
}

}  // namespace

std::filesystem::path FindFontFile(const std::string& file) {
  std::error_code ec;
  const std::filesystem::path given(file);
  // A bare file name is not taken from the working directory; only a name with a folder part is
  // tried as given.
  if (given.has_parent_path() && std::filesystem::is_regular_file(given, ec)) return given;
  if (const auto asset = AssetPath(std::filesystem::path("fonts") / file); std::filesystem::is_regular_file(asset, ec))
    return asset;
  // File name -> first match in folder order, scanned once.
  static const auto index = [] {
    // Built on the first name that gets this far and kept from then on, so fonts installed while
    // the program runs are not noticed.
    std::map<std::string, std::filesystem::path> found;
    for (const auto& dir : SystemFontDirs()) {
      std::error_code walkError;
      std::filesystem::recursive_directory_iterator it(dir, std::filesystem::directory_options::skip_permission_denied,
                                                       walkError);
      // Error codes replace exceptions here: a folder that cannot be read ends its own walk, and
      // the files found so far are kept. emplace ignores a name already present, which is what
      // makes the first match win.
      for (; !walkError && it != std::filesystem::recursive_directory_iterator(); it.increment(walkError))
        if (it->is_regular_file(walkError)) found.emplace(it->path().filename().string(), it->path());
    }
    return found;
  }();
  // Only the file name is looked up, so a path that no longer exists can still resolve to a system
  // font of the same name.
  const auto it = index.find(given.filename().string());
  return it == index.end() ? std::filesystem::path() : it->second;
}

Font::Font(FontDesc desc, std::string name) : desc_(std::move(desc)), name_(std::move(name)) {
  // faces_ runs parallel to desc_.faces and is never resized later; both are indexed by the face
  // number.
  faces_.resize(desc_.faces.size());
  if (name_.empty() && !desc_.faces.empty()) name_ = desc_.faces[0].file;
}

Font::~Font() = default;

std::shared_ptr<Font> Font::FromName(std::string_view name) {
  FontDesc desc;
  // One malformed part rejects the whole name, fallbacks included.
  for (const std::string& part : Split(name, '|')) {
    FontFaceDesc face;
    if (!ParseFaceName(Trim(part), face)) {
      Log("text: font name \"" + std::string(name) + "\" is not file[#index][@Script][|fallback...]");
      return nullptr;
    }
    desc.faces.push_back(std::move(face));
  }
  return std::make_shared<Font>(std::move(desc), std::string(name));
}

void Font::InstallAssetLoader() {
  Assets<Font>::SetLoader([](const std::string& name) { return FromName(name); });
}

bool Font::ok() { return Probe(0) != nullptr; }

FontStrike* Font::Strike(int face, int pixelSize, int outline) {
  if (face < 0 || face >= faceCount() || !EnsureTtf()) return nullptr;
  Face& f = faces_[static_cast<std::size_t>(face)];
  // A missing or unopenable file marks the face for good, which keeps the log to one line however
  // often layout asks.
  if (f.failed) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  outline = std::clamp(outline, 0, kMaxOutline);
  // Outlines run from 0 to 32, so 33 keys per size keep every pair distinct: size 16 with outline
  // 2 is 16 * 33 + 2 = 530. The clamps above must come first, or keys could collide.
  const int key = pixelSize * (kMaxOutline + 1) + outline;
  if (auto it = f.strikes.find(key); it != f.strikes.end()) return it->second.get();

  const FontFaceDesc& d = desc_.faces[static_cast<std::size_t>(face)];
  if (f.path.empty()) {
    f.path = FindFontFile(d.file);
    if (f.path.empty()) {
      f.failed = true;
      Log("text: font file \"" + d.file + "\" is in no font folder");
      return nullptr;
    }
  }
  TTF_Font* ttf = TTF_OpenFontIndex(f.path.c_str(), pixelSize, d.index);
  if (!ttf) {
    f.failed = true;
    Log("text: cannot open " + f.path.string() + " face " + std::to_string(d.index) + ": " + TTF_GetError());
    return nullptr;
  }
  TTF_SetFontHinting(ttf, TTF_HINTING_LIGHT);
  if (TTF_SetFontScriptName(ttf, d.script.c_str()) != 0) Log("text: unknown script \"" + d.script + "\" for " + d.file);
  TTF_SetFontDirection(ttf, d.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
  // Set before the strike is built, because its constructor reads the line metrics and an outline
  // changes them.
  if (outline > 0) TTF_SetFontOutline(ttf, outline);
  // The strike takes over the TTF_Font and closes it in its destructor.
  auto strike = std::make_unique<FontStrike>(ttf, pixelSize, outline);
  FontStrike* raw = strike.get();
  f.strikes.emplace(key, std::move(strike));
  // The raw pointer stays good because strikes are held by unique_ptr and none is removed while
  // the font lives.
  if (!f.probe) f.probe = raw;
  return raw;
}

// Which glyphs a face has does not depend on size, so the first strike opened serves for every
// look-up.
FontStrike* Font::Probe(int face) {
  if (face < 0 || face >= faceCount()) return nullptr;
  Face& f = faces_[static_cast<std::size_t>(face)];
  return f.probe ? f.probe : Strike(face, kProbePixelSize);
}

int Font::FaceFor(char32_t c) {
  // Fallback files are opened only when the faces before them lack the character.
  for (int i = 0; i < faceCount(); ++i)
    if (FaceHas(i, c)) return i;
  return -1;
}

bool Font::FaceHas(int face, char32_t c) {
  FontStrike* s = Probe(face);
  return s && s->Provides(c);
}

void Font::MissingCodePoints(std::string_view text, std::vector<char32_t>& out, bool richText) {
  int open = 0;
  for (std::size_t i = 0; i < text.size();) {
    RichTag tag;
    // A closing tag counts only while a colour is open; a stray one is plain text whose characters
    // need glyphs. StripRichText applies the same rule.
    if (richText && text[i] == '<' && ParseRichTag(text, i, tag) &&
        (tag.kind == RichTag::Kind::kOpenColor || open > 0)) {
      open += tag.kind == RichTag::Kind::kOpenColor ? 1 : -1;
      i += tag.length;
      continue;
    }
    const char32_t c = DecodeUtf8(text, i);
    // The range from 0x200B covers the zero-width space, the joiners and the direction marks,
    // which draw nothing; 0xFEFF is the byte order mark.
    if (c < 0x20 || c == 0x7F || IsBreakingSpace(c) || c == 0xA0 || (c >= 0x200B && c <= 0x200F) || c == 0xFEFF)
      continue;
    if (!HasGlyph(c) && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  }
}

}  // namespace vt
