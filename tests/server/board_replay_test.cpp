// The board against the game's own verifier, on both stores: bot runs recorded in this process
// are accepted with their score; forged ones (a raised score, another seed, an input moved, a
// foreign version, inhuman input, a damaged file, ...) are refused, each with its reason.
#include <fstream>

#include "board_fixture.hpp"
#include "game_verifier.hpp"
#include "replay/replay.hpp"
#include "replay/replay_recorder.hpp"
#include "stage/run_seed.hpp"
#include "tools/run_session.hpp"

namespace gelmo::board::testing {
namespace {

using nlohmann::json;

// The last run a bot session of `seconds` played, as its recorder kept it.
Replay BotRun(uint64_t seed, double seconds, const std::string& dailyDate = "") {
  // Read in binary so that no newline translation alters the bytes: the recorder is handed a hash
  // of exactly this text.
  std::ifstream f(std::string(GELMO_SOURCE_DIR) + "/assets/scene_data.json", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // Lives outside the inner block because the recorder's callback fills it, and the runs must
  // outlast both the session and the recorder.
  std::vector<Replay> runs;
  {
    gelmo::testing::SessionOptions o;
    o.seed = seed;
    gelmo::testing::BotSession s(o);
    if (!dailyDate.empty()) RunSeed::SetNextDaily(dailyDate);
    // Declared after the session, so it is destroyed before it. The session's afterFrame hook
    // holds a reference to the recorder, so no frame may be played once this block's Seconds call
    // is over.
    ReplayRecorder recorder(SceneDataHash(text));
    recorder.onRunFinished = [&](const Replay& r) { runs.push_back(r); };
    recorder.Attach(s.app(), s.app().services().input->tracker());
    s.afterFrame = [&](App&) { recorder.FrameEnd(); };
    s.Seconds(seconds);
    recorder.Detach();
  }
  RunSeed::Reset();
  // back() on an empty vector is undefined, so a session too short to finish a run has to stop the
  // suite here.
  if (runs.empty()) throw std::runtime_error("the bot session kept no run");
  return runs.back();
}

// Unpacks the packed input into a list that can be edited. Next fills rec and returns false at the
// end, which ends the loop; WithRecords is the way back.
std::vector<ReplayRecord> Records(const Replay& r) {
  std::vector<ReplayRecord> out;
  ReplayRecords records(r.input);
  for (ReplayRecord rec; records.Next(rec);) out.push_back(rec);
  return out;
}

// Packs edited records into a copy of r. Only the input changes: score, coins, frames and seed
// still claim what r claimed. The sort must be stable, since records sharing a frame have to keep
// the order they were added in, such as a finger's Down before its Up.
Replay WithRecords(const Replay& r, std::vector<ReplayRecord> records) {
  std::stable_sort(records.begin(), records.end(),
                   [](const auto& a, const auto& b) { return a.frame < b.frame; });
  Replay out = r;
  out.input.clear();
  ReplayRecordWriter writer(&out.input);
  for (const ReplayRecord& rec : records) writer.Append(rec);
  return out;
}

// The first finger landing after `after` frames, moved by one frame.
Replay InputMoved(const Replay& r) {
  auto records = Records(r);
  for (auto& rec : records) {
    // Only the first landing past frame 300 moves. A Down at 400 with its Up at 401 becomes 401
    // and 401, and the stable sort still leaves the Down first. With no such landing the records
    // come back as they were.
    if (rec.kind == ReplayRecordKind::Down && rec.frame > 300) {
      ++rec.frame;
      break;
    }
  }
  return WithRecords(r, records);
}

// Extra fingers landing together at frame 120 (and lifting a frame later).
Replay Fingers(const Replay& r, int count, bool sameFinger) {
  auto records = Records(r);
  // With six different fingers, 900 to 905 land at frame 120, at x 100 to 150, and all lift at
  // 121. The new records go to the end of the list and WithRecords sorts them into place.
  for (int i = 0; i < count; ++i) {
    ReplayRecord down;
    down.frame = 120;
    down.kind = ReplayRecordKind::Down;
    down.finger = sameFinger ? 900 : 900 + i;
    down.pos = {100.0f + 10 * i, 400};
    records.push_back(down);
    ReplayRecord up = down;
    // With one finger and count 2, the first Up keeps the copied frame 120 and the second gets
    // 121. The sequence is Down 120, Up 120, Down 120, Up 121: a second landing with 0 frames in
    // between.
    if (sameFinger && i + 1 < count) {
      up.kind = ReplayRecordKind::Up;  // lifted in the same frame, to land again
    } else {
      up.kind = ReplayRecordKind::Up;
      up.frame = 121;
    }
    records.push_back(up);
  }
  return WithRecords(r, records);
}

// The two recorded replays are shared by the whole suite, so the slow bot sessions are played once
// for both stores, and tests must not change them. Verifier, database and served board are new for
// each test. Members are destroyed in reverse order, so the board goes before the database and the
// verifier it was given.
class BoardReplayTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  static void SetUpTestSuite() {
    honest = new Replay(BotRun(4, 40));
    daily = new Replay(BotRun(6, 30, RunSeed::TodayUtc()));
  }
  static void TearDownTestSuite() {
    delete honest;
    delete daily;
  }
  void SetUp() override {
    GELMO_NEED_STORE(GetParam());
    verifier = MakeGameVerifier("");
    db = std::make_unique<TestDatabase>(GetParam());
    board = std::make_unique<ServedBoard>(db->Url(), *verifier);
    // Real time in milliseconds since the epoch, to agree with the daily replay, which was
    // recorded under today's UTC date.
    board->now = std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
  }
  // Works through the queue in this thread on a store connection of its own, until VerifyOne finds
  // nothing left to do. The loop body is empty because the condition does the work.
  void Verify() {
    auto store = OpenStore(db->Url());
    while (VerifyOne(*store, *verifier, 9, WorkerOptions{}) != StepResult::Idle) {
    }
  }

  static inline Replay* honest = nullptr;
  static inline Replay* daily = nullptr;
  std::unique_ptr<Verifier> verifier;
  std::unique_ptr<TestDatabase> db;
  std::unique_ptr<ServedBoard> board;
};

struct Forged {
  const char* name;
  std::function<std::vector<uint8_t>()> bytes;
  int status;          // 202, or the refusal's status
  const char* reason;  // in the rejected run's reason, or in the error
};

TEST_P(BoardReplayTest, HonestRunsCountAndForgedOnesAreRefusedWithTheirReason) {
  const Replay& h = *honest;
  // Returns a function that forges on demand. The inner lambda captures by value, so it owns its
  // copy of base and edits a fresh r on each call. WriteReplay packs the result again, so the file
  // itself is well formed and only its claims are false.
  const auto edit = [&](auto change, const Replay& base) {
    return [=] {
      Replay r = base;
      change(r);
      return WriteReplay(r);
    };
  };
  // Cases with 202 get into the queue and are rejected by the verifier later; cases with 400 are
  // damaged files, refused in the answer to the post. The run over the cap claims 60 * 60 * 60 + 1
  // = 216001 frames.
  const std::vector<Forged> table = {
      {"a raised score", edit([](Replay& r) { r.score += 500; }, h), 202, "claims score"},
      {"raised coins", edit([](Replay& r) { r.coins += 50; }, h), 202, "coins; the re-simulation ends with"},
      {"a replay from another seed", edit([](Replay& r) { r.seed += 1; }, h), 202, ""},
      {"an input moved a frame", [&] { return WriteReplay(InputMoved(h)); }, 202, ""},
      {"fewer frames claimed", edit([](Replay& r) { r.frames -= 60; }, h), 202, ""},
      {"another game version", edit([](Replay& r) { r.gameVersion = "0.0.1"; }, h), 202,
       "recorded by game version 0.0.1"},
      {"other scene data", edit([](Replay& r) { r.sceneDataHash ^= 1; }, h), 202, "other scene data"},
      {"over the length cap", edit([](Replay& r) { r.frames = 60 * 60 * 60 + 1; }, h), 202,
       "longer than the cap"},
      {"a daily run from another seed", edit([](Replay& r) { r.seed += 1; }, *daily), 202,
       "not the daily shaft's"},
      {"a daily run of a day to come",
       edit(
           [](Replay& r) {
             r.dailyDate = "2999-01-01";
             // The seed has to follow the date. With the old seed the run could be refused for not
             // being that day's shaft, and the check on the date would go untested.
             r.seed = RunSeed::DailySeed("2999-01-01");
           },
           *daily),
       202, "has not begun"},
      {"six fingers at once", [&] { return WriteReplay(Fingers(h, 6, false)); }, 202,
       "6 touches in one frame"},
      {"a finger landing twice in a frame", [&] { return WriteReplay(Fingers(h, 2, true)); }, 202,
       "lands again 0 frame(s)"},
      // The honest run's bytes once more (a copy sent on): it counted for its first sender.
      {"the honest run sent again", [&] { return WriteReplay(h); }, 202, "already counts, as run"},
      {"a truncated file",
       [&] {
         auto b = WriteReplay(h);
         b.resize(b.size() / 2);
         return b;
       },
       400, "not a replay"},
      {"a byte flipped",
       [&] {
         auto b = WriteReplay(h);
         // The XOR flips exactly one bit, so the byte changes whatever its value was.
         b[b.size() / 2] ^= 0x20;
         return b;
       },
       400, "not a replay"},
      {"another file altogether",
       [&] {
         std::string t = "{\"score\": 999999}";
         return std::vector<uint8_t>(t.begin(), t.end());
       },
       400, "not a replay"},
  };
  auto c = board->Client();
  const NewPlayer p = CreatePlayer(c);
  const auto post = [&](const std::vector<uint8_t>& b) {
    return c.Post("/v1/runs", Bearer(p.token), reinterpret_cast<const char*>(b.data()), b.size(),
                  "application/octet-stream");
  };
  // The honest runs are posted before the table, so they stand first in the queue. The copy sent
  // again can only be refused as already counted if the first one has been accepted by then.
  const auto good = post(WriteReplay(h));
  ASSERT_TRUE(good && good->status == 202);
  const auto goodDaily = post(WriteReplay(*daily));
  ASSERT_TRUE(goodDaily && goodDaily->status == 202);
  // Pairs each queued case with its run id. The pointers stay valid because table is const and
  // outlives this list.
  std::vector<std::pair<const Forged*, int64_t>> queued;
  for (const Forged& f : table) {
    const auto r = post(f.bytes());
    ASSERT_TRUE(r) << f.name;
    EXPECT_EQ(r->status, f.status) << f.name << ": " << r->body;
    if (r->status == 202) {
      queued.emplace_back(&f, Json(r)["run"].get<int64_t>());
    } else {
      // A missing error field reads as an empty string, so the case fails with its name and body
      // instead of throwing.
      EXPECT_NE(Json(r).value("error", std::string()).find(f.reason), std::string::npos)
          << f.name << ": " << r->body;
    }
  }
  Verify();
  const json honestState = Json(c.Get("/v1/runs/" + std::to_string(Json(good)["run"].get<int64_t>())));
  EXPECT_EQ(honestState["state"], "accepted") << honestState.dump();
  EXPECT_EQ(honestState["score"], h.score);
  const json dailyState = Json(c.Get("/v1/runs/" + std::to_string(Json(goodDaily)["run"].get<int64_t>())));
  EXPECT_EQ(dailyState["state"], "accepted") << dailyState.dump();
  for (const auto& [f, id] : queued) {
    const json s = Json(c.Get("/v1/runs/" + std::to_string(id)));
    EXPECT_EQ(s["state"], "rejected") << f->name << ": " << s.dump();
    const std::string reason = s.value("reason", std::string());
    EXPECT_FALSE(reason.empty()) << f->name;
    EXPECT_NE(reason.find(f->reason), std::string::npos) << f->name << ": " << reason;
    std::printf("  %-34s %s\n", f->name, reason.c_str());
  }
  // The boards hold the honest runs only.
  const json top = Json(c.Get("/v1/boards/default?limit=100"));
  // All runs belong to one player and a board holds a player's best, so the size alone would not
  // show a forged run that got through. The score does: the raised one would stand here as h.score
  // + 500.
  ASSERT_EQ(top["entries"].size(), 1u) << top.dump();
  EXPECT_EQ(top["entries"][0]["score"], h.score);
  const json today = Json(c.Get("/v1/boards/daily"));
  ASSERT_EQ(today["entries"].size(), 1u) << today.dump();
  EXPECT_EQ(today["entries"][0]["score"], daily->score);
}

INSTANTIATE_TEST_SUITE_P(Stores, BoardReplayTest, ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         KindName);

}  // namespace
}  // namespace gelmo::board::testing
