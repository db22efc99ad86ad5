#include "online/get_country_player.h"

#include "core/modules.h"
#include "core/save_load_data.h"
#include "engine/base/log.h"
#include "engine/device/device.h"
#include "engine/device/location.h"
#include "engine/net/http.h"
#include "online/country_codes.h"
#include "online/geocoding_reply.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace vt {

namespace {
// A coordinate as the service reads it: plain decimal with a point, never an exponent, and as
// many digits as tell the float apart (to_chars ignores the locale). Whole degrees keep ".0";
// a position that is not a number sends the origin.
std::string Decimal(float v) {
  if (!std::isfinite(v)) return "0.0";
  char buf[64];
  // Adding zero turns -0 into 0.
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v + 0.0f, std::chars_format::fixed);
  if (ec != std::errc()) return "0.0";
  std::string out(buf, p);
  if (out.find('.') == std::string::npos) out += ".0";
  return out;
}
}  // namespace

std::string GetCountryPlayer::ToCountryCode(const std::string& language) { return vt::ToCountryCode(language); }

std::string GetCountryPlayer::GeocodeLink(float latitude, float longitude) const {
  return geocodeHost + "/maps/api/geocode/xml?latlng=" + Decimal(latitude) + "," + Decimal(longitude) + "&sensor=true";
}

void GetCountryPlayer::Start() {
  // Scene data may list its flags; by default every flag picture the game has drawn.
  if (listSpriteFlags.empty())
    for (const auto& [name, sprite] : Assets<Sprite>::All())
      if (name.rfind("flag/", 0) == 0 && name != "flag/WORLD") listSpriteFlags.emplace_back(name.substr(5), AssetRef<Sprite>(sprite, name));
  Modules.listSpriteFlags = listSpriteFlags;
  const std::string stored = SaveLoadData::LoadData(nameVarCodeCountry, true);
  if (stored.empty() || stored == "Null")
    SaveLoadData::SaveData(nameVarCodeCountry, ToCountryCode(device::SystemLanguage()), true);
  if (device::Location().isEnabledByUser()) StartRoutine(Lookup());
  else lookupFinished = true;
}

Routine GetCountryPlayer::Lookup() {
  device::LocationService& location = device::Location();
  location.Start();
  maximumWait = maximumWaitStart;
  while (location.status() == device::LocationStatus::initializing && maximumWait >= 1) {
    co_await WaitSeconds(1);
    --maximumWait;
  }
  if (location.status() == device::LocationStatus::initializing || location.status() == device::LocationStatus::failed) {
    location.Stop();
    lookupFinished = true;
    co_return;
  }
  const device::LocationData where = location.lastData();
  location.Stop();

  std::string link = GeocodeLink(where.latitude, where.longitude);
  if (const char* key = std::getenv("VT_GEOCODE_KEY"); key && *key) link += "&key=" + HttpRequest::Escape(key);
  auto request = HttpRequest::Get(link);
  co_await WaitRequest(*request);
  if (!request->error().empty()) {
    // The address holds the position and maybe the key: it stays out of the log.
    Log("country lookup failed: " + request->error());
    lookupFinished = true;
    co_return;
  }
  if (auto code = CountryFromGeocodingReply(request->text())) SaveLoadData::SaveData(nameVarCodeCountry, *code, true);
  lookupFinished = true;
}

}  // namespace vt
