#pragma once
// Input as game code reads it, once per frame: keys that went down this frame, the pointer
// (the mouse acts as a finger; only the first touch counts) with its phase, and the game
// controller. Positions are screen pixels, origin top-left, y down. Back ends (the SDL window
// and its controllers, the replay player) feed events between frames; BeginFrame turns them
// into this frame's state.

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
  // The rest of the letters and the digits, for bindings a player chooses.
  kB, kC, kE, kF, kG, kH, kI, kJ, kK, kL, kM, kN, kO, kP, kQ, kR, kT, kU, kV, kX, kY, kZ,
  k0, k1, k2, k3, k4, k5, k6, k7, k8, k9,
  kTab,
  kShift,    // either shift key
  kControl,  // either control key
  kCount
};

/// A letter (either case) or digit as a key; kNone for any other character.
Key KeyForCharacter(char c);

/// The buttons of a game controller, named by their place on the common pad: A is the bottom
/// face button, B the right, X the left, Y the top. Every connected controller feeds the same
/// pad. The kStick entries are read from the left stick (see Input::GetPadButtonDown); back
/// ends never feed them.
enum class PadButton : std::uint8_t {
  kNone,
  kA,
  kB,
  kX,
  kY,
  kBack,
  kStart,
  kLeftShoulder,
  kRightShoulder,
  kDpadUp,
  kDpadDown,
  kDpadLeft,
  kDpadRight,
  kStickUp,
  kStickDown,
  kStickLeft,
  kStickRight,
  kCount
};
constexpr PadButton kFirstStickButton = PadButton::kStickUp;

enum class PadAxis : std::uint8_t { kLeftX, kLeftY, kRightX, kRightY, kCount };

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
  /// A stick nearer its centre than this fraction of its travel reads 0.
  static constexpr float kStickDeadZone = 0.2f;
  /// The left stick pushed past this fraction of its travel is one push (a kStick button going
  /// down, the direction of its larger axis); it must come back inside kStickRelease before it
  /// can push again, so a stick held out or wobbling at the edge pushes once.
  static constexpr float kStickPush = 0.5f;
  static constexpr float kStickRelease = 0.3f;

  /// True only in the frame the key went down.
  static bool GetKeyDown(Key key);
  /// True while the key is held.
  static bool GetKey(Key key);
  static const PointerState& pointer();
  /// Screen size in pixels.
  static Vec2 screenSize();
  /// A phone or tablet (never on the desktop).
  static bool isMobilePlatform() { return false; }

  /// True only in the frame the pad button went down (for kStick: the frame of the push).
  static bool GetPadButtonDown(PadButton button);
  /// True while the pad button is held (for kStick: while the stick stays pushed).
  static bool GetPadButton(PadButton button);
  /// -1 to 1, 0 inside the dead zone; x grows to the right and y downwards, as on screen.
  static float GetPadAxis(PadAxis axis);

  // --- fed by back ends ---
  static void FeedKey(Key key, bool down);
  /// A press, move or release of the first finger (or the mouse's left button).
  static void FeedPointerDown(const Vec2& position);
  static void FeedPointerMove(const Vec2& position);
  static void FeedPointerUp(const Vec2& position);
  static void SetScreenSize(const Vec2& size);
  /// A pad button (not a kStick one) pressed or let go.
  static void FeedPadButton(PadButton button, bool down);
  /// A stick axis at `value` (-1 to 1, clamped), y downwards.
  static void FeedPadAxis(PadAxis axis, float value);
  /// Turns what was fed since the last call into this frame's state.
  static void BeginFrame();
  static void Reset();
  /// This frame's axis value before the dead zone (what a recorder writes).
  static float RawPadAxis(PadAxis axis);
};

}  // namespace vt
