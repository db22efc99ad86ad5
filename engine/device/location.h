#pragma once
// The device's location service. A desktop has none: it reports the service as disabled by
// the user. Tests (and a future platform) install their own provider.

#include <memory>

namespace vt::device {

enum class LocationStatus { stopped, initializing, running, failed };

struct LocationData {
  float latitude = 0;
  float longitude = 0;
};

class LocationService {
 public:
  virtual ~LocationService() = default;
  virtual bool isEnabledByUser() const = 0;
  virtual void Start() = 0;
  virtual void Stop() = 0;
  virtual LocationStatus status() const = 0;
  virtual LocationData lastData() const = 0;
};

/// The service in use (the desktop one unless replaced).
LocationService& Location();
/// Replaces the service; null restores the desktop one.
void SetLocationService(std::shared_ptr<LocationService> service);

}  // namespace vt::device
