// gelmo-board: the leaderboard server. `gelmo-board` serves the API and starts its own
// verification workers; `gelmo-board worker` only verifies (for more machines on one
// PostgreSQL); `gelmo-board migrate` brings a database's schema up to date and exits.
#include <httplib.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "board_api.hpp"
#include "board_store.hpp"
#include "board_worker.hpp"
#include "game_verifier.hpp"

namespace {

using namespace gelmo::board;

// The defaults named here are plain text repeated from Options, and the floors applied in Parse
// are not mentioned. A changed default or a new flag has to be edited in this text, in Options and
// in Parse.
constexpr const char* kUsage =
    "usage: gelmo-board [serve|worker|migrate] [options]\n"
    "  serve (the default)  answer the API and start the verification workers\n"
    "  worker               verify pending runs only\n"
    "  migrate              bring the database's schema up to date and exit\n"
    "options:\n"
    "  --db DB              an SQLite file (default board.sqlite here) or postgresql://...\n"
    "                       (or in GELMO_BOARD_DB, which keeps a password off the command line)\n"
    "  --listen HOST:PORT   where to serve (default 127.0.0.1:8130)\n"
    "  --workers N          worker processes a server starts (default 2; 0 for none)\n"
    "  --threads N          HTTP threads (default 8)\n"
    "  --data DIR           the game's data folder (default: the build's)\n"
    "  --rate-address N     requests a minute from one address (default 600; 0: no limit)\n"
    "  --rate-player N      submissions and renames a minute per player (default 60; 0: no limit)\n"
    "  --cors ORIGIN        the Access-Control-Allow-Origin answered (default *)\n"
    "  --forwarded-for      behind a load balancer: limit by the last X-Forwarded-For address\n"
    "  --lease-ms N         how long a worker holds a run before another may take it (default 30000)\n"
    "  --max-attempts N     leases a run may run out of before it is rejected (default 5)\n";

// The settings of one process, filled in the order defaults, environment (db alone), command line,
// so the later source wins. A server's workers get their own copy by parsing the arguments that
// Workers::Start builds, so an option a worker needs must be passed on there too.
struct Options {
  std::string command = "serve";
  std::string db = "board.sqlite";
  std::string host = "127.0.0.1";
  int port = 8130;
  int workers = 2;
  int threads = 8;
  std::string data;
  int64_t rateAddress = 600;
  int64_t ratePlayer = 60;
  std::string cors = "*";
  bool forwardedFor = false;
  int64_t leaseMs = 30000;
  int maxAttempts = 5;
};

// Takes the whole text or nothing: "12" gives 12, while "", "12x", "-1" and a number above most
// are refused and leave out untouched. strtoll reports overflow only through errno, which it does
// not clear on success, hence the reset before the call.
bool ParseCount(const char* text, int64_t most, int64_t& out) {
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || v < 0 || v > most) return false;
  out = v;
  return true;
}

