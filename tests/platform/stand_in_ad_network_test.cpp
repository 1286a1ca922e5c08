// The stand-in network: it loads, shows, counts down and closes as a real network does, and
// delivers every event on the main thread from inside Advance, never between two of them.
#include "platform/stand_in_ad_network.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/headless.hpp"
#include "platform/log.hpp"

namespace gelmo {
namespace {

// 48 characters, all digits or lower-case a to f. The key refused in the last test has the same
// length and differs only in having some of its letters in upper case.
constexpr const char* kKey = "0123456789abcdef0123456789abcdef0123456789abcdef";

// Set by the fixture while Advance runs, read by the recorder wherever an event reaches it.
std::atomic<bool> g_inAdvance{false};

class Recorder : public IRewardedVideoListener {
 public:
  void onRewardedVideoLoaded(bool) override { Add("loaded"); }
  void onRewardedVideoFailedToLoad() override { Add("failed"); }
  void onRewardedVideoShowFailed() override { Add("show failed"); }
  void onRewardedVideoShown() override { Add("shown"); }
  void onRewardedVideoFinished(double, const std::string& name) override { Add("finished " + name); }
  void onRewardedVideoClosed(bool finished) override { Add(finished ? "closed true" : "closed false"); }
  void onRewardedVideoExpired() override { Add("expired"); }
  void onRewardedVideoClicked() override { Add("clicked"); }
  std::vector<std::string> Take() {
    std::lock_guard<std::mutex> lock(_mutex);
    std::vector<std::string> out;
    out.swap(_events);
    return out;
  }
  std::atomic<int> offMainThread{0};
  std::atomic<int> outsideAdvance{0};

