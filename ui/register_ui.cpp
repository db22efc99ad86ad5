#include "ui/register_ui.h"

#include "ui/run_overlay.h"
#include "ui/runner_input.h"

namespace vt {

void RegisterUiComponents() {
  RegisterComponent<RunnerInput>();
  RegisterComponent<RunOverlay>();
}

}  // namespace vt
