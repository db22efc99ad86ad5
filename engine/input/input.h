#pragma once
// Input as game code reads it, once per frame: keys that went down this frame, and the
// pointer (the mouse acts as a finger; only the first touch counts) with its phase. Positions
// are screen pixels, origin top-left, y down. Back ends (the SDL window, the replay player)
// feed events between frames; BeginFrame turns them into this frame's state.

#include "engine/base/math.h"

#include <cstdint>

namespace vt {

enum class Key : std::uint8_t {
  kNone,
  kLeft,
  kRight,
  kUp,
  kDown,
  kW,
  kA,
  kS,
  kD,
  kSpace,
  kEscape,  // also the Android back key
  kReturn,
  kF11,     // full-screen toggle
  kCount
};

enum class PointerPhase : std::uint8_t { kNone, kDown, kHeld, kUp };

struct PointerState {
  PointerPhase phase = PointerPhase::kNone;
  Vec2 position{0, 0};       // this frame
  Vec2 downPosition{0, 0};   // where the press began
  Vec2 delta{0, 0};          // moved since the last frame
  bool pressed() const { return phase == PointerPhase::kDown || phase == PointerPhase::kHeld; }
};

class Input {
 public:
  /// True only in the frame the key went down.
  static bool GetKeyDown(Key key);
  /// True while the key is held.
  static bool GetKey(Key key);
  static const PointerState& pointer();
  /// Screen size in pixels.
  static Vec2 screenSize();
  /// A phone or tablet (never on the desktop).
  static bool isMobilePlatform() { return false; }

  // --- fed by back ends ---
  static void FeedKey(Key key, bool down);
  /// A press, move or release of the first finger (or the mouse's left button).
  static void FeedPointerDown(const Vec2& position);
  static void FeedPointerMove(const Vec2& position);
  static void FeedPointerUp(const Vec2& position);
  static void SetScreenSize(const Vec2& size);
  /// Turns what was fed since the last call into this frame's state.
  static void BeginFrame();
  static void Reset();
};

}  // namespace vt
