/*
 * Maps a device's language name to the country code the game uses for it, by one exact lookup in a
 * fixed table.
 */
#include "online/country_codes.h"

#include <map>

namespace vt {

std::string ToCountryCode(const std::string& language) {
  // The table is built on the first call and reused by later ones.
  static const std::map<std::string, std::string> kCodes = {
      {"Afrikaans", "ZA"}, {"Arabic", "SA"},     {"Basque", "US"},     {"Belarusian", "BY"},
      {"Bulgarian", "BJ"}, {"Catalan", "ES"},    {"Chinese", "CN"},    {"Czech", "HK"},
      {"Danish", "DK"},    {"Dutch", "BE"},      {"English", "US"},    {"Estonian", "EE"},
      {"Faroese", "FU"},   {"Finnish", "FI"},    {"French", "FR"},     {"German", "DE"},
      {"Greek", "JR"},     {"Hebrew", "IL"},     {"Hungarian", "HU"},  {"Icelandic", "IS"},
      {"Indonesian", "ID"}, {"Italian", "IT"},   {"Japanese", "JP"},   {"Korean", "KR"},
      {"Latvian", "LV"},   {"Lithuanian", "LT"}, {"Norwegian", "NO"},  {"Polish", "PL"},
      {"Portuguese", "PT"}, {"Romanian", "RO"},  {"Russian", "RU"},    {"Serbo-Croatian", "SP"},
      {"Slovak", "SK"},    {"Slovenian", "SI"},  {"Spanish", "ES"},    {"Swedish", "SE"},
      {"Thai", "TH"},      {"Turkish", "TR"},    {"Ukrainian", "UA"},  {"Vietnamese", "VN"},
      {"Chinese (Simplified)", "CN"}, {"Chinese (Traditional)", "CN"}, {"Unknown", "Null"}};
  // The match is case-sensitive, so "english" gives "Null", the same answer as the listed
  // "Unknown"; find is used because a const map has no operator[].
  auto it = kCodes.find(language);
  return it == kCodes.end() ? "Null" : it->second;
}

}  // namespace vt
