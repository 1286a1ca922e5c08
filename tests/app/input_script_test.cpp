#include <gtest/gtest.h>

#include "app/input_script.hpp"
#include "platform/app.hpp"
#include "platform/headless/headless.hpp"
#include "platform/log.hpp"
#include "platform/ui.hpp"

namespace gelmo {
namespace {

TEST(InputScript, ABadLineIsRejectedWithItsLineNumber) {
  struct Case {
    const char* text;
    const char* expected;  // start of the message after "script:"
  };
  for (Case c : {Case{"1 key W\nnonsense\n", "script:2: expected a time"},
                 Case{"1 key X\n", "script:1: a key is one of"},
                 Case{"# comment\n\n2 swipe sideways\n", "script:3: a swipe goes"},
                 Case{"2 tap\n1 tap\n", "script:2: times must not go back"},
                 Case{"1 touch down 10\n", "script:1: expected touch down X Y"},
                 Case{"1 jump\n", "script:1: unknown command"},
                 Case{"-1 tap\n", "script:1: expected a time"},
                 Case{"1\n", "script:1: expected a command"},
                 Case{"1 click\n", "script:1: unknown command"}}) {
    InputScript s;
    auto error = InputScript::Parse(c.text, "script", s);
    ASSERT_TRUE(error) << c.text;
    EXPECT_EQ(error->rfind(c.expected, 0), 0u) << *error;
  }
  InputScript ok;
  EXPECT_FALSE(InputScript::Parse(
      "0.5 click PlayButton\r\n1 touch down 10 20\n1.1 touch move 30 0\n1.2 touch up\n1.3 key Escape\n", "script", ok));
  EXPECT_EQ(ok.commands().size(), 5u);
  EXPECT_TRUE(InputScript::Load("/nonexistent/input.txt", ok));
}

TEST(InputScript, GesturesBecomeFingerEventsOverSeveralFrames) {
  Log::SetEcho(false);
  HeadlessPlatform platform;
  App app(platform.services());
  InputScript s;
  ASSERT_FALSE(InputScript::Parse("0 swipe right\n0.1 tap\n0.2 key D\n", "script", s));
  TouchTracker& t = *platform.input.tracker();
  auto frame = [&](double now) {
    s.Feed(now, t, app.world(), 540, 960);
    t.BeginFrame();
  };
  frame(0);
  ASSERT_EQ(t.TouchCount(), 1);
  EXPECT_EQ(t.TouchAt(0).phase, FingerPhase::Down);
  frame(0.016);
  EXPECT_EQ(t.TouchAt(0).phase, FingerPhase::Move);
  EXPECT_GT(t.TouchAt(0).delta.x, 20) << "a swipe moves past the threshold in one frame";
  frame(0.033);
  EXPECT_EQ(t.TouchAt(0).phase, FingerPhase::Up);
  frame(0.1);
  EXPECT_EQ(t.TouchAt(0).phase, FingerPhase::Down);
  frame(0.116);
  EXPECT_EQ(t.TouchAt(0).phase, FingerPhase::Up);
  EXPECT_EQ(t.TouchAt(0).delta, (Vector2{0, 0})) << "a tap lifts where it landed";
  frame(0.2);
  EXPECT_TRUE(t.KeyPressed(Key::D));
  EXPECT_TRUE(s.finished());
}

}  // namespace
}  // namespace gelmo
