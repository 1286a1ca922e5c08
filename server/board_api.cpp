/*
 * Answers the board's HTTP requests by turning each into calls on a database connection and
 * writing JSON back. Guard wraps the routes: it leases a connection, counts the request against
 * its address, then passes the lease to the route's method. Changes made for a player go through
 * Authenticate first and are then counted against that player, before the body is looked at. A
 * submitted replay is only read and checked here; the run is stored and its id returned at once,
 * and the client asks for the state later.
 */
#include "board_api.hpp"

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>

#include "tokens.hpp"

namespace gelmo::board {
namespace {

using nlohmann::json;

constexpr int kMaxLimit = 100;
constexpr int kMaxAround = 10;

// The no-store header keeps a cache from repeating an old answer, such as "pending" for a run that
// has since been judged.
void Reply(httplib::Response& res, int status, const json& body) {
  res.status = status;
  res.set_header("Cache-Control", "no-store");
  res.set_content(body.dump(), "application/json");
}

void Fail(httplib::Response& res, int status, const std::string& error) {
  Reply(res, status, json{{"error", error}});
}

json EntryJson(const BoardEntry& e) {
  return json{{"rank", e.rank}, {"player", e.player}, {"name", e.name}, {"score", e.score}, {"run", e.run}};
}

// A decimal id within int64, or -1.
int64_t ParseId(const std::string& text) {
  // At most 18 digits keeps the largest value, 999999999999999999, below the int64 limit, so the
  // loop cannot overflow. A sign or a space fails the digit test below.
  if (text.empty() || text.size() > 18) return -1;
  int64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    v = v * 10 + (c - '0');
  }
  return v;
}

// Has to be owned by a shared_ptr before Install is called, because Guard uses shared_from_this,
// which throws on an object that is not.
class Api : public std::enable_shared_from_this<Api> {
 public:
  Api(StorePool& pool, const Verifier& verifier, ApiOptions options)
      : _pool(pool), _verifier(verifier), _o(std::move(options)) {
    // Filled in here so that the handlers can call the clock without testing it.
    if (!_o.clock) _o.clock = SystemNowMs;
  }

