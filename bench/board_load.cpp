// board_load: the leaderboard server under load on 127.0.0.1, on SQLite and, when
// GELMO_BOARD_TEST_PG names a PostgreSQL server (server/scripts/with-postgres board_load),
// on PostgreSQL too. Prints, per store:
//   - submissions queued a second: many clients POSTing bot replays to the API;
//   - simulated seconds verified a wall second with 1, 4 and 8 `gelmo-board worker` processes;
//   - p50 / p99 of a top-10 request with a million runs stored.
// Options: --seconds S (the submission phase, default 3), --clients N (default 32),
//          --runs N (the runs stored for the top-10 phase, default 1000000),
//          --phases queue,verify,top (which to run, default all).
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <pqxx/pqxx>
#include <string>
#include <thread>
#include <vector>

#include "../bench/board_load_replays.hpp"
#include "board_api.hpp"
#include "board_store.hpp"
#include "board_worker.hpp"
#include "game_verifier.hpp"
#include "tokens.hpp"

// Runs each selected phase against a database of its own, so no phase starts with rows left by
// another. main records the bot replays once and hands them, with a parallel list of frame counts,
// to Measure for each store. The queue and top-10 phases serve the API inside this process through
// Served and talk to it over HTTP, while the verify phase fills a queue directly and starts
// separate worker processes on it. The tables must exist before Fill writes to them, and workers
// must be reaped before their CPU time is read.
extern char** environ;