// False with a message on stderr for a bad command line.
bool Parse(int argc, char** argv, Options& o) {
  int i = 1;
  // A first argument without a leading dash is the command; otherwise the options start at once
  // and the default stands, so `gelmo-board --db x` serves.
  if (i < argc && argv[i][0] != '-') o.command = argv[i++];
  if (o.command != "serve" && o.command != "worker" && o.command != "migrate") {
    std::fprintf(stderr, "gelmo-board: unknown command %s\n%s", o.command.c_str(), kUsage);
    return false;
  }
  for (; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--help" || flag == "-h") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    }
    // Flags that take no value are handled before the test below, which would otherwise refuse
    // them as the last argument or swallow the next one.
    if (flag == "--forwarded-for") {
      o.forwardedFor = true;
      continue;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "gelmo-board: %s needs a value\n%s", flag.c_str(), kUsage);
      return false;
    }
    const char* value = argv[++i];
    int64_t n = 0;
    // Writes the field only after the range check. The generic parameter lets one helper fill both
    // int and int64_t fields; each limit passed for an int field fits an int, so the cast loses
    // nothing.
    auto count = [&](int64_t most, auto& field) {
      if (!ParseCount(value, most, n)) {
        std::fprintf(stderr, "gelmo-board: %s takes a whole number from 0 to %lld, not %s\n", flag.c_str(),
                     static_cast<long long>(most), value);
        return false;
      }
      field = static_cast<std::remove_reference_t<decltype(field)>>(n);
      return true;
    };
    if (flag == "--db") {
      o.db = value;
    } else if (flag == "--listen") {
      const std::string v = value;
      // Splits at the last colon, so a host may contain colons itself: "[::1]:8130" gives host
      // "[::1]" and port 8130. An empty host is refused.
      const size_t colon = v.rfind(':');
      int64_t port = 0;
      if (colon == std::string::npos || colon == 0 || !ParseCount(v.c_str() + colon + 1, 65535, port)) {
        std::fprintf(stderr, "gelmo-board: --listen takes HOST:PORT, not %s\n", value);
        return false;
      }
      o.host = v.substr(0, colon);
      o.port = static_cast<int>(port);
    } else if (flag == "--workers") {
      if (!count(64, o.workers)) return false;
    } else if (flag == "--threads") {
      if (!count(256, o.threads)) return false;
      // Zero is raised to one rather than refused, since requests need at least one thread;
      // lease-ms and max-attempts have floors of 100 and 1 in the same way.
      if (o.threads == 0) o.threads = 1;
    } else if (flag == "--data") {
      o.data = value;
    } else if (flag == "--rate-address") {
      if (!count(1000000000, o.rateAddress)) return false;
    } else if (flag == "--rate-player") {
      if (!count(1000000000, o.ratePlayer)) return false;
    } else if (flag == "--cors") {
      o.cors = value;
    } else if (flag == "--lease-ms") {
      if (!count(86400000, o.leaseMs)) return false;
      if (o.leaseMs < 100) o.leaseMs = 100;
    } else if (flag == "--max-attempts") {
      if (!count(1000, o.maxAttempts)) return false;
      if (o.maxAttempts == 0) o.maxAttempts = 1;
    } else {
      std::fprintf(stderr, "gelmo-board: unknown option %s\n%s", flag.c_str(), kUsage);
      return false;
    }
  }
  return true;
}

// The one definition of the stop signals. main blocks this set, the signal thread waits on it and
// a forked worker unblocks it, so all three must use the same set.
sigset_t StopSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

// A thread that waits for SIGINT or SIGTERM (blocked in every other thread), then stops.
std::thread OnStopSignal(std::function<void()> stop) {
  // sigwait needs the signals blocked, which main does first. The callback runs on an ordinary
  // thread, not in a signal handler, so it may take locks or allocate. It runs once, for the first
  // signal.
  return std::thread([stop = std::move(stop)] {
    const sigset_t set = StopSignals();
    int sig = 0;
    sigwait(&set, &sig);
    stop();
  });
}

