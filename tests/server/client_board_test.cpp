// The game's board client against a served board: replays reach the server from the client's
// thread, a replay made offline waits in the outbox and goes out on a later start, the name and
// the boards come back into the view.
#include <sys/stat.h>

#include "board/board_client.hpp"
#include "client_fixture.hpp"

namespace gelmo::board::testing {
namespace {

class BoardClientTest : public ServedClientTest {};

TEST_F(BoardClientTest, ARunGoesOutAndTheBoardComesBackWithYourName) {
  BoardClient client(Url(), folder);
  FakeRun run;
  run.score = 777;
  const Bytes data = run.Data();
  client.Submit(data);
  client.SetName("Hopper");
  client.WaitIdle();
  EXPECT_EQ(Outbox(), 0u);
  Verify();
  client.Refresh("default");
  client.WaitIdle();
  const BoardView v = client.View();
  EXPECT_TRUE(v.reachable);
  EXPECT_TRUE(v.hasPlayer);
  EXPECT_EQ(v.name, "Hopper");
  ASSERT_EQ(v.mode.size(), 1u);
  EXPECT_EQ(v.mode[0].name, "Hopper");
  EXPECT_EQ(v.mode[0].score, 777);
  EXPECT_TRUE(v.mode[0].you);
  ASSERT_TRUE(v.modeRank);
  EXPECT_EQ(v.modeRank->rank, 1);
  EXPECT_EQ(v.waiting, 0);
}

TEST_F(BoardClientTest, AReplayMadeOfflineWaitsBesideTheSaveAndGoesOutLater) {
  {
    // Nothing listens on port 1: the run has nowhere to go.
    BoardClient client("http://127.0.0.1:1", folder);
    client.Submit(FakeRun{}.Data());
    client.SetName("Later");
    client.WaitIdle();
    EXPECT_EQ(client.View().waiting, 1);
    EXPECT_FALSE(client.View().reachable);
  }
  EXPECT_EQ(Outbox(), 1u);
  // The next start, with a board that answers, sends it.
  BoardClient client(Url(), folder);
  client.WaitIdle();
  EXPECT_EQ(Outbox(), 0u);
  EXPECT_EQ(client.View().waiting, 0);
  EXPECT_EQ(OpenStore(db->Url())->PendingCount(), 1);
}

TEST_F(BoardClientTest, AReplayHandedOverAsTheGameQuitsIsKeptOnDisk) {
  {
    BoardClient client("http://127.0.0.1:1", folder);
    client.Submit(FakeRun{}.Data());
  }  // the game quits at once
  EXPECT_EQ(Outbox(), 1u);
}

TEST_F(BoardClientTest, TheTokenFileIsTheOwnersAloneAndTheTokenIsReused) {
  {
    BoardClient client(Url(), folder);
    client.Submit(FakeRun{}.Data());
    client.WaitIdle();
  }
  std::filesystem::path playerFile;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    if (e.path().extension() == ".json") playerFile = e.path();
  }
  ASSERT_FALSE(playerFile.empty());
  struct stat st {};
  ASSERT_EQ(stat(playerFile.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  BoardClient again(Url(), folder);
  again.Submit(FakeRun{}.Data());
  again.WaitIdle();
  auto store = OpenStore(db->Url());
  EXPECT_TRUE(store->Player(1));
  EXPECT_FALSE(store->Player(2)) << "the second start used the kept player";
}

}  // namespace
}  // namespace gelmo::board::testing