namespace {

using namespace gelmo::board;
using Clock = std::chrono::steady_clock;

struct Settings {
  double seconds = 3;
  int clients = 32;
  int64_t runs = 1000000;
  std::string phases = "queue,verify,top";
  bool Has(const char* phase) const { return phases.find(phase) != std::string::npos; }
};

double Since(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

std::string DatabaseFor(const std::string& base, const std::string& name, const std::filesystem::path& dir) {
  if (base.empty()) return (dir / (name + ".sqlite")).string();
  pqxx::connection admin(base);
  // PostgreSQL refuses CREATE DATABASE and DROP DATABASE inside a transaction block, hence no
  // pqxx::work here.
  pqxx::nontransaction w(admin);
  w.exec("DROP DATABASE IF EXISTS " + admin.quote_name(name) + " WITH (FORCE)");
  w.exec("CREATE DATABASE " + admin.quote_name(name));
  const size_t q = base.find('?');
  return "postgresql:///" + name + (q == std::string::npos ? "" : base.substr(q));
}

// The API served in this process on a free port.
struct Served {
  Served(const std::string& db, const Verifier& verifier) : pool(db, 16) {
    server.new_task_queue = [] { return new httplib::ThreadPool(16); };
    ApiOptions o;
    o.perAddressPerMinute = 1000000000;  // the limits are counted, never reached
    o.perPlayerPerMinute = 1000000000;
    InstallApi(server, pool, verifier, o);
    // Binding before the thread starts means the port is known by the time the constructor
    // returns.
    port = server.bind_to_any_port("127.0.0.1");
    // listen_after_bind blocks until stop, so it needs its own thread. The wait below matters to
    // the destructor too: a stop that came before the server was running would have nothing to
    // stop, and the join would hang.
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~Served() {
    server.stop();
    thread.join();
  }
  // Declared before the server, so it is destroyed after it and outlives the handlers that were
  // installed with it.
  StorePool pool;
  httplib::Server server;
  int port = 0;
  std::thread thread;
};

// Each client thread registers a player, waits for go, then posts replays back to back until stop.
// Returns the 202 answers divided by the length of the window.
double Submissions(const std::string& db, const Verifier& verifier, const std::vector<Bytes>& replays,
                   const Settings& s) {
  Served served(db, verifier);
  std::atomic<bool> go{false}, stop{false};
  std::atomic<int64_t> queued{0}, refused{0};
  std::vector<std::thread> clients;
  for (int i = 0; i < s.clients; ++i) {
    clients.emplace_back([&, i] {
      httplib::Client c("127.0.0.1", served.port);
      c.set_keep_alive(true);
      // Without this, small writes can be held back waiting for an acknowledgement, and that delay
      // would be measured instead of the server.
      c.set_tcp_nodelay(true);
      const auto p = c.Post("/v1/players");
      if (!p || p->status != 201) return;
      const std::string token = nlohmann::json::parse(p->body)["token"];
      const httplib::Headers auth = {{"Authorization", "Bearer " + token}};
      while (!go) std::this_thread::yield();
      // Starting at i spreads the clients over the replays: with 8 replays, client 9 begins at
      // index 1. The modulus is never zero, since BenchReplays throws rather than return an empty
      // list.
      for (size_t n = i; !stop; ++n) {
        const Bytes& r = replays[n % replays.size()];
        const auto res = c.Post("/v1/runs", auth, reinterpret_cast<const char*>(r.data()), r.size(),
                                "application/octet-stream");
        (res && res->status == 202 ? queued : refused)++;
      }
    });
  }
  // Time for the clients to connect and register, so that this work falls before the measured
  // window.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const auto start = Clock::now();
  go = true;
  std::this_thread::sleep_for(std::chrono::duration<double>(s.seconds));
  stop = true;
  // Read before the joins, so waiting for requests still in flight does not lengthen the window.
  const double wall = Since(start);
  for (auto& t : clients) t.join();
  if (refused > 0) std::printf("  (%lld submissions not queued)\n", static_cast<long long>(refused.load()));
  return static_cast<double>(queued) / wall;
}

pid_t StartWorker(const std::string& db) {
  std::string program = GELMO_BOARD_PROGRAM;
  std::vector<std::string> words = {program, "worker", "--db", db};
  std::vector<char*> argv;
  // These pointers reach into words, which must not change until the spawn has been made.
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  return pid;
}

// RUSAGE_CHILDREN covers only children that have ended and been waited for, and it adds up over
// the whole process. Callers therefore take a difference, with the second reading after waitpid.
// User 1.6 s and system 0.7 s give 1 + 1300000 / 1e6 = 2.3.
double ChildrenCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct Verification {
  double perWallSecond = 0;
  double perWorkerCpuSecond = 0;  // what a worker does with a core of its own
};

// Simulated seconds verified a wall second by `workers` processes over a queue of bot runs.
Verification Verified(const std::string& db, const std::vector<Bytes>& replays,
                      const std::vector<int64_t>& frames, int workers) {
  auto store = OpenStore(db);
  const int64_t player = store->CreatePlayer(SecretHash("bench"), 0);
  // The queue grows with the workers (60, 240 and 480 runs), so each has about the same share of
  // work at every step.
  const int total = 60 * workers;
  double simSeconds = 0;
  for (int i = 0; i < total; ++i) {
    NewRun r;
    r.player = player;
    r.board = "default";
    r.day = "2026-01-01";
    r.replay = replays[i % replays.size()];
    r.frames = frames[i % replays.size()];
    // Play runs at 60 frames a second: a run of 3600 frames counts as 60 simulated seconds.
    simSeconds += static_cast<double>(r.frames) / 60.0;
    store->AddRun(r);
  }
  const double cpuBefore = ChildrenCpuSeconds();
  // Started before the workers, so their start-up time is part of the wall time.
  const auto start = Clock::now();
  std::vector<pid_t> pids;
  for (int i = 0; i < workers; ++i) pids.push_back(StartWorker(db));
  while (store->PendingCount() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  const double wall = Since(start);
  // All are signalled before any is waited for, so they shut down side by side.
  for (pid_t p : pids) kill(p, SIGTERM);
  for (pid_t p : pids) waitpid(p, nullptr, 0);
  return Verification{simSeconds / wall, simSeconds / (ChildrenCpuSeconds() - cpuBefore)};
}

// A million accepted runs of as many players, written straight into the tables.
void Fill(const std::string& db, int64_t runs) {
  if (IsPostgresUrl(db)) {
    pqxx::connection c(db);
    pqxx::work w(c);
    w.exec_params(
        "INSERT INTO players (token_hash, name, created_at, runs_accepted) "
        "SELECT '\\x00'::bytea, 'p' || g, 0, 1 FROM generate_series(1, $1) g",
        runs);
    // The multiplication scatters scores instead of letting them rise with the id: id 1 scores
    // 7919, id 127 scores 1005713 % 1000003 = 5710. As the modulus is prime, a million consecutive
    // ids get a million different scores.
    w.exec(
        "INSERT INTO runs (player_id, board, day, seed, frames, claimed_score, claimed_coins, replay, state, "
        "score, coins, submitted_at) SELECT id, 'default', '2026-01-01', id, 3600, (id * 7919) % 1000003, 0, "
        "'\\x00'::bytea, 'accepted', (id * 7919) % 1000003, 0, 0 FROM players WHERE name LIKE 'p%'");
    // The cross join with two days gives each run two rows, so a million runs make two million.
    w.exec(
        "INSERT INTO board_best (board, day, player_id, score, run_id) "
        "SELECT 'default', d, player_id, score, id FROM runs, (VALUES (''), ('2026-01-01')) AS days(d) "
        "WHERE state = 'accepted' ON CONFLICT DO NOTHING");
    w.commit();
    // Refreshes the planner's statistics after the bulk load; otherwise the timed queries could be
    // planned as if the tables were still empty.
    pqxx::nontransaction(c).exec("ANALYZE");
    return;
  }
  sqlite3* s = nullptr;
  sqlite3_open(db.c_str(), &s);
  // sqlite3_exec binds no parameters, so the count becomes part of the text. The recursive query
  // stops at it: 3 yields 1, 2, 3.
  const std::string n = std::to_string(runs);
  const std::string text =
      "BEGIN;"
      "WITH RECURSIVE g(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM g WHERE x < " +
      n +
      ") "
      "INSERT INTO players (token_hash, name, created_at, runs_accepted) SELECT x'00', 'p' || x, 0, 1 FROM g;"
      "INSERT INTO runs (player_id, board, day, seed, frames, claimed_score, claimed_coins, replay, state, "
      "score, "
      "coins, submitted_at) SELECT id, 'default', '2026-01-01', id, 3600, (id * 7919) % 1000003, 0, x'00', "
      "'accepted', (id * 7919) % 1000003, 0, 0 FROM players WHERE name LIKE 'p%';"
      "INSERT OR IGNORE INTO board_best (board, day, player_id, score, run_id) "
      "SELECT 'default', d.d, player_id, score, id FROM runs, (SELECT '' AS d UNION ALL SELECT '2026-01-01') "
      "d "
      "WHERE state = 'accepted';"
      "COMMIT; ANALYZE;";
  char* error = nullptr;
  if (sqlite3_exec(s, text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    std::fprintf(stderr, "board_load: filling the database: %s\n", error);
    // The message was allocated by SQLite and has to go back through its own free function.
    sqlite3_free(error);
  }
  sqlite3_close(s);
}

struct Latency {
  double p50 = 0, p99 = 0;
};

// One client sends one request at a time, so the figures hold no queueing behind other requests.
// The first failure ends the loop and the samples so far are still used; with none, both figures
// are 0.
Latency Requests(const std::string& db, const Verifier& verifier, const std::string& path, int count) {
  Served served(db, verifier);
  httplib::Client c("127.0.0.1", served.port);
  c.set_keep_alive(true);
  c.set_tcp_nodelay(true);
  std::vector<double> ms;
  for (int i = 0; i < count + 200; ++i) {
    const auto start = Clock::now();
    const auto r = c.Get(path);
    if (!r || r->status != 200) {
      std::fprintf(stderr, "board_load: %s answered %d\n", path.c_str(), r ? r->status : -1);
      break;
    }
    if (i >= 200) ms.push_back(Since(start) * 1000);  // after warming up
  }
  if (ms.empty()) return {};
  std::sort(ms.begin(), ms.end());
  // Integer indexes into the sorted samples: 2000 give 1000 and 1980, 300 give 150 and 297. Both
  // stay below the size for any non-empty list.
  return Latency{ms[ms.size() / 2], ms[ms.size() * 99 / 100]};
}

void Measure(const std::string& label, const std::string& base, const Settings& s,
             const std::filesystem::path& dir, const Verifier& verifier, const std::vector<Bytes>& replays,
             const std::vector<int64_t>& frames) {
  std::printf("%s\n", label.c_str());
  if (s.Has("queue")) {
    const std::string queueDb = DatabaseFor(base, "board_load_queue", dir);
    std::printf("  submissions queued a second (%d clients): %.0f\n", s.clients,
                Submissions(queueDb, verifier, replays, s));
    std::fflush(stdout);
  }
  for (int workers : {1, 4, 8}) {
    if (!s.Has("verify")) break;
    // A new database for each worker count, so every round verifies just the runs it queued.
    const std::string db = DatabaseFor(base, "board_load_verify_" + std::to_string(workers), dir);
    const Verification v = Verified(db, replays, frames, workers);
    std::printf("  simulated seconds verified a second, %d worker(s): %.0f (%.0f per worker CPU second)\n",
                workers, v.perWallSecond, v.perWorkerCpuSecond);
    std::fflush(stdout);
  }
  if (!s.Has("top")) return;
  const std::string bigDb = DatabaseFor(base, "board_load_million", dir);
  // Opened for its effect alone: Fill inserts straight into the tables and creates none.
  OpenStore(bigDb);
  const auto fillStart = Clock::now();
  Fill(bigDb, s.runs);
  std::printf("  %lld runs stored in %.1f s\n", static_cast<long long>(s.runs), Since(fillStart));
  const std::vector<std::string> paths = {"/v1/boards/default?limit=10",
                                          "/v1/boards/default?date=2026-01-01&limit=10",
                                          "/v1/boards/default/players/" + std::to_string(s.runs / 2)};
  for (const std::string& path : paths) {
    // A rank in the middle counts half the board: fewer of those.
    const Latency l =
        Requests(bigDb, verifier, path, path.find("/players/") != std::string::npos ? 300 : 2000);
    std::printf("  GET %s: p50 %.2f ms, p99 %.2f ms\n", path.c_str(), l.p50, l.p99);
  }
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  Settings s;
  // Options are read in pairs. An unknown flag is skipped with its value, and a last flag without
  // a value is ignored.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--seconds") s.seconds = std::atof(argv[i + 1]);
    if (flag == "--clients") s.clients = std::atoi(argv[i + 1]);
    if (flag == "--runs") s.runs = std::atoll(argv[i + 1]);
    if (flag == "--phases") s.phases = argv[i + 1];
  }
  // Writing to a connection the other end has closed then fails with an error instead of ending
  // the process. Spawned workers inherit the setting.
  signal(SIGPIPE, SIG_IGN);
  try {
    const auto verifier = MakeGameVerifier("");
    std::vector<int64_t> frames;
    const std::vector<Bytes> replays = BenchReplays(frames);
    double minutes = 0;
    for (int64_t f : frames) minutes += static_cast<double>(f) / 3600.0;
    std::printf("board_load: %zu bot replays, %.1f minutes of play in all, %u cores\n", replays.size(),
                minutes, std::thread::hardware_concurrency());
    // The process id keeps two runs at the same time out of each other's files.
    const auto dir = std::filesystem::temp_directory_path() / ("board_load_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    Measure("SQLite", "", s, dir, *verifier, replays, frames);
    if (const char* pg = std::getenv("GELMO_BOARD_TEST_PG"); pg && *pg) {
      Measure("PostgreSQL", pg, s, dir, *verifier, replays, frames);
    }
    std::filesystem::remove_all(dir);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "board_load: %s\n", e.what());
    return 1;
  }
  return 0;
}