// Worker processes of a server: started at once, started again when one ends, stopped with it.
class Workers {
 public:
  // Keeps a reference to the options, which must outlive this object.
  Workers(const Options& o, int count) : _o(o) {
    for (int i = 0; i < count; ++i) Start();
  }
  // Restarts the workers that ended, until Stop.
  void Watch(const std::atomic<bool>& stop) {
    // Polls rather than blocks, so a stop is noticed within about a tenth of a second, or two
    // tenths after a worker has ended. With no children waitpid returns -1 and the loop just
    // sleeps.
    while (!stop.load()) {
      int status = 0;
      const pid_t pid = waitpid(-1, &status, WNOHANG);
      if (pid > 0 && _pids.erase(pid)) {
        std::fprintf(stderr, "gelmo-board: worker %d ended (%s %d); starting another\n",
                     static_cast<int>(pid), WIFSIGNALED(status) ? "signal" : "status",
                     WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
        // The pause keeps a worker that fails at startup from being forked again in a tight loop.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        Start();
        continue;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  void Stop() {
    // Signals every worker before waiting for the first, so they wind down side by side. Call it
    // after Watch has returned: Watch would replace the workers that end, and _pids has no lock.
    for (const auto& [pid, _] : _pids) kill(pid, SIGTERM);
    for (const auto& [pid, _] : _pids) waitpid(pid, nullptr, 0);
    _pids.clear();
  }

 private:
  void Start() {
    // The database goes by the environment: a PostgreSQL URL may hold a password, and every
    // user of the machine can read a process's arguments.
    std::vector<std::string> args = {"gelmo-board",    "worker",
                                     "--lease-ms",     std::to_string(_o.leaseMs),
                                     "--max-attempts", std::to_string(_o.maxAttempts)};
    if (!_o.data.empty()) args.insert(args.end(), {"--data", _o.data});
    const pid_t pid = fork();
    if (pid == 0) {
      // The blocked signal mask survives both fork and exec. Unblocking lets SIGTERM end a worker
      // that has not yet reached the point in main where it blocks the signals again.
      const sigset_t set = StopSignals();
      sigprocmask(SIG_UNBLOCK, &set, nullptr);
      prctl(PR_SET_PDEATHSIG, SIGTERM);  // a server that dies takes its workers along
      setenv("GELMO_BOARD_DB", _o.db.c_str(), 1);
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      // Runs the same binary whatever the working directory or PATH; argv[0] is just a label.
      // execv returns only on failure, and _exit then leaves without running the exit handlers
      // copied from the server.
      execv("/proc/self/exe", argv.data());
      std::fprintf(stderr, "gelmo-board: cannot start a worker: %s\n", std::strerror(errno));
      _exit(127);
    }
    if (pid > 0) _pids[pid] = true;
  }

  const Options& _o;
  std::map<pid_t, bool> _pids;
};

// Binds the port before starting any worker, so a port in use ends the program with no children to
// clean up. On a stop signal the flag is set first, then the listener is stopped; Watch returns,
// both threads are joined and the workers are stopped last.
int Serve(const Options& o) {
  StorePool pool(o.db, o.threads);
  const auto verifier = MakeGameVerifier(o.data);
  httplib::Server server;
  // httplib calls this when it starts listening and takes ownership of the pool it returns.
  server.new_task_queue = [n = o.threads] { return new httplib::ThreadPool(static_cast<size_t>(n)); };
  ApiOptions api;
  api.perAddressPerMinute = o.rateAddress;
  api.perPlayerPerMinute = o.ratePlayer;
  api.corsOrigin = o.cors;
  api.forwardedFor = o.forwardedFor;
  InstallApi(server, pool, *verifier, api);
  if (!server.bind_to_port(o.host, o.port)) {
    std::fprintf(stderr, "gelmo-board: cannot listen on %s:%d\n", o.host.c_str(), o.port);
    return 1;
  }
  std::fprintf(stderr, "gelmo-board: serving on http://%s:%d with %s, %d worker(s)\n", o.host.c_str(), o.port,
               IsPostgresUrl(o.db) ? "PostgreSQL" : o.db.c_str(), o.workers);
  std::atomic<bool> stop{false};
  Workers workers(o, o.workers);
  std::thread http([&] { server.listen_after_bind(); });
  std::thread signals = OnStopSignal([&] {
    stop = true;
    server.stop();
  });
  workers.Watch(stop);
  http.join();
  signals.join();
  workers.Stop();
  return 0;
}

int Work(const Options& o) {
  auto verifier = MakeGameVerifier(o.data);
  std::atomic<bool> stop{false};
  WorkerOptions w;
  w.leaseMs = o.leaseMs;
  w.maxAttempts = o.maxAttempts;
  // Detached because the thread ends only on a signal: if RunWorker threw, a join could wait
  // forever, and destroying a thread that is still joinable terminates the process.
  OnStopSignal([&] { stop = true; }).detach();
  RunWorker([&] { return OpenStore(o.db); }, *verifier, w, stop);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  // Read before Parse, so --db overrides the environment. An empty variable counts as unset.
  if (const char* db = std::getenv("GELMO_BOARD_DB"); db && *db) o.db = db;
  if (!Parse(argc, argv, o)) return 2;
  // Must come before any thread is created, since threads inherit the mask. A thread with these
  // signals unblocked could receive one and end the process without the orderly stop.
  const sigset_t set = StopSignals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);  // the signal thread takes them
  // Writing to a connection the other side has closed then returns an error instead of killing the
  // process.
  signal(SIGPIPE, SIG_IGN);
  try {
    if (o.command == "migrate") {
      // Opening a store applies the outstanding migrations in its constructor, so the store can be
      // dropped at once.
      OpenStore(o.db);
      std::fprintf(stderr, "gelmo-board: %s is up to date\n",
                   IsPostgresUrl(o.db) ? "the database" : o.db.c_str());
      return 0;
    }
    return o.command == "worker" ? Work(o) : Serve(o);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gelmo-board: %s\n", e.what());
    return 1;
  }
}
