/*
 * Parses the XML with pugixml, locates the status and the first result by XPath, then reads the
 * country in one pass over that result's direct children. A failure at any step gives none, so
 * callers handle a single failure case.
 */
#include "online/geocoding_reply.h"

#include <pugixml.hpp>

#include <cstring>

namespace vt {

namespace {
// The text of a node's first child, or none when it has no child.
std::optional<std::string> FirstChildValue(const pugi::xml_node& node) {
  const pugi::xml_node child = node.first_child();
  if (!child) return std::nullopt;
  return std::string(child.value());
}

bool IsCountryCode(const std::string& code) {
  return code.size() == 2 && code[0] >= 'A' && code[0] <= 'Z' && code[1] >= 'A' && code[1] <= 'Z';
}
}  // namespace

std::optional<std::string> CountryFromGeocodingReply(const std::string& xml) {
  pugi::xml_document doc;
  if (!doc.load_buffer(xml.data(), xml.size())) return std::nullopt;
  const pugi::xml_node status = doc.select_node("//status").node();
  if (!status || FirstChildValue(status).value_or("") != "OK") return std::nullopt;
  const pugi::xml_node result = doc.select_node("//result").node();
  if (!result) return std::nullopt;

  // Both outlive a component because its parts are separate siblings. A component with short_name
  // "Paris" leaves "Paris" here; a later one overwrites it with "FR", and its type "country" ends
  // the walk with "FR".
  std::optional<std::string> countryCode;
  bool countryFound = false;
  for (pugi::xml_node component = result.first_child(); component; component = component.next_sibling()) {
    if (std::strcmp(component.name(), "address_component") != 0) continue;
    for (pugi::xml_node part = component.first_child(); part; part = part.next_sibling()) {
      if (std::strcmp(part.name(), "short_name") == 0) countryCode = FirstChildValue(part);
      else if (std::strcmp(part.name(), "type") == 0 && FirstChildValue(part).value_or("") == "country")
        countryFound = true;
    }
    // Tested only after the component's parts are read, so a short_name placed after the type
    // still counts.
    if (countryFound) break;
  }
  if (!countryFound || !countryCode || !IsCountryCode(*countryCode)) return std::nullopt;
  return countryCode;
}

}  // namespace vt
