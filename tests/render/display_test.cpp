// What the display feeds into vt::Input from the window's events: the game's keys (the
// phone's back key as Escape), the mouse as a finger, the first touch only, and quitting.

#include "engine/input/input.h"
#include "tests/render/offscreen_fixture.h"

#include <SDL.h>

namespace vt::test {
namespace {

// Pushes synthetic SDL events onto the queue and checks what Input reports after a frame has run.
// The helpers Key, Mouse and Finger each build one event and hand it to Push, and nothing is
// visible to the tests until Frame has ticked the engine and then called Input::BeginFrame. Input
// is reached through static calls and so outlives a single test, which is why it is reset on both
// sides of the fixture's own setup and teardown.
class DisplayEventsTest : public OffscreenTest {
 protected:
  void SetUp() override {
    Input::Reset();
    OffscreenTest::SetUp();
  }
  void TearDown() override {
    Input::Reset();
    OffscreenTest::TearDown();
  }
  // SDL_PushEvent returns 1 only when the event was queued; 0 means an event filter dropped it and
  // a negative value is an error, so both fail here.
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  static void Key(SDL_Keycode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = code;
    Push(e);
  }
  static void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.button = button;
      e.button.x = x;
      e.button.y = y;
    }
    Push(e);
  }
  static void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    // Finger coordinates go in as fractions from 0 to 1, unlike the mouse helper's pixels.
    e.tfinger.x = x;
    e.tfinger.y = y;
    Push(e);
  }
  /// One frame, then the input system's turn.
  void Frame() {
    Frames(1);
    Input::BeginFrame();
  }
};

TEST_F(DisplayEventsTest, KeysMapToTheGamesKeys) {
  struct Case {
    SDL_Keycode code;
    // The vt:: is needed because the fixture's static method Key hides the enum here. Key::kLeft
    // still works, since a name before :: is looked up among types and namespaces only.
    vt::Key key;
  };
  const Case cases[] = {{SDLK_LEFT, Key::kLeft}, {SDLK_RIGHT, Key::kRight}, {SDLK_UP, Key::kUp},
                        {SDLK_DOWN, Key::kDown}, {SDLK_w, Key::kW},         {SDLK_a, Key::kA},
                        {SDLK_s, Key::kS},       {SDLK_d, Key::kD},         {SDLK_SPACE, Key::kSpace},
                        {SDLK_ESCAPE, Key::kEscape}, {SDLK_AC_BACK, Key::kEscape}, {SDLK_RETURN, Key::kReturn},
                        // The other letters, the digits and the modifiers, for the player's bindings.
                        {SDLK_q, Key::kQ},       {SDLK_z, Key::kZ},         {SDLK_0, Key::k0},
                        {SDLK_9, Key::k9},       {SDLK_TAB, Key::kTab},     {SDLK_LSHIFT, Key::kShift},
                        {SDLK_RSHIFT, Key::kShift}, {SDLK_RCTRL, Key::kControl}};
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GetKeyName(c.code));
    Key(c.code, true);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(c.key));
    // Releasing the key before the next case matters because kEscape and kShift each appear twice:
    // without a release, the second press would not be a new one for GetKeyDown.
    Key(c.code, false);
    Frame();
    EXPECT_FALSE(Input::GetKey(c.key));
  }
  // F5 has no entry in the table above, so pressing it must leave the keys from 1 up to kCount
  // unpressed.
  Key(SDLK_F5, true);
  Frame();
  for (int k = 1; k < static_cast<int>(Key::kCount); ++k) EXPECT_FALSE(Input::GetKey(static_cast<vt::Key>(k)));
}

TEST_F(DisplayEventsTest, MouseActsAsAFingerAndOnlyTheFirstTouchCounts) {
  Mouse(SDL_MOUSEBUTTONDOWN, 30, 40);
  Frame();
  EXPECT_EQ(Input::pointer().phase, PointerPhase::kDown);
  EXPECT_EQ(Input::pointer().position, Vec2(30, 40));
  Mouse(SDL_MOUSEMOTION, 35, 60);
  // Were this press counted, the pointer would jump to (1, 1) instead of staying at the motion's
  // (35, 60).
  Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT);
  Frame();
  EXPECT_EQ(Input::pointer().phase, PointerPhase::kHeld);
  EXPECT_EQ(Input::pointer().position, Vec2(35, 60)) << "the right button is no finger";
  Mouse(SDL_MOUSEBUTTONUP, 36, 61);
  Frame();
  EXPECT_EQ(Input::pointer().phase, PointerPhase::kUp);

  // Touches arrive as fractions of the window.
  Frame();
  Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
  // Both fingers land within one frame, so the order of the events decides which is first. Finger
  // 7 gives 180 * 0.5 = 90 and 320 * 0.25 = 80; finger 8 would give (162, 288).
  Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);
  Frame();
  EXPECT_EQ(Input::pointer().phase, PointerPhase::kDown);
  EXPECT_EQ(Input::pointer().position, Vec2(kWidth * 0.5f, kHeight * 0.25f));
  Finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f);
  // If the second finger's lift leaked through, the phase would be kUp, and its motion would put
  // the pointer at (18, 32).
  Finger(SDL_FINGERUP, 8, 0.1f, 0.1f);
  Frame();
  EXPECT_EQ(Input::pointer().phase, PointerPhase::kHeld) << "the second finger is ignored";
  EXPECT_EQ(Input::pointer().position, Vec2(kWidth * 0.5f, kHeight * 0.25f));
  Finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
  Frame();
  EXPECT_EQ(Input::pointer().phase, PointerPhase::kUp);
  EXPECT_EQ(Input::screenSize(), Vec2(kWidth, kHeight));
}

TEST_F(DisplayEventsTest, ClosingTheWindowAsksToQuit) {
  EXPECT_FALSE(display->quitRequested());
  SDL_Event e{};
  e.type = SDL_QUIT;
  Push(e);
  Frame();
  EXPECT_TRUE(display->quitRequested());
}

}  // namespace
}  // namespace vt::test
