#pragma once
// Which keys and pad buttons do what in a run. The player may change them in "controls.json"
// in the data folder:
//   {"keys": {"jump": ["Up", "W"], "hoverboard": ["K"]}, "pad": {"roll": ["B", "DpadDown"]}}
// with the names of the input scripts (engine/input/input_script.h). An action left out keeps
// its defaults; a bad entry is reported and keeps them too. The game never writes the file.

#include "engine/input/input.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

enum class RunAction : std::uint8_t { jump, roll, left, right, hoverboard, pause, count };

/// "jump", "roll", "left", "right", "hoverboard", "pause".
const char* RunActionName(RunAction action);

struct ControlBindings {
  /// Keys, and pad buttons, one action may have.
  static constexpr std::size_t kMaxPerAction = 4;
  static constexpr const char* kFileName = "controls.json";
  struct Binding {
    std::array<Key, kMaxPerAction> keys{};
    std::array<PadButton, kMaxPerAction> buttons{};
    bool operator==(const Binding&) const = default;
  };
  std::array<Binding, static_cast<std::size_t>(RunAction::count)> actions{};

  static ControlBindings Defaults();
  const Binding& operator[](RunAction action) const { return actions[static_cast<std::size_t>(action)]; }
  Binding& operator[](RunAction action) { return actions[static_cast<std::size_t>(action)]; }
  /// One of the action's keys, or of its pad buttons when `withPad`, went down this frame.
  bool Pressed(RunAction action, bool withPad = true) const;
  bool operator==(const ControlBindings&) const = default;
};

/// Bindings from the text of a bindings file, starting from the defaults; each problem adds a
/// line to `problems` and leaves what it concerns at its default.
ControlBindings ParseControlBindings(std::string_view text, std::vector<std::string>& problems);
/// The player's bindings file: the defaults when there is none; problems are logged.
ControlBindings LoadControlBindings(const std::filesystem::path& file);

}  // namespace vt
