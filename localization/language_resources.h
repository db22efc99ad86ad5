#pragma once
// The fonts and flags of the language slots, made from fonts.json and the flag pictures.

namespace vt {

/// Fills AllLanguages::listFontLangA/B from LanguageFonts (each face with its fallbacks) and
/// listIconLang with the flag of each slot's language ("flag/GB" for English ...). Call after
/// LoadLanguageTables and after the flag pictures are made; slots without a face keep the
/// interface's default font.
void MakeLanguageResources();

}  // namespace vt
