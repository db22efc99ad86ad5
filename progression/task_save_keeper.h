#pragma once
// Writes the task book's save that waited for a run's frames to be over: once no run plays (its
// end, a pause, the menu) and when the scene goes away, so that a task done is never left
// unsaved by a game that ends normally.

#include "engine/scene/component.h"

namespace vt {

class TaskSaveKeeper : public Component {
  VT_COMPONENT(TaskSaveKeeper)
 public:
  void Update() override;
  void OnDestroy() override;
};

}  // namespace vt
