// The app holds its sound while it is away (focus lost, in the background, an ad's video over
// it) and lets it go on when it is back; the back key pauses the game but not the sound.
#include <gtest/gtest.h>

#include "platform/engine_fixture.hpp"

namespace gelmo::testing {
namespace {

using AudioHoldTest = EngineTest;

TEST_F(AudioHoldTest, SoundIsHeldWhileTheAppIsAwayAndOnlyThen) {
  struct Case {
    AppEvent event;
    bool held;
  };
  // clang-format off
  const Case cases[] = {
      {AppEvent::FocusLost, true},           {AppEvent::FocusGained, false},
      {AppEvent::WillEnterBackground, true}, {AppEvent::DidEnterForeground, false},
      {AppEvent::BackPressed, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    bool before = platform.audio.held;
    app->PostEvent(c.event);
    EXPECT_EQ(platform.audio.held, before) << "nothing changes before the next frame";
    Frames(1);
    EXPECT_EQ(platform.audio.held, c.held) << int(c.event);
  }
}

}  // namespace
}  // namespace gelmo::testing
