// Child process for the run-over crash test: the whole game, headless, played by the bot on a
// real save file, until it is killed. After each frame in which the coins changed (a run just
// ended and its popup shows the new balance) it reports the balance on stdout, so the parent
// can kill it while the popup is up and check the save still holds what the player saw.
//
// Records on stdout are 8-byte integers: -1 once the store is open, then each balance shown.
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/bot.hpp"
#include "data/scene_data.hpp"
#include "platform/app.hpp"
#include "platform/headless/headless.hpp"
#include "platform/log.hpp"
#include "platform/random.hpp"
#include "platform/services.hpp"
#include "platform/store/sqlite_store.hpp"
#include "platform/time.hpp"
#include "scenes/content.hpp"
#include "scenes/scenes.hpp"

namespace {
bool Report(int64_t value) {
  return ::write(STDOUT_FILENO, &value, sizeof value) == sizeof value;
}
}  // namespace

int main(int argc, char** argv) {
  using namespace gelmo;
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s SAVE_PATH [run SEED]\n", argv[0]);
    return 64;
  }
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  Log::SetEcho(false);
  const uint64_t seed = argc >= 4 ? std::stoull(argv[3]) : 1;
  BuildContent();
  std::string error;
  auto data = LoadSceneData(std::string(GELMO_SOURCE_DIR) + "/assets/scene_data.json", &error);
  if (!data) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 3;
  }
  SqliteStore store(argv[1]);
  if (!Report(-1)) return 1;
  Random::Seed(seed);
  BotOptions options;
  options.seed = seed;
  // The check reads the coins as only growing (each run adds its score); purchases, which
  // lower them, have a crash test of their own.
  options.buysBonuses = false;
  Bot bot(options);
  HeadlessPlatform platform;
  App app(platform.services(&store));
  int64_t shown = store.GetInt("money", 0);
  bool reportFailed = false;
  app.onFrameStart = [&] {
    bot.Feed(app.world(), *platform.input.tracker(), Display::width(), Display::height());
  };
  app.onFrameEnd = [&] {
    const int64_t coins = store.GetInt("money", 0);
    if (coins == shown) return;
    shown = coins;
    reportFailed = reportFailed || !Report(coins);
  };
  RegisterGameScenes(*data);
  app.LoadNow(kMenuScene);
  while (!reportFailed) app.Frame(1.0 / 60.0);
  return 1;
}
