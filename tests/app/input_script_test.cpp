#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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
                 Case{"1 click\n", "script:1: unknown command"},
                 Case{"inf tap\n", "script:1: expected a time"},
                 Case{"1e999 tap\n", "script:1: expected a time"},
                 Case{"nan tap\n", "script:1: expected a time"},
                 Case{"1 touch down inf 3\n", "script:1: expected touch down X Y"},
                 Case{"1 ad skip\n", "script:1: expected ad finish or ad close"},
                 Case{"1 ad\n", "script:1: expected ad finish or ad close"}}) {
    InputScript s;
    auto error = InputScript::Parse(c.text, "script", s);
    ASSERT_TRUE(error) << c.text;
    EXPECT_EQ(error->rfind(c.expected, 0), 0u) << *error;
  }
  InputScript ok;
  EXPECT_FALSE(InputScript::Parse(
      "0.5 click PlayButton\r\n1 touch down 10 20\n1.1 touch move 30 0\n1.2 touch up\n1.3 key Escape\n2 ad finish\n"
      "3 ad close\n",
      "script", ok));
  EXPECT_EQ(ok.commands().size(), 7u);
  EXPECT_TRUE(InputScript::Load("/nonexistent/input.txt", ok));
}

TEST(InputScript, AnErrorQuotesTheLineEscapedAndCutShort) {
  struct Case {
    std::string text;
    const char* shows;
  };
  for (const Case& c : {Case{"1 \x1b]0;owned\x07 tap\n", "\\x1b]0;owned\\x07"},
                        Case{"1 jump " + std::string(1 << 20, 'x') + "\n", "xxx...\""}}) {
    InputScript s;
    auto error = InputScript::Parse(c.text, "script", s);
    ASSERT_TRUE(error);
    EXPECT_LT(error->size(), 200u);
    EXPECT_NE(error->find(c.shows), std::string::npos) << *error;
    for (char ch : *error) EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << "a raw control byte";
  }
}

TEST(InputScript, OnlyARegularFileIsRead) {
  const std::string folder = std::string(GELMO_BINARY_DIR);
  InputScript s;
  auto dir = InputScript::Load(folder, s);
  ASSERT_TRUE(dir);
  EXPECT_NE(dir->find("a directory"), std::string::npos) << *dir;
  const std::string fifo = folder + "/input_script_test.fifo";
  ::unlink(fifo.c_str());
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  auto pipe = InputScript::Load(fifo, s);  // must not wait for a writer
  ::unlink(fifo.c_str());
  ASSERT_TRUE(pipe);
  EXPECT_NE(pipe->find("a FIFO"), std::string::npos) << *pipe;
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
  EXPECT_FALSE(s.finished()) << "a pressed key is let go a frame later";
  frame(0.216);
  EXPECT_TRUE(s.finished());
}

}  // namespace
}  // namespace gelmo
