#pragma once
// Small text helpers used across the engine and the game.

#include <string>
#include <string_view>
#include <vector>

namespace vt {

/// Splits on a separator keeping empty parts: "a;;b" gives {"a", "", "b"}, "" gives {""}.
std::vector<std::string> Split(std::string_view text, char separator);
std::string Join(const std::vector<std::string>& parts, std::string_view separator);
bool StartsWith(std::string_view text, std::string_view prefix);
bool EndsWith(std::string_view text, std::string_view suffix);
std::string Trim(std::string_view text);
/// Removes every trailing occurrence of the character.
std::string TrimEnd(std::string_view text, char c);
/// Strict decimal integer: optional '-', digits only, in range. False on anything else.
bool ParseInt(std::string_view text, long long& out);
/// Strict decimal real (invariant, '.' separator). False on anything else.
bool ParseFloat(std::string_view text, double& out);
/// Invariant decimal text of a real with the shortest form that reads back the same.
std::string FormatFloat(double value);

}  // namespace vt
