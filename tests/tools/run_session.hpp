// The whole game, headless, played by the built-in player in this process: content built once,
// the shipped scene data, a fresh app and a fresh in-memory save per session. The tests, the
// soak and the benchmarks all play through this, the same way `gelmo --headless --bot` does:
// the bot feeds input at each frame's start, the stats (and a trace, when asked) watch at its end.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "ads/show_reward_video.hpp"
#include "app/bot.hpp"
#include "app/input_script.hpp"
#include "app/run_stats.hpp"
#include "app/stand_in_ads.hpp"
#include "app/trace.hpp"
#include "data/scene_data.hpp"
#include "platform/app.hpp"
#include "platform/headless/headless.hpp"
#include "platform/log.hpp"
#include "platform/random.hpp"
#include "platform/sprite.hpp"
#include "platform/store/memory_store.hpp"
#include "platform/time.hpp"
#include "player/player_controller.hpp"
#include "scenes/content.hpp"
#include "scenes/scenes.hpp"
#include "stage/no_death_mode.hpp"
#include "tutorial/tutorial_controller.hpp"

namespace gelmo::testing {

inline const SceneData& ShippedSceneData() {
  static const SceneData data = [] {
    if (Sprites::Count() == 0) BuildContent();
    std::string error;
    auto d = LoadSceneData(std::string(GELMO_SOURCE_DIR) + "/assets/scene_data.json", &error);
    if (!d) throw std::runtime_error("scene data: " + error);
    return *d;
  }();
  return data;
}

struct SessionOptions {
  uint64_t seed = 1;
  bool bot = true;
  BotOptions botOptions;                // its seed is the session's unless set
  const InputScript* script = nullptr;  // copied; fed before the bot, like main does
  bool trace = false;                   // keep every frame's trace line in `trace`
  AdFill ads = AdFill::Fill;            // the stand-in ad network, as main wires it
};

class BotSession {
 public:
  explicit BotSession(const SessionOptions& o) : _options(o) {
    Log::SetEcho(false);
    const SceneData& data = ShippedSceneData();
    TutorialController::isActive = false;
    NoDeathMode::SetEnabled(false);
    Random::Seed(o.seed);
    if (o.bot) {
      BotOptions b = o.botOptions;
      if (b.seed == BotOptions{}.seed) b.seed = o.seed;
      bot = std::make_unique<Bot>(b);
    }
    if (o.script) _script = *o.script;
    ShowRewardVideo::ClearGrantedRewards();
    _ads = std::make_unique<StandInAds>(o.ads);
    _app = std::make_unique<App>(o.trace ? _writer.events().Tap(_platform.services(&_store))
                                         : _platform.services(&_store));
    _ads->Attach(*_app);
    _app->onFrameStart = [this] {
      TouchTracker& tracker = *_platform.input.tracker();
      if (_options.script)
        _script.Feed(Time::realTimeAsDouble(), tracker, _app->world(), Display::width(), Display::height());
      if (bot) bot->Feed(_app->world(), tracker, Display::width(), Display::height());
      _ads->FrameStart(&tracker, Display::width(), Display::height());
    };
    _app->onFrameEnd = [this] {
      _ads->FrameEnd(Time::realTimeAsDouble());
      stats.Observe(_app->world());
      if (_options.trace) {
        _writer.Format(_app->world(), _line);
        trace += _line;
        trace += '\n';
      }
      if (afterFrame) afterFrame(*_app);
    };
    RegisterGameScenes(data);
    _app->LoadNow(kMenuScene);
  }
  ~BotSession() {
    _app.reset();
    _ads.reset();
  }

  void Frames(long long n) {
    for (long long i = 0; i < n; ++i) _app->Frame(1.0 / 60.0);
  }
  void Seconds(double s) { Frames((long long)(s * 60.0 + 0.5)); }

  App& app() { return *_app; }
  MemoryStore& store() { return _store; }
  StandInAdNetwork& ads() { return _ads->network(); }

  std::unique_ptr<Bot> bot;
  RunStats stats;
  std::string trace;
  std::function<void(App&)> afterFrame;  // extra checks at the end of each frame

 private:
  SessionOptions _options;
  InputScript _script;
  MemoryStore _store;
  HeadlessPlatform _platform;
  std::unique_ptr<StandInAds> _ads;
  std::unique_ptr<App> _app;
  TraceWriter _writer;
  std::string _line;
};

}  // namespace gelmo::testing
