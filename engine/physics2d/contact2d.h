#pragma once
// Contact begin events of the 2D world. A component that wants them also derives from
// ContactReceiver2D; the events go to the components of the body's object and, for a fixture
// on a child, of the fixture's own object.

#include "engine/base/math.h"

namespace vt {

class Fixture2D;
class SceneObject;

struct Contact2D {
  /// The other fixture and its object.
  Fixture2D* other = nullptr;
  SceneObject* otherObject = nullptr;
  /// The receiver's own fixture in this contact.
  Fixture2D* self = nullptr;
  /// A sensor was involved: the shapes overlap, nothing was pushed and there are no points.
  bool sensor = false;
  /// Mean contact point in interface units and the unit normal toward the receiver; zero for
  /// sensors.
  Vec2 point{0};
  Vec2 normal{0};
};

class ContactReceiver2D {
 public:
  virtual ~ContactReceiver2D() = default;
  virtual void OnContactBegin2D(const Contact2D& contact) = 0;
};

}  // namespace vt
