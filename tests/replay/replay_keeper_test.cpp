// The runs kept beside the save: the best of each mode replaced only by a better finished run,
// today's best daily attempt (with its ghost) and nothing from another day or game version.
#include "replay/replay_keeper.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "replay/replay_files.hpp"

namespace gelmo {
namespace {

namespace fs = std::filesystem;

// Builds a run the keeper can accept: it carries the current game version, and its ending is left
// at the default, which has to count as finished. Daily runs also need a date.
Replay Finished(ReplayMode mode, int32_t score, std::string date = {}) {
  Replay r;
  r.gameVersion = ReplayGameVersion();
  r.mode = mode;
  r.dailyDate = std::move(date);
  r.score = score;
  r.frames = 10;
  return r;
}

// Returns -1 when the file cannot be read and -2 when its bytes are not a valid replay, so a
// failed check shows which step went wrong.
int32_t KeptScore(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!ReadReplayFile(path, bytes, nullptr)) return -1;
  ReplayRead read = ReadReplay(bytes);
  return read ? read->score : -2;
}

class ReplayKeeperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = (fs::temp_directory_path() /
              ("gelmo-keeper-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                 .string();
    // The test's name keeps the tests apart, but the same folder name can come up in a later run,
    // so leftovers are removed before the folder is made.
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }
  std::string folder;
};

TEST_F(ReplayKeeperTest, TheBestFinishedRunOfEachModeIsKeptAndSurvivesARestart) {
  {
    // This keeper goes out of scope before the next one opens the same folder, so the second can
    // know the scores only from disk.
    ReplayKeeper k(folder, "2027-01-04");
    EXPECT_FALSE(k.HasBest(ReplayMode::Default));
    EXPECT_TRUE(k.Offer(Finished(ReplayMode::Default, 100)));
    EXPECT_FALSE(k.Offer(Finished(ReplayMode::Default, 100))) << "a tie keeps the first";
    EXPECT_FALSE(k.Offer(Finished(ReplayMode::Default, 40)));
    // The score of 900 would beat the kept 100, so only the ending can be the reason for refusal.
    Replay stopped = Finished(ReplayMode::Default, 900);
    stopped.ending = ReplayEnding::Stopped;
    EXPECT_FALSE(k.Offer(stopped)) << "a run the program left unfinished is not a result";
    EXPECT_TRUE(k.Offer(Finished(ReplayMode::Random, 30)));
    EXPECT_EQ(KeptScore(k.PathOf(ReplayMode::Default)), 100);
    EXPECT_EQ(KeptScore(k.PathOf(ReplayMode::Random)), 30);
  }
  ReplayKeeper again(folder, "2027-01-04");
  EXPECT_EQ(again.BestScore(ReplayMode::Default), 100);
  EXPECT_EQ(again.BestScore(ReplayMode::Random), 30);
  EXPECT_TRUE(again.Offer(Finished(ReplayMode::Default, 101)));
  EXPECT_EQ(KeptScore(again.PathOf(ReplayMode::Default)), 101);
  EXPECT_FALSE(fs::exists(again.PathOf(ReplayMode::Default) + ".part"));
}

TEST_F(ReplayKeeperTest, TodaysDailyBestComesWithItsGhostAndYesterdaysCountsAsNone) {
  {
    ReplayKeeper yesterday(folder, "2027-01-03");
    EXPECT_TRUE(yesterday.Offer(Finished(ReplayMode::Daily, 500, "2027-01-03"), {1, 2, 3}));
    EXPECT_TRUE(fs::exists(yesterday.GhostPath()));
  }
  ReplayKeeper today(folder, "2027-01-04");
  EXPECT_FALSE(today.HasBest(ReplayMode::Daily));
  EXPECT_FALSE(today.Offer(Finished(ReplayMode::Daily, 900, "2027-01-03"))) << "another day's shaft";
  // A score of 5 is enough although 500 is on disk from the day before. Replacing that run must
  // also remove its ghost file, or the old ghost would accompany the new run.
  EXPECT_TRUE(today.Offer(Finished(ReplayMode::Daily, 5, "2027-01-04"), {}));
  EXPECT_FALSE(fs::exists(today.GhostPath())) << "no ghost kept beside a run that has none";
  EXPECT_EQ(KeptScore(today.PathOf(ReplayMode::Daily)), 5);
  // Still open after midnight: the next day's first attempt is that day's best.
  EXPECT_TRUE(today.Offer(Finished(ReplayMode::Daily, 1, "2027-01-05")));
  // A later date moves the keeper's day forward, which is why a score of 1 replaces 5; the earlier
  // date above was refused despite its 900.
  EXPECT_EQ(today.today(), "2027-01-05");
  EXPECT_EQ(KeptScore(today.PathOf(ReplayMode::Daily)), 1);
}

TEST_F(ReplayKeeperTest, AKeptRunOfAnotherVersionOrADamagedFileCountsAsNone) {
  Replay old = Finished(ReplayMode::Default, 700);
  old.gameVersion = "0.0.1";
  ASSERT_TRUE(WriteReplayFile(folder + "/best-default.replay", old, nullptr));
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // keeper looks at it.
  std::ofstream(folder + "/best-random.replay") << "not a replay";
  ReplayKeeper k(folder, "2027-01-04");
  EXPECT_FALSE(k.HasBest(ReplayMode::Default));
  EXPECT_FALSE(k.HasBest(ReplayMode::Random));
  // A score of 1 is accepted over the 700 in the old file, so a run from another version does not
  // count even as a score to beat.
  EXPECT_TRUE(k.Offer(Finished(ReplayMode::Default, 1)));
  EXPECT_TRUE(k.Offer(Finished(ReplayMode::Random, 1)));
  EXPECT_EQ(ReplayKeeper::FolderOf("/a/b/save.db"), "/a/b");
  EXPECT_EQ(ReplayKeeper::FolderOf("save.db"), ".");
  // With no folder there is nowhere to keep a run, so even a first finished one is refused.
  ReplayKeeper none("", "2027-01-04");
  EXPECT_FALSE(none.Offer(Finished(ReplayMode::Default, 5)));
}

}  // namespace
}  // namespace gelmo
