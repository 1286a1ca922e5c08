/*
 * Checks timed input scripts on their way from text to touches and keys. Parse and Load fill an
 * InputScript and return an error message, or nothing when they succeed. Feed then hands the
 * commands that are due at the given time to a TouchTracker, and BeginFrame turns them into what
 * that frame sees, so the order is Feed first, BeginFrame second. The playing tests use a headless
 * platform and pass the times in themselves, so they wait for no clock.
 */
#include "app/input_script.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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
  for (Case c :
       {Case{"1 key W\nnonsense\n", "script:2: expected a time"},
        Case{"1 key X\n", "script:1: a key is one of"},
        Case{"# comment\n\n2 swipe sideways\n", "script:3: a swipe goes"},
        Case{"2 tap\n1 tap\n", "script:2: times must not go back"},
        Case{"1 touch down 10\n", "script:1: expected touch down X Y"},
        Case{"1 jump\n", "script:1: unknown command"}, Case{"-1 tap\n", "script:1: expected a time"},
        Case{"1\n", "script:1: expected a command"}, Case{"1 click\n", "script:1: unknown command"},
        Case{"inf tap\n", "script:1: expected a time"}, Case{"1e999 tap\n", "script:1: expected a time"},
        Case{"nan tap\n", "script:1: expected a time"},
        Case{"1 touch down inf 3\n", "script:1: expected touch down X Y"},
        Case{"1 ad skip\n", "script:1: expected ad finish or ad close"},
        Case{"1 ad\n", "script:1: expected ad finish or ad close"},
        Case{"1 key space\n", "script:1: a key is one of W, A, S, D, Q, P, K, Space"},
        Case{"1 key Enter sideways\n", "script:1: after the key comes down, up or nothing"},
        Case{"1 pad Y\n", "script:1: a gamepad button is one of A, B, X, Start"},
        Case{"1 pad\n", "script:1: unknown command"}}) {
    InputScript s;
    auto error = InputScript::Parse(c.text, "script", s);
    ASSERT_TRUE(error) << c.text;
    // Matches only at the start of the message, so the source name and line number must come
    // first.
    EXPECT_EQ(error->rfind(c.expected, 0), 0u) << *error;
  }
  InputScript ok;
  // False means no error here. The first line ends in \r\n, so a script saved with Windows line
  // ends has to parse too.
  EXPECT_FALSE(
      InputScript::Parse("0.5 click PlayButton\r\n1 touch down 10 20\n1.1 touch move 30 0\n1.2 touch up\n1.3 "
                         "key Escape\n2 ad finish\n"
                         "3 ad close\n",
                         "script", ok));
  EXPECT_EQ(ok.commands().size(), 7u);
  // Here true means that an error came back: a file that cannot be opened is reported, not read as
  // an empty script.
  EXPECT_TRUE(InputScript::Load("/nonexistent/input.txt", ok));
}

TEST(InputScript, AnErrorQuotesTheLineEscapedAndCutShort) {
  struct Case {
    std::string text;
    const char* shows;
  };
  // The second line is over a mebibyte long, yet the message must stay under 200 bytes. The first
  // holds an escape sequence that a terminal would obey if it were printed raw.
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
  // The path is unlinked before mkfifo, which fails if a file from a broken run is still there. It
  // is unlinked again before the result is checked, so a failing check leaves nothing behind.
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
  // The three gestures lie far enough apart that each ends before the next begins: the swipe takes
  // the frames at 0, 0.016 and 0.033, the tap those at 0.1 and 0.116.
  ASSERT_FALSE(InputScript::Parse("0 swipe right\n0.1 tap\n0.2 key D\n", "script", s));
  TouchTracker& t = *platform.input.tracker();
  // One frame of the game: events must be fed before BeginFrame, or the frame would not see them.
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
  // The press has been fed but its release is still owed, so a script is not finished just because
  // its last line was reached.
  EXPECT_FALSE(s.finished()) << "a pressed key is let go a frame later";
  frame(0.216);
  EXPECT_TRUE(s.finished());
}

// Every key of the controls table and every gamepad button, pressed through the tracker with the
// meaning the front end gives it; "down" holds a key until its "up".
TEST(InputScript, PressesEveryKeyAndPadButtonWithItsMeaning) {
  Log::SetEcho(false);
  HeadlessPlatform platform;
  App app(platform.services());
  // A row names one key that the press must produce, not all of them: "pad A" has two rows because
  // one press counts as both Q and Enter.
  struct Case {
    const char* line;
    Key seen;  // what the frame sees pressed
  } cases[] = {
      {"key W", Key::W},           {"key Q", Key::Q},       {"key P", Key::P},
      {"key K", Key::K},           {"key Space", Key::K},   {"key Enter", Key::Enter},
      {"key Escape", Key::Escape}, {"key Back", Key::Back}, {"key Up", Key::W},
      {"key Left", Key::A},        {"pad A", Key::Q},       {"pad A", Key::Enter},
      {"pad B", Key::Back},        {"pad X", Key::K},       {"pad Start", Key::P},
      {"pad Right", Key::D},       {"pad Down", Key::Down},
  };
  // One tracker serves all rows, so each row also plays the release. Without it W would still be
  // down from "key W" when "key Up" has to produce it again.
  TouchTracker& t = *platform.input.tracker();
  for (const Case& c : cases) {
    InputScript s;
    ASSERT_FALSE(InputScript::Parse(std::string("0 ") + c.line + "\n", "script", s)) << c.line;
    s.Feed(0, t, app.world(), 540, 960);
    t.BeginFrame();
    EXPECT_TRUE(t.KeyPressed(c.seen)) << c.line;
    s.Feed(0.02, t, app.world(), 540, 960);
    t.BeginFrame();
    EXPECT_TRUE(s.finished()) << c.line << ": released a frame later";
  }
  // A key held from before a panel came up presses nothing there until its "up".
  InputScript held;
  ASSERT_FALSE(
      InputScript::Parse("0 key Enter down\n1 key Enter\n2 key Enter up\n3 key Enter\n", "script", held));
  held.Feed(0, t, app.world(), 540, 960);
  // The hold has to come after the press was fed, because it applies to keys that are down at that
  // moment.
  t.HoldKeysUntilReleased();
  t.BeginFrame();
  EXPECT_FALSE(t.UiKeyPressed(Key::Enter)) << "held back";
  EXPECT_TRUE(t.KeyPressed(Key::Enter)) << "the game still sees it";
  // Enter is pressed again while it is still held down. The comma makes both calls the loop's
  // body, so each time gets its own Feed and BeginFrame.
  for (double at : {1.0, 1.02}) held.Feed(at, t, app.world(), 540, 960), t.BeginFrame();
  EXPECT_FALSE(t.UiKeyPressed(Key::Enter)) << "never let go yet";
  held.Feed(2, t, app.world(), 540, 960);
  t.BeginFrame();
  held.Feed(3, t, app.world(), 540, 960);
  t.BeginFrame();
  EXPECT_TRUE(t.UiKeyPressed(Key::Enter)) << "let go once, the next press counts";
  int fullscreen = 0;
  InputScript f11;
  ASSERT_FALSE(InputScript::Parse("0 key F11\n", "script", f11));
  // The callback is set before Feed, which calls it directly: the count is already 1 with no
  // BeginFrame in between.
  f11.onFullscreen = [&] { ++fullscreen; };
  f11.Feed(0, t, app.world(), 540, 960);
  EXPECT_EQ(fullscreen, 1) << "F11 is the window's switch, not a key of the game";
}

}  // namespace
}  // namespace gelmo