 private:
  void Add(std::string e) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (std::this_thread::get_id() != _main) ++offMainThread;
    if (!g_inAdvance) ++outsideAdvance;
    _events.push_back(std::move(e));
  }
  std::mutex _mutex;
  std::vector<std::string> _events;
  std::thread::id _main = std::this_thread::get_id();
};

using Events = std::vector<std::string>;

struct StandInAdNetworkTest : ::testing::Test {
  void Start(AdFill fill) {
    StandInAdSettings s;
    s.fill = fill;
    network = std::make_unique<StandInAdNetwork>(s);
    network->onInterrupted = [this](bool up) { interruptions.push_back(up); };
    network->SetRewardedVideoListener(&recorder);
    network->Initialise(kKey, 135);
  }
  // The end of a frame, as the app calls it.
  void Advance() {
    g_inAdvance = true;
    network->Advance(now);
    g_inAdvance = false;
  }
  // Moves the network's clock on to `t` seconds in steps of a frame.
  void Until(double t) {
    for (; now < t; now += 1.0 / 60.0) Advance();
  }
  Recorder recorder;
  std::unique_ptr<StandInAdNetwork> network;
  std::vector<bool> interruptions;
  double now = 0;
};

TEST_F(StandInAdNetworkTest, EachFillLoadsAsItSays) {
  struct Case {
    AdFill fill;
    bool loaded;
    Events events;
  };
  // clang-format off
  const Case cases[] = {
      {AdFill::Fill, true, {"loaded"}},
      {AdFill::Empty, false, {}},
      {AdFill::Fail, false, {"failed", "failed"}},  // and it tries again later
  };
  // clang-format on
  for (const Case& c : cases) {
    now = 0;
    Start(c.fill);
    Until(1.0);
    EXPECT_FALSE(network->IsLoaded(AdType::kRewardedVideo)) << "a moment passes before a video is there";
    Until(15);
    EXPECT_EQ(network->IsLoaded(AdType::kRewardedVideo), c.loaded);
    EXPECT_EQ(recorder.Take(), c.events);
    network->Show(AdType::kRewardedVideo);
    Advance();
    EXPECT_EQ(recorder.Take(), Events{c.loaded ? "shown" : "show failed"});
    EXPECT_EQ(network->showing(), c.loaded);
  }
  EXPECT_EQ(recorder.offMainThread, 0) << "events come on the main thread";
  EXPECT_EQ(recorder.outsideAdvance, 0) << "events come from inside Advance only";
}

TEST_F(StandInAdNetworkTest, AVideoWatchedToItsEndFinishesThenClosesAndTheNextOneLoads) {
  Start(AdFill::Fill);
  Until(2);
  recorder.Take();
  network->Show(AdType::kRewardedVideo);
  EXPECT_TRUE(network->showing());
  EXPECT_FALSE(network->IsLoaded(AdType::kRewardedVideo));
  EXPECT_EQ(interruptions, std::vector<bool>{true});
  Until(4);
  EXPECT_EQ(recorder.Take(), Events{"shown"});
  EXPECT_GT(network->secondsLeft(), 2.5);
  Until(7.1);
  EXPECT_TRUE(network->videoEnded());
  EXPECT_EQ(recorder.Take(), Events{"finished reward"});
  network->CloseCard();
  Advance();
  EXPECT_EQ(recorder.Take(), Events{"closed true"});
  EXPECT_EQ(interruptions, (std::vector<bool>{true, false}));
  Until(now + 2);
  EXPECT_TRUE(network->IsLoaded(AdType::kRewardedVideo)) << "loaded again after the video";
}

TEST_F(StandInAdNetworkTest, ClosedEarlyReportsNoFinish) {
  Start(AdFill::Fill);
  Until(2);
  recorder.Take();
  network->Show(AdType::kRewardedVideo);
  Until(3);
  network->CloseCard();
  Advance();
  EXPECT_EQ(recorder.Take(), (Events{"shown", "closed false"}));
  // The input script's "ad finish" instead plays it to the end and closes it.
  Until(now + 2);
  network->Show(AdType::kRewardedVideo);
  network->WatchToEnd();
  Advance();
  EXPECT_EQ(recorder.Take(), (Events{"loaded", "shown", "finished reward", "closed true"}));
}

// Whatever puts an event on its way (the game's calls, the input script's lines, a tap on the
// close control, the back key), the listener hears it in the next Advance and not before, however
// long the rest of the frame takes. So a reward lands in the same frame in every run of the same
// seed and input.
TEST_F(StandInAdNetworkTest, EveryEventWaitsForTheNextAdvanceWhateverQueuedIt) {
  ScriptedInput input;
  Input::Install(&input);
  const int w = 1080, h = 1920;
  ScreenRect close = StandInAdNetwork::CloseControl(w, h);
  const Vector2 onClose{close.x + close.w / 2, close.y + close.h / 2};
  auto frameStart = [&] {
    input.BeginFrame();
    network->TakeInput(*input.tracker(), w, h);
  };
  using Step = std::function<void()>;
  auto show = [&] {
    network->Show(AdType::kRewardedVideo);
    Advance();
  };
  auto showAndWatch = [&] {
    show();
    Until(now + 5.1);
  };
  struct Case {
    const char* name;
    Step setUp;
    Step act;
    Events events;
  };
  // clang-format off
  const Case cases[] = {
      {"show", [] {}, [&] { network->Show(AdType::kRewardedVideo); }, {"shown"}},
      {"show with the card up", show, [&] { network->Show(AdType::kRewardedVideo); }, {"show failed"}},
      {"close early", show, [&] { network->CloseCard(); }, {"closed false"}},
      {"close after the end", showAndWatch, [&] { network->CloseCard(); }, {"closed true"}},
      {"watch to the end", show, [&] { network->WatchToEnd(); }, {"finished reward", "closed true"}},
      {"tap on the close control", showAndWatch,
       [&] {
         input.Down(onClose, 1);
         frameStart();
         input.Up(onClose, 1);
         frameStart();
       },
       {"closed true"}},
      {"back key", show,
       [&] {
         input.PressKey(Key::Back);
         frameStart();
       },
       {"closed false"}},
  };
  // clang-format on
  for (const Case& c : cases) {
    now = 0;
    Start(AdFill::Fill);
    Until(2);
    c.setUp();
    recorder.Take();
    c.act();
    // The rest of the frame: time enough for any other thread to deliver what it holds.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(recorder.Take(), Events{}) << c.name << ": heard before the frame ended";
    Advance();
    EXPECT_EQ(recorder.Take(), c.events) << c.name;
    EXPECT_EQ(recorder.outsideAdvance, 0) << c.name;
  }
  Input::Install(nullptr);
}

TEST_F(StandInAdNetworkTest, TheCardCoversTheGameAndATapOnItsCloseControlClosesIt) {
  Start(AdFill::Fill);
  Until(2);
  ScriptedInput input;
  Input::Install(&input);
  network->Show(AdType::kRewardedVideo);
  const int w = 1080, h = 1920;
  ScreenRect close = StandInAdNetwork::CloseControl(w, h);
  Vector2 onClose{close.x + close.w / 2, close.y + close.h / 2};
  struct Step {
    Vector2 at;
    bool lift;
    bool showingAfter;
  };
  // clang-format off
  const Step steps[] = {
      {{540, 900}, false, true},  // a tap on the video does nothing
      {{540, 900}, true, true},
      {onClose, false, true},  // down on the close control: not yet
      {onClose, true, false},  // and up on it: closed
  };
  // clang-format on
  for (const Step& s : steps) {
    if (s.lift) input.Up(s.at, 1);
    else input.Down(s.at, 1);
    input.BeginFrame();  // the app latches the frame's input
    EXPECT_EQ(Input::TouchCount(), 0) << "the game hears nothing while the card is up";
    network->TakeInput(*input.tracker(), w, h);  // at the next frame's start
    EXPECT_EQ(network->showing(), s.showingAfter);
  }
  input.Down({540, 900}, 2);
  input.BeginFrame();
  EXPECT_EQ(Input::TouchCount(), 1) << "the game has its input back";
  Input::Install(nullptr);
}

TEST_F(StandInAdNetworkTest, AReplacedListenerHearsNothingMore) {
  Start(AdFill::Fill);
  Recorder other;
  network->SetRewardedVideoListener(&other);
  Until(3);
  EXPECT_TRUE(recorder.Take().empty());
  EXPECT_EQ(other.Take(), Events{"loaded"});
  network->SetRewardedVideoListener(nullptr);
  network->Show(AdType::kRewardedVideo);
  network->WatchToEnd();
  Advance();
  EXPECT_TRUE(other.Take().empty());
}

TEST_F(StandInAdNetworkTest, AKeyOfTheWrongShapeLoadsNothingAndIsNotLogged) {
  Log::SetEcho(false);
  Log::Clear();
  const std::string bad = "0123456789ABCDEF0123456789abcdef0123456789abcdef";
  network = std::make_unique<StandInAdNetwork>();
  network->SetRewardedVideoListener(&recorder);
  network->Initialise(bad, 135);
  Until(5);
  EXPECT_FALSE(network->IsLoaded(AdType::kRewardedVideo));
  EXPECT_TRUE(recorder.Take().empty());
  // At least one line has to be there, or the loop below would pass without checking anything.
  ASSERT_FALSE(Log::Lines().empty());
  for (const std::string& line : Log::Lines()) EXPECT_EQ(line.find(bad), std::string::npos) << line;
}

}  // namespace
}  // namespace gelmo
