// SIGKILL of workers and of the server while runs are submitted and verified: every run the
// server answered 202 for ends verified, and none is counted twice.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include <map>
#include <random>
#include <set>

#include "board_fixture.hpp"
#include "tools/child_launcher.hpp"

extern char** environ;

namespace gelmo::board::testing {
namespace {

int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  close(fd);
  return ntohs(a.sin_port);
}

// A child process of the board program, killed with SIGKILL at the end if still there.
class Child {
 public:
  explicit Child(std::vector<std::string> args) {
    std::vector<std::string> words = ChildLauncherWords();
    words.push_back(GELMO_BOARD_FAKE_PROGRAM);
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);  // the request log
    EXPECT_EQ(posix_spawn(&_pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Child() { Kill(); }
  void Kill() {
    if (_pid <= 0) return;
    kill(_pid, SIGKILL);
    waitpid(_pid, nullptr, 0);
    _pid = 0;
  }

 private:
  pid_t _pid = 0;
};

class BoardKillTest : public ::testing::TestWithParam<StoreKind> {};

TEST_P(BoardKillTest, KilledWorkersAndServersLoseNoRunAndCountNoneTwice) {
  GELMO_NEED_STORE(GetParam());
  TestDatabase db(GetParam());
  OpenStore(db.Url());  // the schema, before the processes race for it
  setenv("GELMO_FAKE_SIM_MS", "15", 1);
  const int port = FreePort();
  const std::vector<std::string> serve = {
      "serve",     "--db", db.Url(),         "--listen", "127.0.0.1:" + std::to_string(port),
      "--workers", "0",    "--rate-address", "0",        "--rate-player",
      "0"};
  // Kills come far faster here than in life: a run may be hit many times before it is done.
  const std::vector<std::string> work = {"worker", "--db",           db.Url(), "--lease-ms",
                                         "400",    "--max-attempts", "100"};
  auto server = std::make_unique<Child>(serve);
  std::vector<std::unique_ptr<Child>> workers;
  for (int i = 0; i < 3; ++i) workers.push_back(std::make_unique<Child>(work));

  std::atomic<bool> submitting{true};
  std::mutex m;
  std::map<int64_t, int64_t> answered;  // run -> player
  std::thread client([&] {
    httplib::Client c("127.0.0.1", port);
    c.set_connection_timeout(1, 0);
    c.set_read_timeout(2, 0);
    std::vector<NewPlayer> players;
    while (players.size() < 4) {
      const auto r = c.Post("/v1/players");
      if (r && r->status == 201) {
        const auto j = Json(r);
        players.push_back(NewPlayer{j["id"].get<int64_t>(), j["token"].get<std::string>()});
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    }
    for (int i = 0; i < 160; ++i) {
      const NewPlayer& p = players[i % players.size()];
      FakeRun run;
      run.score = 1000 + i;
      const auto r = c.Post("/v1/runs", Bearer(p.token), run.Text(), "application/octet-stream");
      if (r && r->status == 202) {
        std::lock_guard<std::mutex> lock(m);
        answered[Json(r)["run"].get<int64_t>()] = p.id;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the server is down: on to the next
      }
    }
    submitting = false;
  });

  std::mt19937 random(7);
  int serverKills = 0, workerKills = 0;
  // At least two server kills whatever the pace of the client: on a fast machine the 160 runs
  // can all be sent before the second one would have come, and the kills after that still land
  // among runs being verified.
  for (int round = 0; submitting || serverKills < 2; ++round) {
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    auto& w = workers[random() % workers.size()];
    w->Kill();
    w = std::make_unique<Child>(work);
    ++workerKills;
    if (round % 8 == 7) {
      ++serverKills;
      server->Kill();
      server = std::make_unique<Child>(serve);
    }
  }
  client.join();

  auto store = OpenStore(db.Url());
  for (int i = 0; i < 600 && store->PendingCount() > 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_EQ(store->PendingCount(), 0);
  std::printf("kill test: %zu runs answered, %d worker and %d server kills\n", answered.size(), workerKills,
              serverKills);
  ASSERT_GE(serverKills, 2);
  ASSERT_GT(answered.size(), 80u) << "the server was up for too little of the test to show anything";
  std::map<int64_t, int64_t> acceptedPerPlayer;
  for (const auto& [run, player] : answered) {
    const auto s = store->Run(run);
    ASSERT_TRUE(s) << "run " << run << " was answered 202 and is gone";
    EXPECT_EQ(s->state, "accepted") << "run " << run << ": " << s->reason.value_or("");
    ++acceptedPerPlayer[player];
  }
  // Runs stored whose answer the client never saw were verified too; each counts once.
  for (const auto& [player, count] : acceptedPerPlayer) EXPECT_GE(store->Player(player)->runsAccepted, count);
  int64_t total = 0;
  for (const auto& [player, count] : acceptedPerPlayer) total += store->Player(player)->runsAccepted;
  // Ids of runs whose insert was rolled back leave gaps: look a little past the last answered.
  int64_t stored = 0;
  for (int64_t id = 1; id <= answered.rbegin()->first + 100; ++id) {
    const auto s = store->Run(id);
    stored += s && s->state == "accepted";
  }
  EXPECT_EQ(total, stored) << "accepted runs and the players' counts of them differ: one was counted twice";
}

INSTANTIATE_TEST_SUITE_P(Stores, BoardKillTest, ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         KindName);

}  // namespace
}  // namespace gelmo::board::testing
