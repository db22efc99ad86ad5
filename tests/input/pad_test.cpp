// The game controller: the left stick's pushes (dead zone, one push per crossing) and the SDL
// back end driven by SDL's virtual controller (plugged in, buttons, stick, unplugged).

#include "engine/input/input.h"
#include "engine/input/sdl_game_controllers.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace vt::test {
namespace {

TEST(PadStickTest, PushesOncePerCrossingOfTheEdge) {
  using P = PadButton;
  struct Step {
    float x, y;
    PadButton down;  // the push that goes down this frame, kNone for none
    PadButton held;
    float readX;     // GetPadAxis(kLeftX)
  } steps[] = {
      {0.15f, 0, P::kNone, P::kNone, 0},            // inside the dead zone
      {0.45f, 0, P::kNone, P::kNone, 0.45f},        // out of it, short of a push
      {0.8f, 0.2f, P::kStickRight, P::kStickRight, 0.8f},
      {1, 0, P::kNone, P::kStickRight, 1},          // held out: no second push
      {0.4f, 0, P::kNone, P::kStickRight, 0.4f},    // wobbling back, not yet released
      {0.9f, 0, P::kNone, P::kStickRight, 0.9f},
      {0.1f, 0, P::kNone, P::kNone, 0},             // back near the centre
      {-0.3f, -0.7f, P::kStickUp, P::kStickUp, -0.3f},  // the larger axis decides
      {-0.9f, -0.2f, P::kNone, P::kStickUp, -0.9f},     // rolled round the edge: still one push
      {0, 0, P::kNone, P::kNone, 0},
      {0, 0.6f, P::kStickDown, P::kStickDown, 0},
  };
  Input::Reset();
  int i = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE("step " + std::to_string(i++));
    Input::FeedPadAxis(PadAxis::kLeftX, s.x);
    Input::FeedPadAxis(PadAxis::kLeftY, s.y);
    Input::BeginFrame();
    for (PadButton b : {P::kStickUp, P::kStickDown, P::kStickLeft, P::kStickRight}) {
      EXPECT_EQ(Input::GetPadButtonDown(b), b == s.down) << static_cast<int>(b);
      EXPECT_EQ(Input::GetPadButton(b), b == s.held) << static_cast<int>(b);
    }
    EXPECT_FLOAT_EQ(Input::GetPadAxis(PadAxis::kLeftX), s.readX);
  }
  // A back end cannot feed a push.
  Input::FeedPadButton(P::kStickLeft, true);
  Input::BeginFrame();
  EXPECT_FALSE(Input::GetPadButton(P::kStickLeft));
  Input::Reset();
}

class SdlControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::Reset();
    ASSERT_TRUE(controllers.Open());
  }
  void TearDown() override {
    if (joystick) SDL_JoystickClose(joystick);
    if (device >= 0) SDL_JoystickDetachVirtual(device);
    controllers.Close();
    Input::Reset();
  }
  /// What the window's pump does each frame, then the frame's input.
  void Pump() {
    SDL_JoystickUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e)) controllers.HandleEvent(&e);
    Input::BeginFrame();
  }
  void Plug() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    joystick = SDL_JoystickOpen(device);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    Pump();
  }

  SdlGameControllers controllers;
  int device = -1;
  SDL_Joystick* joystick = nullptr;
};

TEST_F(SdlControllerTest, AControllerFeedsThePadUntilItIsUnplugged) {
  Plug();
  ASSERT_EQ(controllers.count(), 1);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32767);
  Pump();
  EXPECT_TRUE(Input::GetPadButtonDown(PadButton::kA));
  EXPECT_TRUE(Input::GetPadButtonDown(PadButton::kDpadLeft));
  EXPECT_TRUE(Input::GetPadButtonDown(PadButton::kStickUp));
  EXPECT_FLOAT_EQ(Input::GetPadAxis(PadAxis::kLeftY), -1);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 0);
  Pump();
  EXPECT_FALSE(Input::GetPadButton(PadButton::kA));
  EXPECT_TRUE(Input::GetPadButton(PadButton::kDpadLeft));

  // Unplugged with a button down and the stick out: nothing stays pressed.
  SDL_JoystickClose(joystick);
  joystick = nullptr;
  SDL_JoystickDetachVirtual(device);
  device = -1;
  Pump();
  EXPECT_EQ(controllers.count(), 0);
  EXPECT_FALSE(Input::GetPadButton(PadButton::kDpadLeft));
  EXPECT_FALSE(Input::GetPadButton(PadButton::kStickUp));
  EXPECT_EQ(Input::GetPadAxis(PadAxis::kLeftY), 0);
}

TEST_F(SdlControllerTest, OtherEventsAreLeftToTheWindow) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  EXPECT_FALSE(controllers.HandleEvent(&key));
}

}  // namespace
}  // namespace vt::test
