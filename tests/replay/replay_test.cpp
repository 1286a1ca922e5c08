// Replays: runs the built-in player played, kept by the recorder, must check out when played
// again alone (same score, coins and length); a damaged file, one of another version or of
// other scene data is refused with its line; an input moved by a frame no longer checks out.
#include "replay/replay.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/input_script.hpp"
#include "player/player_controller.hpp"
#include "replay/replay_recorder.hpp"
#include "stage/main_controller.hpp"
#include "stage/run_seed.hpp"
#include "tools/run_session.hpp"

namespace gelmo::testing {
namespace {

uint64_t ShippedDataHash() {
  static const uint64_t hash = [] {
    std::ifstream f(std::string(GELMO_SOURCE_DIR) + "/assets/scene_data.json", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return SceneDataHash(text);
  }();
  return hash;
}

// Plays a session and returns every run the recorder kept, the unfinished last one included.
std::vector<Replay> Record(uint64_t seed, double seconds, double giveUpAfter,
                           const std::function<void(BotSession&)>& before = {}) {
  std::vector<Replay> runs;
  {
    SessionOptions o;
    o.seed = seed;
    o.botOptions.giveUpAfter = giveUpAfter;
    BotSession s(o);
    if (before) before(s);
    ReplayRecorder recorder(ShippedDataHash());
    recorder.onRunFinished = [&](const Replay& r) { runs.push_back(r); };
    recorder.Attach(s.app(), s.app().services().input->tracker());
    s.afterFrame = [&](App&) { recorder.FrameEnd(); };
    s.Seconds(seconds);
    recorder.Detach();
  }
  return runs;
}

VerifyResult Check(const std::vector<uint8_t>& bytes) {
  return VerifyReplay(bytes, ShippedSceneData(), ShippedDataHash());
}

// Several seeds, short runs that end at the popup (the player watches a video to continue once
// per run), then the menu and the next run.
const std::vector<Replay>& Sessions() {
  static const std::vector<Replay> all = [] {
    std::vector<Replay> runs;
    for (uint64_t seed : {3u, 11u, 29u}) {
      std::vector<Replay> r = Record(seed, 160, 3);
      runs.insert(runs.end(), r.begin(), r.end());
    }
    return runs;
  }();
  return all;
}

TEST(ReplayTest, EveryRunOfSeveralSeedsChecksOutWithItsScoreAndCoins) {
  const std::vector<Replay>& runs = Sessions();
  ASSERT_GE(runs.size(), 6u);
  int finished = 0, paid = 0, withAds = 0;
  for (size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE("run " + std::to_string(i) + " seed " + std::to_string(runs[i].seed));
    const Replay& run = runs[i];
    EXPECT_EQ(run.gameVersion, ReplayGameVersion());
    std::vector<uint8_t> bytes = WriteReplay(run);
    ReplayRead read = ReadReplay(bytes);
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(*read.replay, run);
    VerifyResult v = Check(bytes);
    EXPECT_TRUE(v.ok) << v.reason;
    EXPECT_EQ(v.ExitCode(), 0);
    EXPECT_EQ(v.score, run.score);
    EXPECT_EQ(v.coins, run.coins);
    EXPECT_EQ(v.frames, run.frames);
    EXPECT_EQ(v.seed, run.seed);
    finished += run.ending == ReplayEnding::LeftRun;
    paid += run.coins > 0;
    ReplayRecords records(run.input);
    ReplayRecord r;
    bool ads = false;
    while (records.Next(r)) ads = ads || r.kind == ReplayRecordKind::AdShow;
    withAds += ads;
    // Well under 2 KB a minute of play.
    EXPECT_LT(double(bytes.size()), 200 + 2048.0 * run.frames / 3600.0);
  }
  EXPECT_GE(finished, 3);
  EXPECT_GE(paid, 1);
  EXPECT_GE(withAds, 1) << "no run continued after a video";
}

TEST(ReplayTest, EachRunHasItsOwnSeed) {
  const std::vector<Replay>& runs = Sessions();
  for (size_t i = 1; i < runs.size(); ++i) EXPECT_NE(runs[i].seed, runs[i - 1].seed);
}

TEST(ReplayTest, ChecksOneAfterAnotherGiveTheSameAnswer) {
  std::vector<uint8_t> bytes = WriteReplay(Sessions().front());
  VerifyResult a = Check(bytes), b = Check(bytes);
  EXPECT_TRUE(a.ok && b.ok) << a.reason << " / " << b.reason;
  EXPECT_EQ(a.score, b.score);
  EXPECT_EQ(a.frames, b.frames);
}

TEST(ReplayTest, DamagedOrForeignFilesAreRefusedEachWithItsLine) {
  const Replay& run = Sessions().front();
  const std::vector<uint8_t> good = WriteReplay(run);
  Replay other = run;
  other.gameVersion = "0.0.1";
  Replay otherData = run;
  otherData.sceneDataHash ^= 1;
  std::vector<uint8_t> flipped = good;
  flipped[flipped.size() / 2] ^= 0x10;
  std::vector<uint8_t> badFormat = good;
  badFormat[8] = 9;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* line;
  };
  // clang-format off
  const Case cases[] = {
      {"empty", {}, "not a replay: it does not start with the replay mark"},
      {"not a replay", {'{', '"', 'a', '"', '}'}, "not a replay: it does not start with the replay mark"},
      {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(good.size() / 2)), "cut short"},
      {"last byte gone", std::vector<uint8_t>(good.begin(), good.end() - 1), "cut short"},
      {"a byte flipped", flipped, "checksum does not match"},
      {"a byte more", [&] { auto b = good; b.push_back(0); return b; }(), "bytes after its end"},
      {"another format", badFormat, "a replay of format 9; this game reads format 2"},
      {"another version", WriteReplay(other), "a replay of gelmo 0.0.1; this is gelmo"},
      {"other scene data", WriteReplay(otherData), "a replay made with other scene data"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VerifyResult v = Check(c.bytes);
    EXPECT_FALSE(v.ok);
    EXPECT_EQ(v.ExitCode(), 2);
    EXPECT_NE(v.reason.find(c.line), std::string::npos) << v.reason;
    EXPECT_EQ(v.reason.find('\n'), std::string::npos);
  }
  // The checked run of a good file against other scene data bytes: the hash tells them apart.
  EXPECT_EQ(VerifyReplay(good, ShippedSceneData(), ShippedDataHash() + 1).ExitCode(), 2);
}

// The records with the one at `index` moved `by` frames (re-encoded: the checksum is sound).
Replay Moved(const Replay& run, size_t index, int by) {
  std::vector<ReplayRecord> all;
  ReplayRecords records(run.input);
  ReplayRecord r;
  while (records.Next(r)) all.push_back(r);
  all[index].frame = uint32_t(int(all[index].frame) + by);
  std::stable_sort(all.begin(), all.end(),
                   [](const ReplayRecord& a, const ReplayRecord& b) { return a.frame < b.frame; });
  Replay out = run;
  out.input.clear();
  ReplayRecordWriter writer(&out.input);
  for (const ReplayRecord& rec : all) writer.Append(rec);
  return out;
}

TEST(ReplayTest, AnInputMovedByOneFrameNoLongerChecksOut) {
  // The player at its best for half a minute: one of its swipes, in the middle of play, comes a
  // frame later. The score may well come out the same; the run does not go the same way.
  std::vector<Replay> runs = Record(5, 30, 0);
  ASSERT_EQ(runs.size(), 1u);
  const Replay& run = runs.front();
  ReplayRecords records(run.input);
  ReplayRecord r;
  size_t index = 0, moveAt = SIZE_MAX;
  while (records.Next(r)) {
    if (r.kind == ReplayRecordKind::Down && r.frame > 300 && moveAt == SIZE_MAX) moveAt = index;
    ++index;
  }
  ASSERT_NE(moveAt, SIZE_MAX);
  // Unchanged it checks out, re-encoded the same too.
  VerifyResult same = Check(WriteReplay(Moved(run, moveAt, 0)));
  EXPECT_TRUE(same.ok) << same.reason;
  VerifyResult v = Check(WriteReplay(Moved(run, moveAt, 1)));
  EXPECT_FALSE(v.ok);
  EXPECT_EQ(v.ExitCode(), 3) << v.reason;
  EXPECT_FALSE(v.reason.empty());
}

TEST(ReplayTest, TheDailyShaftIsTheSameForEveryoneOnEqualTermsAndChecksOut) {
  // Random mode, a double-coins and a power bonus bought: the daily shaft takes none of them.
  auto setUp = [](BotSession& s) {
    s.store().SetInt("Mode", 1);
    s.store().SetInt("bonus_3", 1);
    s.store().SetInt("money", 100);
    RunSeed::SetNextDaily("2027-01-04");
  };
  std::vector<Replay> a = Record(8, 60, 3, setUp);
  std::vector<Replay> b = Record(9, 60, 3, setUp);
  ASSERT_FALSE(a.empty());
  ASSERT_FALSE(b.empty());
  EXPECT_EQ(a[0].mode, ReplayMode::Daily);
  EXPECT_EQ(a[0].dailyDate, "2027-01-04");
  EXPECT_EQ(a[0].seed, RunSeed::DailySeed("2027-01-04"));
  EXPECT_EQ(a[0].seed, b[0].seed) << "two players, one day, one shaft";
  EXPECT_NE(RunSeed::DailySeed("2027-01-05"), a[0].seed);
  EXPECT_EQ(SavedInt(a[0].start.save, "bonus_3", 0), 1);
  VerifyResult v = Check(WriteReplay(a[0]));
  EXPECT_TRUE(v.ok) << v.reason;
  EXPECT_EQ(v.mode, ReplayMode::Daily);
  EXPECT_EQ(v.dailyDate, "2027-01-04");
  // A daily replay whose seed is not its day's is refused.
  Replay forged = a[0];
  forged.seed ^= 1;
  VerifyResult f = Check(WriteReplay(forged));
  EXPECT_EQ(f.ExitCode(), 2);
  EXPECT_NE(f.reason.find("not the shaft of its day"), std::string::npos) << f.reason;
  // Only the day's first run was daily; the runs after it were ordinary ones.
  for (size_t i = 1; i < a.size(); ++i) EXPECT_NE(a[i].mode, ReplayMode::Daily);
}

TEST(ReplayTest, TheDailyRunKeepsTheBonusesAndOffersNoContinue) {
  SessionOptions o;
  o.seed = 8;
  o.botOptions.giveUpAfter = 3;
  BotSession s(o);
  s.store().SetInt("bonus_3", 1);
  s.store().SetInt("bonus_2", 1);
  RunSeed::SetNextDaily("2027-01-04");
  bool sawPopup = false, sawContinue = false;
  s.afterFrame = [&](App& app) {
    MainController* main = MainController::instance.get();
    PlayerController* player = main ? main->PlayerController() : nullptr;
    if (!RunSeed::IsDaily() || !player) return;
    EXPECT_EQ(player->attackPower, 1);
    if (main->pause == 0 && player->AdditionPower() == 0) {
      sawPopup = true;
      SceneObject* offer = app.world().FindNamed("ContinueOfferButton");
      if (offer && offer->shown()) sawContinue = true;
    }
  };
  for (int i = 0; i < 60 * 60 && !(sawPopup && s.stats.finishedRuns > 0); ++i) s.Frames(1);
  EXPECT_TRUE(sawPopup);
  EXPECT_FALSE(sawContinue);
  EXPECT_EQ(s.store().GetInt("bonus_3", 0), 1) << "the double coins wait for an ordinary run";
  RunSeed::Reset();
}

TEST(ReplayTest, ARunWhoseScreenChangedOnTheWayChecksOut) {
  // The window made larger ten seconds into the run (the layout and the touch spots move with it).
  std::vector<Replay> resized;
  {
    SessionOptions o;
    o.seed = 12;
    BotSession s(o);
    auto* d = dynamic_cast<HeadlessDisplay*>(s.app().services().display);
    ASSERT_NE(d, nullptr);
    ReplayRecorder recorder(ShippedDataHash());
    recorder.onRunFinished = [&](const Replay& r) { resized.push_back(r); };
    recorder.Attach(s.app(), s.app().services().input->tracker());
    s.afterFrame = [&](App&) {
      recorder.FrameEnd();
      if (recorder.recording() && recorder.frame() == 600) d->SetSize(720, 1280);
    };
    s.Seconds(30);
    recorder.Detach();
  }
  ASSERT_EQ(resized.size(), 1u);
  bool sawSize = false;
  ReplayRecords records(resized[0].input);
  ReplayRecord r;
  while (records.Next(r)) sawSize = sawSize || (r.kind == ReplayRecordKind::ScreenSize && r.width == 720);
  EXPECT_TRUE(sawSize);
  VerifyResult v = Check(WriteReplay(resized[0]));
  EXPECT_TRUE(v.ok) << v.reason;
}

TEST(ReplayTest, APersonsDragEverySecondIsKeptInAboutTwoKilobytesAMinute) {
  // Ten frames of a finger dragging across the shaft, once a second, for a minute of play.
  std::string text = "0.5 click PlayButton\n1.5 click StartButton\n";
  for (int s = 3; s < 63; ++s) {
    text += std::to_string(s) + " touch down 270 480\n";
    for (int i = 1; i <= 10; ++i)
      text += std::to_string(s + i / 60.0) + " touch move " + (s % 2 ? "8" : "-8") + (i % 2 ? " 1" : " -1") +
              "\n";
    text += std::to_string(s + 11 / 60.0) + " touch up\n";
  }
  InputScript script;
  ASSERT_FALSE(InputScript::Parse(text, "drags", script));
  std::vector<Replay> runs;
  {
    SessionOptions o;
    o.seed = 3;
    o.bot = false;
    o.script = &script;
    BotSession s(o);
    ReplayRecorder recorder(ShippedDataHash());
    recorder.onRunFinished = [&](const Replay& r) { runs.push_back(r); };
    recorder.Attach(s.app(), s.app().services().input->tracker());
    s.afterFrame = [&](App&) { recorder.FrameEnd(); };
    s.Seconds(64);
    recorder.Detach();
  }
  ASSERT_EQ(runs.size(), 1u);
  const double minutes = runs[0].frames / 3600.0;
  ASSERT_GT(minutes, 1.0);
  EXPECT_LT(double(runs[0].input.size()) / minutes, 2048.0) << runs[0].input.size() << " bytes of input";
  EXPECT_TRUE(Check(WriteReplay(runs[0])).ok);
}

TEST(ReplayTest, RecordsSurviveTheirEncodingExactly) {
  std::vector<uint8_t> bytes;
  ReplayRecordWriter w(&bytes);
  // clang-format off
  const ReplayRecord in[] = {
      {0, ReplayRecordKind::FrameTime, 0, {}, 0, 0, 0.0, {}},
      {0, ReplayRecordKind::Down, 3, {270.25f, 480.0f}, 0, 0, 0, {}},
      {1, ReplayRecordKind::Move, 3, {-0.0f, 1e-7f}, 0, 0, 0, {}},
      {1, ReplayRecordKind::FrameTime, 0, {}, 0, 0, 1.0 / 60.0, {}},
      {40, ReplayRecordKind::Up, -9, {1e30f, -3.5f}, 0, 0, 0, {}},
      {40, ReplayRecordKind::FrameTime, 0, {}, 0, 0, 0.0123456789, {}},
      {41, ReplayRecordKind::Either, 0, {}, uint8_t(Key::Enter), uint8_t(Key::Q), 0, {}},
      {100000, ReplayRecordKind::AdEvent, 0, {}, 4, 0, 2.5, "coins"},
      {100000, ReplayRecordKind::AdShow, 0, {}, 3, 0, 0, {}},
      {100001, ReplayRecordKind::ScreenSize, 0, {}, 0, 0, 0, {}, 1080, 1920},
      {100001, ReplayRecordKind::Down, 7, {10.5f, 20.25f}, 0, 0, 0, {}},
      {100002, ReplayRecordKind::Move, 7, {12.75f, 19.0f}, 0, 0, 0, {}},
      {100002, ReplayRecordKind::Move, 7, {0.1f, 19.0f}, 0, 0, 0, {}},
      {100003, ReplayRecordKind::Move, 7, {13.0f, 18.5f}, 0, 0, 0, {}},
      {100003, ReplayRecordKind::Cancel, 2, {}, 0, 0, 0, {}},
      {100003, ReplayRecordKind::Move, 7, {13.25f, 18.5f}, 0, 0, 0, {}},
  };
  // clang-format on
  for (const ReplayRecord& r : in) w.Append(r);
  ReplayRecords out(bytes);
  for (const ReplayRecord& want : in) {
    ReplayRecord got;
    ASSERT_TRUE(out.Next(got)) << out.error();
    EXPECT_EQ(got.frame, want.frame);
    EXPECT_EQ(got.kind, want.kind);
    EXPECT_EQ(got.finger, want.finger);
    EXPECT_EQ(std::bit_cast<uint32_t>(got.pos.x), std::bit_cast<uint32_t>(want.pos.x));
    EXPECT_EQ(std::bit_cast<uint32_t>(got.pos.y), std::bit_cast<uint32_t>(want.pos.y));
    EXPECT_EQ(got.a, want.a);
    EXPECT_EQ(got.b, want.b);
    EXPECT_EQ(std::bit_cast<uint64_t>(got.value), std::bit_cast<uint64_t>(want.value));
    EXPECT_EQ(got.name, want.name);
    EXPECT_EQ(got.width, want.width);
    EXPECT_EQ(got.height, want.height);
  }
  ReplayRecord none;
  EXPECT_FALSE(out.Next(none));
  EXPECT_TRUE(out.error().empty());
}

}  // namespace
}  // namespace gelmo::testing
