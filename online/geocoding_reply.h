#pragma once
// Reading the country out of a reverse-geocoding reply (XML).

#include <optional>
#include <string>

namespace vt {

/// The country code a reply names: the reply's "status" must be "OK", then the address
/// components of the first "result" are walked in order; the walk stops after the first
/// component typed "country", and the code is the last "short_name" read by then. None when
/// the reply does not parse, lacks those elements, names no country, or the code is not two
/// capital letters.
std::optional<std::string> CountryFromGeocodingReply(const std::string& xml);

}  // namespace vt
