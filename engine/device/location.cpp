#include "engine/device/location.h"

namespace vt::device {

namespace {
class DesktopLocation : public LocationService {
 public:
  bool isEnabledByUser() const override { return false; }
  void Start() override {}
  void Stop() override {}
  LocationStatus status() const override { return LocationStatus::stopped; }
  LocationData lastData() const override { return {}; }
};

std::shared_ptr<LocationService>& Current() {
  static std::shared_ptr<LocationService> service = std::make_shared<DesktopLocation>();
  return service;
}
}  // namespace

// The reference shares no ownership: fetch it again after SetLocationService, which drops this
// file's hold on the old provider.
LocationService& Location() { return *Current(); }

void SetLocationService(std::shared_ptr<LocationService> service) {
  Current() = service ? std::move(service) : std::make_shared<DesktopLocation>();
}

}  // namespace vt::device