  void Install(httplib::Server& s) {
    s.set_payload_max_length(_o.maxBody);
    s.set_tcp_nodelay(true);  // small answers go out at once, not after the peer's delayed ACK
    s.set_default_headers({{"Access-Control-Allow-Origin", _o.corsOrigin},
                           {"Access-Control-Allow-Headers", "Authorization, Content-Type"},
                           {"Access-Control-Allow-Methods", "GET, POST, PUT, OPTIONS"},
                           {"Access-Control-Max-Age", "600"}});
    s.set_logger([](const httplib::Request& req, const httplib::Response& res) {
      // The path only: tokens travel in a header and replays in the body, neither is logged.
      std::fprintf(stderr, "gelmo-board: %s %s %d\n", req.method.c_str(), req.path.c_str(), res.status);
    });
    // Guard answers a std::exception from a handler itself, so this covers other thrown types and
    // whatever is thrown outside its try block.
    s.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
      Fail(res, 500, "internal error");
    });
    // A preflight request does not pass through Guard: it takes no connection and counts towards
    // no limit. The default headers above carry the answer the browser looks for.
    s.Options(R"(/v1/.*)", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });

    s.Post("/v1/players", Guard([this](auto& req, auto& res, auto& db) { CreatePlayer(req, res, db); }));
    s.Put(R"(/v1/players/([^/]+)/name)",
          Guard([this](auto& req, auto& res, auto& db) { SetName(req, res, db); }));
    s.Post("/v1/runs", Guard([this](auto& req, auto& res, auto& db) { SubmitRun(req, res, db); }));
    s.Get(R"(/v1/runs/([^/]+))", Guard([this](auto& req, auto& res, auto& db) { RunState(req, res, db); }));
    // The group excludes slashes, so this pattern cannot also match the longer players path below.
    s.Get(R"(/v1/boards/([^/]+))", Guard([this](auto& req, auto& res, auto& db) { Board(req, res, db); }));
    s.Get(R"(/v1/boards/([^/]+)/players/([^/]+))",
          Guard([this](auto& req, auto& res, auto& db) { PlayerStanding(req, res, db); }));
    // Being guarded, this answers 200 only if a connection could be had and the count query
    // worked; a database failure gives 503.
    s.Get("/v1/health", Guard([](auto&, auto& res, auto& db) {  // for a load balancer
            Reply(res, 200, json{{"ok", true}, {"pending", db->PendingCount()}});
          }));
  }

 private:
  using Handler = std::function<void(const httplib::Request&, httplib::Response&, StorePool::Lease&)>;

  // Every route: a connection from the pool, the per-address limit, and a database failure
  // answered as 503 (the client may try again) on a connection that is then replaced.
  httplib::Server::Handler Guard(Handler h) {
    // The route lambdas hold a bare this; self is what keeps the object alive for as long as the
    // server keeps this closure.
    return [self = shared_from_this(), this, h](const httplib::Request& req, httplib::Response& res) {
      // Declared outside the try block so that the catch can still reach the lease. It is empty
      // there if Take itself threw, and otherwise goes back to the pool when the closure returns.
      std::optional<StorePool::Lease> db;
      try {
        db.emplace(_pool.Take());
        // The "a:" prefix keeps address buckets apart from the "p:" buckets of players, which are
        // counted in the same way.
        if (!Allow(*db, "a:" + ClientAddress(req), _o.perAddressPerMinute)) {
          TooMany(res);
          return;
        }
        h(req, res, *db);
      } catch (const std::exception& e) {
        if (db) db->Discard();
        // The first line only: a database's context lines may quote a statement's parameters.
        const std::string what = e.what();
        std::fprintf(stderr, "gelmo-board: %s %s: database: %s\n", req.method.c_str(), req.path.c_str(),
                     what.substr(0, what.find('\n')).c_str());
        Fail(res, 503, "database unavailable, try again");
      }
    };
  }

  std::string ClientAddress(const httplib::Request& req) const {
    if (!_o.forwardedFor || !req.has_header("X-Forwarded-For")) return req.remote_addr;
    std::string list = req.get_header_value("X-Forwarded-For");
    // Takes what follows the last comma, or the whole value without one: "a, b" gives " b", which
    // is then trimmed to "b". Earlier entries may have been written by the client itself.
    const size_t comma = list.rfind(',');
    std::string last = comma == std::string::npos ? list : list.substr(comma + 1);
    while (!last.empty() && last.front() == ' ') last.erase(last.begin());
    while (!last.empty() && last.back() == ' ') last.pop_back();
    // An address is digits, hex letters, dots and colons; anything else is not one.
    if (last.empty() || last.size() > 45 ||
        last.find_first_not_of("0123456789abcdefABCDEF.:") != std::string::npos) {
      return req.remote_addr;
    }
    return last;
  }

  bool Allow(StorePool::Lease& db, const std::string& bucket, int64_t perMinute) {
    // Returns before Hit, so a switched-off limit writes no counts.
    if (perMinute <= 0) return true;
    // Integer division rounds down to the start of the minute: 125000 / 60000 is 2, so the window
    // is 120000.
    const int64_t window = _o.clock() / 60000 * 60000;
    // The request is counted first and compared afterwards: with a limit of 60 the 60th request
    // passes and the 61st does not. Refused requests raise the count too.
    return db->Hit(bucket, window) <= perMinute;
  }

  static void TooMany(httplib::Response& res) {
    res.set_header("Retry-After", "60");
    Fail(res, 429, "too many requests, try again in a minute");
  }

  // The player whose token the request carries, after a constant-time comparison of the
  // token's hash with the stored one; 0 with the answer written when there is none.
  int64_t Authenticate(const httplib::Request& req, httplib::Response& res, StorePool::Lease& db) {
    const std::string header = req.get_header_value("Authorization");
    static const std::string kBearer = "Bearer ";
    // With a start position of 0, rfind tests for the prefix alone and does not search the rest of
    // the header.
    if (header.rfind(kBearer, 0) != 0) {
      res.set_header("WWW-Authenticate", "Bearer");
      Fail(res, 401, "a player token is needed (Authorization: Bearer TOKEN)");
      return 0;
    }
    const std::string token = header.substr(kBearer.size());
    // The id in the token only selects which record to compare with; it proves nothing until the
    // hash matches.
    const auto id = TokenPlayer(token);
    const auto player = id ? db->Player(*id) : std::nullopt;
    // The hash is compared even for an unknown id, so the answer takes as long either way.
    static const std::vector<uint8_t> kNone(32, 0);
    const bool same = SameBytes(TokenHash(token), player ? player->tokenHash : kNone);
    if (!player || !same) {
      res.set_header("WWW-Authenticate", "Bearer");
      // An unknown id and a wrong secret get the same answer, so it does not reveal which ids
      // exist.
      Fail(res, 401, "unknown or wrong player token");
      return 0;
    }
    return player->id;
  }

  void CreatePlayer(const httplib::Request&, httplib::Response& res, StorePool::Lease& db) {
    const std::string secret = NewSecret();
    // The insert yields the id, and the token is built from id and secret, so it can only be
    // formed afterwards.
    const int64_t id = db->CreatePlayer(SecretHash(secret), _o.clock());
    // The token is shown this once; the server keeps only its hash.
    Reply(res, 201, json{{"id", id}, {"token", TokenOf(id, secret)}});
  }

  void SetName(const httplib::Request& req, httplib::Response& res, StorePool::Lease& db) {
    // A malformed id becomes -1 and is left to fail the comparison below. Authentication comes
    // first, so a caller without a token gets 401 whatever the path says.
    const int64_t target = ParseId(req.matches[1]);
    const int64_t player = Authenticate(req, res, db);
    if (player == 0) return;
    if (target != player) {
      Fail(res, 403, "a token names its own player only");
      return;
    }
    // Counted after authentication, so only the token's holder can use up this bucket, which
    // SubmitRun shares.
    if (!Allow(db, "p:" + std::to_string(player), _o.perPlayerPerMinute)) {
      TooMany(res);
      return;
    }
    // The false argument makes bad JSON a discarded value instead of an exception, which Guard
    // would answer with 503 and a dropped connection.
    const json body = json::parse(req.body, nullptr, false);
    // The order matters: body is const, and indexing a const object with a key it lacks is
    // undefined, so contains has to come before body["name"].
    if (body.is_discarded() || !body.is_object() || !body.contains("name") || !body["name"].is_string()) {
      Fail(res, 400, "the body must be JSON: {\"name\": \"...\"}");
      return;
    }
    const std::string name = body["name"].get<std::string>();
    if (!IsSafeName(name)) {
      Fail(res, 400,
           "a name is 1 to 16 letters, digits, spaces, '-', '_' or '.', not starting or ending with a space");
      return;
    }
    db->SetName(player, name);
    Reply(res, 200, json{{"id", player}, {"name", name}});
  }

  // The body is the raw replay. One that cannot be read gets 400 and is not stored; one that reads
  // but breaks the arrival rules is stored as rejected and still gets 202, its reason showing in
  // RunState.
  void SubmitRun(const httplib::Request& req, httplib::Response& res, StorePool::Lease& db) {
    const int64_t player = Authenticate(req, res, db);
    if (player == 0) return;
    if (!Allow(db, "p:" + std::to_string(player), _o.perPlayerPerMinute)) {
      TooMany(res);
      return;
    }
    const Bytes replay(req.body.begin(), req.body.end());
    const ReadOutcome read = _verifier.Read(replay);
    if (!read.ok) {
      Fail(res, 400, "not a replay: " + read.reason);
      return;
    }
    // One reading serves both the day and the submission time, so the two agree even around
    // midnight UTC.
    const int64_t now = _o.clock();
    const std::string today = UtcDay(now);
    NewRun run;
    run.player = player;
    run.board = read.facts.mode;
    // A daily run belongs to the date its replay names, other runs to the day they arrive.
    run.day = read.facts.mode == "daily" ? read.facts.dailyDate : today;
    run.seed = read.facts.seed;
    run.frames = read.facts.frames;
    run.claimedScore = read.facts.claimedScore;
    run.claimedCoins = read.facts.claimedCoins;
    run.replay = replay;
    run.runKey = read.facts.runKey;
    run.now = now;
    run.rejectReason = CheckArrival(read.facts, _verifier, _o.limits, today);
    // The mode is text out of the replay, so a refused run could carry anything there; it is filed
    // under "none" instead. The day gets the same treatment below.
    if (run.rejectReason && run.board != "default" && run.board != "random" && run.board != "daily") {
      run.board = "none";
    }
    if (run.rejectReason && !IsDate(run.day)) run.day = today;
    const int64_t id = db->AddRun(run);
    res.set_header("Location", "/v1/runs/" + std::to_string(id));
    Reply(res, 202, json{{"run", id}});
  }

  void RunState(const httplib::Request& req, httplib::Response& res, StorePool::Lease& db) {
    const int64_t id = ParseId(req.matches[1]);
    // A malformed id (-1) and 0 skip the query and end as 404, like an id that is not found.
    const auto run = id > 0 ? db->Run(id) : std::nullopt;
    if (!run) {
      Fail(res, 404, "no such run");
      return;
    }
    json out{{"run", run->id},
             {"state", run->state},
             {"board", run->board},
             {"date", run->day},
             {"claimed", run->claimedScore}};
    // A rejected run can have a score in its row as well, so the state is tested before the score
    // is shown.
    out["score"] = run->state == "accepted" && run->score ? json(*run->score) : json(nullptr);
    out["reason"] = run->reason ? json(*run->reason) : json(nullptr);
    Reply(res, 200, out);
  }

  // The board and day a request names; false with the answer written when they are wrong.
  bool BoardDay(const httplib::Request& req, httplib::Response& res, std::string& board, std::string& day) {
    board = req.matches[1];
    if (board != "daily" && board != "default" && board != "random") {
      Fail(res, 404, "no such board (daily, default or random)");
      return false;
    }
    // A given date wins. Without one, daily means today, while the other boards keep an empty day,
    // which is reported as a null date.
    day = req.has_param("date") ? req.get_param_value("date") : (board == "daily" ? UtcDay(_o.clock()) : "");
    if (!day.empty() && !IsDate(day)) {
      Fail(res, 400, "date must be YYYY-MM-DD");
      return false;
    }
    // An empty "date=" passes the check above, so daily falls back to today here and never leaves
    // with an empty day.
    if (board == "daily" && day.empty()) day = UtcDay(_o.clock());
    return true;
  }

  // A small whole number parameter within [1, most]; false with the answer written otherwise.
  static bool Count(const httplib::Request& req, httplib::Response& res, const char* name, int fallback,
                    int most, int& out) {
    out = fallback;
    if (!req.has_param(name)) return true;
    const int64_t v = ParseId(req.get_param_value(name));
    // Text that is no number arrives as -1 and fails the lower bound. The upper bound also makes
    // the cast to int below lossless.
    if (v < 1 || v > most) {
      Fail(res, 400, std::string(name) + " must be a whole number from 1 to " + std::to_string(most));
      return false;
    }
    out = static_cast<int>(v);
    return true;
  }

  void Board(const httplib::Request& req, httplib::Response& res, StorePool::Lease& db) {
    std::string board, day;
    int limit = 0;
    // The || stops at the first failure, so only one error answer is written.
    if (!BoardDay(req, res, board, day) || !Count(req, res, "limit", 10, kMaxLimit, limit)) return;
    // Made an array explicitly so that a board without entries is sent as [] and not as null.
    json entries = json::array();
    for (const BoardEntry& e : db->Top(board, day, limit)) entries.push_back(EntryJson(e));
    Reply(res, 200,
          json{{"board", board}, {"date", day.empty() ? json(nullptr) : json(day)}, {"entries", entries}});
  }

  void PlayerStanding(const httplib::Request& req, httplib::Response& res, StorePool::Lease& db) {
    std::string board, day;
    int around = 0;
    if (!BoardDay(req, res, board, day) || !Count(req, res, "around", 2, kMaxAround, around)) return;
    const int64_t player = ParseId(req.matches[2]);
    const auto standing = player > 0 ? db->StandingOf(board, day, player, around) : std::nullopt;
    if (!standing) {
      Fail(res, 404, "no accepted run of this player on this board");
      return;
    }
    json above = json::array(), below = json::array();
    for (const BoardEntry& e : standing->above) above.push_back(EntryJson(e));
    for (const BoardEntry& e : standing->below) below.push_back(EntryJson(e));
    Reply(res, 200,
          json{{"board", board},
               {"date", day.empty() ? json(nullptr) : json(day)},
               {"you", EntryJson(standing->you)},
               {"above", above},
               {"below", below}});
  }

  StorePool& _pool;
  const Verifier& _verifier;
  ApiOptions _o;
};

}  // namespace

// Works on bytes: the 16 is a byte count, and a non-ASCII letter fails because its UTF-8 bytes lie
// outside the ranges. "A b" passes, " Ab" does not.
bool IsSafeName(const std::string& name) {
  if (name.empty() || name.size() > 16 || name.front() == ' ' || name.back() == ' ') return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
                    c == '-' || c == '_' || c == '.';
    if (!ok) return false;
  }
  return true;
}

// The options are copied, but pool and verifier are kept by reference and must outlive the
// server's handlers.
void InstallApi(httplib::Server& server, StorePool& pool, const Verifier& verifier,
                const ApiOptions& options) {
  // Each route holds the Api, so it lives as long as the server's handlers do.
  std::make_shared<Api>(pool, verifier, options)->Install(server);
}

}  // namespace gelmo::board
