#pragma once
// The controller of a page. Every page container has a child named "MainCamera" that carries
// it; opening a page shows the container and calls CallStart().

#include "engine/scene/component.h"

namespace vt {

class SceneObject;

class PageController : public Component {
 public:
  virtual void CallStart() = 0;
};

/// Shows the container and starts the page controller on its "MainCamera" child (if any).
void OpenPage(SceneObject* container);

}  // namespace vt
