// The trace is what two builds or two runs are compared by, so it must depend on the seed and
// the input alone, and every line must be one well-formed JSON object with its keys in order.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tools/run_session.hpp"

namespace gelmo::testing {
namespace {

// Plays a new session for the given simulated time and returns everything it traced. The script is
// only borrowed and must outlive the call. It is const, so the same one can be played again from
// its start, which the comparison of two runs relies on.
std::string Trace(uint64_t seed, double seconds, bool bot, const InputScript* script = nullptr) {
  SessionOptions o;
  o.seed = seed;
  o.bot = bot;
  o.script = script;
  o.trace = true;
  BotSession s(o);
  s.Seconds(seconds);
  return s.trace;
}

// getline drops the line ends and adds no empty entry after the last one, so the size is the
// number of trace lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(TraceTest, SameSeedAndBotGiveTheSameTraceAndAnotherSeedDoesNot) {
  std::string a = Trace(11, 45, true);
  std::string b = Trace(11, 45, true);
  // One line is written per frame at 60 frames a second: 45 seconds give 2700 lines.
  ASSERT_EQ(Lines(a).size(), 45u * 60u);
  // Compared inside EXPECT_TRUE so that a failure prints the message and not two traces of 2700
  // lines each.
  EXPECT_TRUE(a == b) << "the same seed played twice gave different traces";
  // The bot got into a run, and the run moved: otherwise equality proves little.
  EXPECT_NE(a.find("\"player\":{"), std::string::npos);
  EXPECT_NE(a.find("\"_isRight\":true"), std::string::npos);
  EXPECT_NE(Trace(12, 45, true), a);
}

TEST(TraceTest, SameScriptGivesTheSameTrace) {
  InputScript script;
  // A fresh save plays the tutorial: each move is made while its step waits.
  ASSERT_FALSE(InputScript::Parse(
      "1 click PlayButton\n1.5 click StartButton\n3 swipe right\n6 tap\n9 swipe up\n10 key A\n11 key S\n",
      "test", script));
  std::string a = Trace(5, 12, false, &script);
  EXPECT_TRUE(a == Trace(5, 12, false, &script));
  // Two traces would also be equal if the script had done nothing, so a move must show in the
  // player's state.
  EXPECT_NE(a.find("\"_isUp\":true"), std::string::npos) << "the script's moves did not reach the gelmo";
}

TEST(TraceTest, LinesAreJsonWithFixedKeysAndNullsOutsideARun) {
  std::vector<std::string> lines = Lines(Trace(3, 8, true));
  ASSERT_FALSE(lines.empty());
  // The order counts as well as the names. A new field in the trace must be added here at its
  // exact place.
  const std::vector<std::string> keys = {
      "frame",     "realtime", "timeScale", "pause",     "camera",    "player",   "score",
      "needScore", "money",    "best",      "GameState", "boss",      "tutorial", "ads",
      "replay",    "ghost",    "menu",      "tags",      "sounds",    "music",    "vibrations",
      "labels",    "panels",   "arrows",    "lives",     "bossFlags", "spawns",   "refused"};
  const std::vector<std::string> playerKeys = {"x",        "y",      "offsetY",       "_isRight",
                                               "_isUp",    "_block", "AdditionPower", "attackPower",
                                               "_inShoot", "_isGod", "cooldown"};
  const std::vector<std::string> menuKeys = {"screens", "selectedId",   "skin",           "Mode",
                                             "bonus_1", "bonus_2",      "bonus_3",        "countStartGame",
                                             "layoutX", "layoutShowed", "IsEnableNoDeath"};
  // The eight seconds have to cover both the menu and a run; otherwise one branch below would
  // never be checked and the test would still pass.
  bool sawMenu = false, sawRun = false;
  uint64_t frame = 0;
  for (const std::string& line : lines) {
    // ordered_json keeps the keys as they stand in the line. The plain json type sorts them, which
    // would hide a change of order.
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(line);  // throws on a malformed line
    std::vector<std::string> got;
    for (auto& [k, v] : j.items()) got.push_back(k);
    ASSERT_EQ(got, keys) << line;
    // No replay plays and no ghost runs in a headless session.
    EXPECT_EQ(j["replay"].dump(), "{\"playing\":false,\"frame\":null}") << line;
    EXPECT_TRUE(j["ghost"].is_null()) << line;
    // The counter is raised before the comparison, so frames start at 1 and none may be missing or
    // repeated.
    EXPECT_EQ(j["frame"].get<uint64_t>(), ++frame);
    // A null player marks a line outside a run. Player and menu exclude each other: exactly one of
    // them is an object on each line.
    if (j["player"].is_null()) {
      sawMenu = true;
      EXPECT_TRUE(j["pause"].is_null() && j["score"].is_null() && j["GameState"].is_null() &&
                  j["tutorial"].is_null())
          << line;
      ASSERT_TRUE(j["menu"].is_object()) << line;
      got.clear();
      for (auto& [k, v] : j["menu"].items()) got.push_back(k);
      EXPECT_EQ(got, menuKeys) << line;
    } else {
      sawRun = true;
      got.clear();
      for (auto& [k, v] : j["player"].items()) got.push_back(k);
      EXPECT_EQ(got, playerKeys) << line;
      EXPECT_EQ(j["tags"]["Player"], 1) << line;
      EXPECT_TRUE(j["menu"].is_null()) << line;
      const std::vector<std::string> tutorialKeys = {"active", "index", "complete", "bossComplete"};
      got.clear();
      for (auto& [k, v] : j["tutorial"].items()) got.push_back(k);
      EXPECT_EQ(got, tutorialKeys) << line;
    }
    EXPECT_TRUE(j["boss"].is_null());  // no boss this early
    EXPECT_TRUE(j["ads"]["loaded"].is_boolean() && j["ads"]["showing"].is_boolean() &&
                j["ads"]["rewards"].is_array())
        << line;
  }
  EXPECT_TRUE(sawMenu && sawRun);
}

TEST(TraceTest, TheMenuPartFollowsWhatThePlayerDoesThere) {
  InputScript script;
  ASSERT_FALSE(
      InputScript::Parse("0.5 click LayoutButton\n1 click ShopButton\n1.5 click SkinButton5\n"
                         "2 key Escape\n2.5 click PlayButton\n3 click ModePlusButton\n",
                         "test", script));
  std::vector<std::string> lines = Lines(Trace(4, 3.5, false, &script));
  // Picks the line by time: 0.4 s gives index 24, which is the 25th frame because indexes start at
  // 0. The time must stay below the 3.5 seconds played, as nothing checks the index.
  auto at = [&](double seconds) { return nlohmann::json::parse(lines[size_t(seconds * 60)])["menu"]; };
  // Each look is taken shortly before the next command, when the one before has had time to act.
  // At 0.4 the panel has not been clicked yet; by 0.95 it must have slid from -725 to at least
  // -245.
  EXPECT_EQ(at(0.4)["layoutX"], -725);
  EXPECT_FALSE(at(0.4)["layoutShowed"].get<bool>());
  EXPECT_TRUE(at(0.95)["layoutShowed"].get<bool>());
  EXPECT_GE(at(0.95)["layoutX"].get<float>(), -245);
  EXPECT_TRUE(at(1.4)["screens"]["shop"].get<bool>());
  EXPECT_FALSE(at(1.4)["screens"]["main"].get<bool>());
  EXPECT_EQ(at(1.9)["selectedId"], 5);
  EXPECT_TRUE(at(2.4)["screens"]["main"].get<bool>()) << "Escape led home";
  EXPECT_TRUE(at(2.9)["screens"]["preGame"].get<bool>());
  EXPECT_EQ(at(3.4)["Mode"], 1);
  // SkinButton5 changed selectedId only. The script never clicks BUY, so the skin worn is not 5.
  EXPECT_EQ(at(3.4)["skin"], 3);
  EXPECT_FALSE(at(3.4)["IsEnableNoDeath"].get<bool>());
}

// A fresh save has no coins: BUY in the shop and on the pre-game screen is refused with its own
// sound, and Escape at home brings up the quit dialog, which Escape again takes away.
TEST(TraceTest, ARefusedPurchaseSoundsAndTheQuitDialogIsAPanel) {
  InputScript script;
  ASSERT_FALSE(
      InputScript::Parse("0.5 click ShopButton\n1 click SkinButton5\n1.5 click BuyButton\n"
                         "2 key Escape\n2.5 click PlayButton\n3 click PowerButton\n3.5 click BuyBonusButton\n"
                         "4 key Escape\n4.5 key Escape\n5.5 key Escape\n",
                         "test", script));
  std::vector<std::string> lines = Lines(Trace(4, 6.5, false, &script));
  std::vector<double> refusals;
  // One entry per frame in the order of time, which the search in shownAt depends on.
  std::vector<std::pair<double, bool>> quitShown;
  for (const std::string& line : lines) {
    auto j = nlohmann::json::parse(line);
    double t = j["realtime"].get<double>();
    for (const auto& sound : j["sounds"])
      if (sound == "refusal") refusals.push_back(t);
    bool shown = false;
    for (const auto& panel : j["panels"]) shown = shown || panel == "QuitPanel";
    quitShown.push_back({t, shown});
    EXPECT_EQ(j["money"], 0) << "nothing is bought";
  }
  // Must stop the test when it fails, because the next lines index both entries.
  ASSERT_EQ(refusals.size(), 2u) << "one refusal in the shop, one on the pre-game screen";
  // The tolerance of 0.1 s is six frames, room for a click that takes more than one frame to act.
  EXPECT_NEAR(refusals[0], 1.5, 0.1);
  EXPECT_NEAR(refusals[1], 3.5, 0.1);
  // Answers for the first frame at or after t. Past the end of the trace it says false, the same
  // as "not shown", so the times asked for must lie within the 6.5 seconds played.
  auto shownAt = [&](double t) {
    for (auto [at, shown] : quitShown)
      if (at >= t) return shown;
    return false;
  };
  // The three Escapes come at 4, 4.5 and 5.5 seconds, and each check falls between one and the
  // next or after the last.
  EXPECT_FALSE(shownAt(4.3)) << "Escape on the pre-game screen leads home";
  EXPECT_TRUE(shownAt(5.0)) << "Escape at home asks";
  EXPECT_FALSE(shownAt(6.0)) << "and Escape again says no";
}

TEST(TraceTest, AnUnwritablePathIsReportedNotIgnored) {
  // The same writer is used for all three attempts, so a refused Open must leave it ready to be
  // opened again.
  TraceWriter w;
  std::string error;
  EXPECT_FALSE(w.Open("/nonexistent-dir/trace.jsonl", &error));
  EXPECT_NE(error.find("/nonexistent-dir/trace.jsonl"), std::string::npos) << error;
  EXPECT_FALSE(w.isOpen());
  // A device is not a trace file: refused before anything is written to it.
  EXPECT_FALSE(w.Open("/dev/full", &error));
  EXPECT_NE(error.find("a device"), std::string::npos) << error;
  // A disk that fills up: the failure shows when the trace is closed, and no partial file is left.
  const std::string path = std::string(GELMO_BINARY_DIR) + "/trace_test_full.jsonl";
  // A file left by an earlier run would make the last checks fail for the wrong reason.
  std::filesystem::remove(path);
  ASSERT_TRUE(w.Open(path, &error)) << error;
  {
    SessionOptions o;
    // The session is built before the limit is lowered, so its own start-up is not held to 4096
    // bytes.
    BotSession s(o);
    // Writing past the file size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored the write fails with an error instead, much as on a full disk.
    auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // Only the soft limit is lowered. The hard one stays, so the old value can be put back without
    // special rights.
    rlimit small = old;
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    // The world does not move between the writes; only the amount matters, and 2000 lines go far
    // beyond 4096 bytes.
    for (int i = 0; i < 2000; ++i) w.Write(s.app().world());
    // EXPECT and not ASSERT: an early return here would skip the restoring below and leave the
    // limit on for the rest of the test process.
    EXPECT_FALSE(w.Close(&error));
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldHandler);
  }
  EXPECT_NE(error.find("could not be written"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(path));
  // Searches by part of the name, so a temporary file is found whatever follows ".part".
  for (const auto& entry : std::filesystem::directory_iterator(GELMO_BINARY_DIR))
    EXPECT_EQ(entry.path().filename().string().find("trace_test_full.jsonl.part"), std::string::npos);
}

}  // namespace
}  // namespace gelmo::testing
