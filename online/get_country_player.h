#pragma once
// Fills the player's country code: first a guess from the device language, then, when the
// user allows location, the country of the device's position as a reverse-geocoding service
// reports it. The position goes only to that service and never to the log.

#include "core/modules_records.h"
#include "engine/scene/component.h"

#include <string>
#include <vector>

namespace vt {

class GetCountryPlayer : public Component {
  VT_COMPONENT(GetCountryPlayer)
 public:
  std::string nameVarCodeCountry = "CodeCountry";
  std::vector<ListSpriteFlags> listSpriteFlags;
  /// The geocoding service (scheme and host); its path is "/maps/api/geocode/xml". https
  /// unless set otherwise. An access key, when the service wants one, comes from
  /// $VT_GEOCODE_KEY and is never stored, shown or logged.
  std::string geocodeHost = "https://maps.googleapis.com";
  /// Seconds the lookup waits for the location service to start.
  int maximumWaitStart = 20;

  void Reflect(FieldVisitor& v) override {
    v.Field("nameVarCodeCountry", nameVarCodeCountry);
    v.Field("listSpriteFlags", listSpriteFlags);
    v.Field("geocodeHost", geocodeHost);
  }

  void Start() override;

  /// The code of a device language; "Null" for one the game does not list.
  static std::string ToCountryCode(const std::string& language);
  /// The request address for a position (the key, if any, is added when sending).
  std::string GeocodeLink(float latitude, float longitude) const;

  // State of the lookup, for tests.
  int maximumWait = 0;
  bool lookupFinished = false;

 private:
  Routine Lookup();
};

}  // namespace vt
