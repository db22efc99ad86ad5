#include "engine/input/input.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vt {

namespace {
constexpr std::size_t kKeys = static_cast<std::size_t>(Key::kCount);
constexpr std::size_t kPadButtons = static_cast<std::size_t>(PadButton::kCount);
constexpr std::size_t kAxes = static_cast<std::size_t>(PadAxis::kCount);

struct State {
  std::array<bool, kKeys> held{};
  std::array<bool, kKeys> wentDown{};
  std::array<bool, kKeys> pendingDown{};
  std::array<bool, kPadButtons> padHeld{};
  std::array<bool, kPadButtons> padWentDown{};
  std::array<bool, kPadButtons> padPendingDown{};
  std::array<float, kAxes> fedAxis{};
  std::array<float, kAxes> axis{};
  // The direction the left stick is pushed in, kNone while it is not.
  PadButton stickPush = PadButton::kNone;
  PointerState pointer;
  bool fingerDown = false;     // the finger is on the screen (as fed)
  bool pressedSince = false;   // a press arrived since the last frame
  bool releasedSince = false;  // a release arrived since the last frame
  Vec2 fedPosition{0, 0};
  Vec2 releasePosition{0, 0};
  Vec2 screen{540, 960};
};
State& S() {
  static State s;
  return s;
}
std::size_t K(Key k) { return static_cast<std::size_t>(k); }
std::size_t P(PadButton b) { return static_cast<std::size_t>(b); }
std::size_t A(PadAxis a) { return static_cast<std::size_t>(a); }

// The left stick's push for this frame: a new push goes down in the direction of the larger
// axis; a push lasts until the stick is back near its centre.
void UpdateStickPush(State& s) {
  const float x = s.axis[A(PadAxis::kLeftX)], y = s.axis[A(PadAxis::kLeftY)];
  const float reach = std::max(std::fabs(x), std::fabs(y));
  if (s.stickPush != PadButton::kNone && reach < Input::kStickRelease) {
    s.padHeld[P(s.stickPush)] = false;
    s.stickPush = PadButton::kNone;
  }
  if (s.stickPush == PadButton::kNone && reach > Input::kStickPush) {
    s.stickPush = std::fabs(x) > std::fabs(y) ? (x < 0 ? PadButton::kStickLeft : PadButton::kStickRight)
                                              : (y < 0 ? PadButton::kStickUp : PadButton::kStickDown);
    s.padHeld[P(s.stickPush)] = true;
    s.padWentDown[P(s.stickPush)] = true;
  }
}
}  // namespace

Key KeyForCharacter(char c) {
  static constexpr Key kLetters[] = {Key::kA, Key::kB, Key::kC, Key::kD, Key::kE, Key::kF, Key::kG, Key::kH, Key::kI,
                                     Key::kJ, Key::kK, Key::kL, Key::kM, Key::kN, Key::kO, Key::kP, Key::kQ, Key::kR,
                                     Key::kS, Key::kT, Key::kU, Key::kV, Key::kW, Key::kX, Key::kY, Key::kZ};
  if (c >= 'a' && c <= 'z') return kLetters[c - 'a'];
  if (c >= 'A' && c <= 'Z') return kLetters[c - 'A'];
  if (c >= '0' && c <= '9') return static_cast<Key>(static_cast<int>(Key::k0) + (c - '0'));
  return Key::kNone;
}

bool Input::GetKeyDown(Key key) { return S().wentDown[K(key)]; }
bool Input::GetKey(Key key) { return S().held[K(key)]; }
const PointerState& Input::pointer() { return S().pointer; }
Vec2 Input::screenSize() { return S().screen; }

bool Input::GetPadButtonDown(PadButton button) { return S().padWentDown[P(button)]; }
bool Input::GetPadButton(PadButton button) { return S().padHeld[P(button)]; }

float Input::GetPadAxis(PadAxis axis) {
  const float v = S().axis[A(axis)];
  return std::fabs(v) < kStickDeadZone ? 0.0f : v;
}

float Input::RawPadAxis(PadAxis axis) { return S().axis[A(axis)]; }

void Input::FeedKey(Key key, bool down) {
  State& s = S();
  if (down && !s.held[K(key)]) s.pendingDown[K(key)] = true;
  s.held[K(key)] = down;
}

void Input::FeedPadButton(PadButton button, bool down) {
  // The stick's pushes are read from its axes, never fed.
  if (button == PadButton::kNone || button >= kFirstStickButton) return;
  State& s = S();
  if (down && !s.padHeld[P(button)]) s.padPendingDown[P(button)] = true;
  s.padHeld[P(button)] = down;
}

void Input::FeedPadAxis(PadAxis axis, float value) {
  if (axis >= PadAxis::kCount || !std::isfinite(value)) return;
  S().fedAxis[A(axis)] = std::clamp(value, -1.0f, 1.0f);
}

void Input::FeedPointerDown(const Vec2& position) {
  State& s = S();
  if (s.fingerDown) return;  // a second finger is ignored
  s.fingerDown = true;
  s.pressedSince = true;
  // A release and a new press within one frame read as a fresh press.
  s.releasedSince = false;
  s.fedPosition = position;
  s.pointer.downPosition = position;
}

void Input::FeedPointerMove(const Vec2& position) {
  State& s = S();
  if (s.fingerDown) s.fedPosition = position;
  else if (!s.releasedSince) s.fedPosition = position;
}

void Input::FeedPointerUp(const Vec2& position) {
  State& s = S();
  if (!s.fingerDown) return;
  s.fingerDown = false;
  s.releasedSince = true;
  s.fedPosition = position;
  s.releasePosition = position;
}

void Input::SetScreenSize(const Vec2& size) { S().screen = size; }

void Input::BeginFrame() {
  State& s = S();
  s.wentDown = s.pendingDown;
  s.pendingDown = {};
  s.padWentDown = s.padPendingDown;
  s.padPendingDown = {};
  s.axis = s.fedAxis;
  UpdateStickPush(s);
  PointerState& p = s.pointer;
  const Vec2 previous = p.position;
  // A press and release within one frame still shows as a down this frame and an up the next.
  if (s.pressedSince) {
    p.phase = PointerPhase::kDown;
    s.pressedSince = false;
  } else if (s.releasedSince && p.pressed()) {
    p.phase = PointerPhase::kUp;
    s.releasedSince = false;
  } else if (p.pressed()) {
    p.phase = PointerPhase::kHeld;
  } else {
    p.phase = PointerPhase::kNone;
  }
  if (p.phase == PointerPhase::kUp) p.position = s.releasePosition;
  else if (p.phase == PointerPhase::kDown && s.releasedSince) p.position = p.downPosition;
  else p.position = s.fedPosition;
  p.delta = p.phase == PointerPhase::kDown ? Vec2(0, 0) : p.position - previous;
}

void Input::Reset() { S() = State{}; }

}  // namespace vt
