// Keys and controller buttons as the frame's game code sees them.
#include "engine/input/Input.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Zero-initialised first, so fields beyond the type and scancode, such as the keycode and the
// repeat count, reach the handler as 0.
SDL_Event key(Uint32 type, SDL_Scancode code) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  return e;
}

SDL_Event button(Uint32 type, SDL_GameControllerButton which) {
  SDL_Event e{};
  e.type = type;
  e.cbutton.button = static_cast<Uint8>(which);
  return e;
}

// Both events of each pair arrive before endFrame, so the press has to outlast its own release
// until the frame closes; a tap shorter than a frame would otherwise go unseen.
TEST(Input, APressAndReleaseInsideOneFrameCountsForThatFrameOnly) {
  Input input;
  input.handle(key(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
  input.handle(key(SDL_KEYUP, SDL_SCANCODE_SPACE));
  input.handle(button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
  input.handle(button(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A));
  EXPECT_TRUE(input.keyHeld(SDL_SCANCODE_SPACE));
  EXPECT_TRUE(input.buttonHeld(SDL_CONTROLLER_BUTTON_A));
  input.endFrame();
  EXPECT_FALSE(input.keyHeld(SDL_SCANCODE_SPACE));
  EXPECT_FALSE(input.buttonHeld(SDL_CONTROLLER_BUTTON_A));
}

TEST(Input, AKeyHeldAcrossFramesStaysHeldUntilReleased) {
  Input input;
  input.handle(key(SDL_KEYDOWN, SDL_SCANCODE_UP));
  input.endFrame();
  EXPECT_TRUE(input.keyHeld(SDL_SCANCODE_UP));
  input.handle(key(SDL_KEYUP, SDL_SCANCODE_UP));
  EXPECT_FALSE(input.keyHeld(SDL_SCANCODE_UP)) << "a release in a later frame lets go at once";
  input.handle(key(SDL_KEYDOWN, SDL_SCANCODE_UP));
  // This press has not been through endFrame, so an ordinary release would still leave it reading
  // as held; releaseAll has to clear that as well.
  input.releaseAll();
  EXPECT_FALSE(input.keyHeld(SDL_SCANCODE_UP)) << "focus lost forgets this frame's presses too";
}

}  // namespace
}  // namespace engine
