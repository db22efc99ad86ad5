#pragma once

#include <string>

namespace vt {

/// The country code the game gives a device language (names as the device reports them,
/// "English", "Chinese (Simplified)", ...); "Null" for a language it does not list. The table
/// keeps the game's historic codes as they are (Czech "HK", Greek "JR", ...): they are stored
/// and sent to the leaderboards as such.
std::string ToCountryCode(const std::string& language);

}  // namespace vt
