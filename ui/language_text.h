#pragma once
// The interface's texts in the player's language (Modules::indexLanguage), for the screens that
// fill their labels from the text tables.

#include "engine/scene/asset.h"
#include "engine/text/font.h"

#include <string>
#include <vector>

namespace vt {

class Text;

/// The string of a text key in the player's language, or "" before the tables are read.
const std::string& InLanguage(const std::vector<std::string>& key);
/// A task's text in the player's language, or "" for a task that does not exist.
const std::string& TaskText(int task);
/// Gives `text` the face of `family` for the player's language, when there is one.
void UseFont(Text* text, const std::vector<AssetRef<Font>>& family);
/// A label in the player's language: the key's string, in the face of `family`.
void SetLanguageText(Text* text, const std::vector<std::string>& key, const std::vector<AssetRef<Font>>& family);

}  // namespace vt
