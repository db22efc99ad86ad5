#include "engine/input/input.h"

#include <array>

namespace vt {

namespace {
struct State {
  std::array<bool, static_cast<std::size_t>(Key::kCount)> held{};
  std::array<bool, static_cast<std::size_t>(Key::kCount)> wentDown{};
  std::array<bool, static_cast<std::size_t>(Key::kCount)> pendingDown{};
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
}  // namespace

bool Input::GetKeyDown(Key key) { return S().wentDown[K(key)]; }
bool Input::GetKey(Key key) { return S().held[K(key)]; }
const PointerState& Input::pointer() { return S().pointer; }
Vec2 Input::screenSize() { return S().screen; }

void Input::FeedKey(Key key, bool down) {
  State& s = S();
  if (down && !s.held[K(key)]) s.pendingDown[K(key)] = true;
  s.held[K(key)] = down;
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
