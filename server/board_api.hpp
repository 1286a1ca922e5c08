// The board's HTTP API on cpp-httplib. The handlers keep nothing between requests: players,
// runs, boards and the rate-limit counts are all in the database, so any number of servers
// can answer behind one address.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "board_store.hpp"
#include "run_rules.hpp"
#include "verifier.hpp"

namespace httplib {
class Server;
}

namespace gelmo::board {

struct ApiOptions {
  size_t maxBody = 256 * 1024;
  int64_t perAddressPerMinute = 600;  // every request from one address; 0: no limit
  int64_t perPlayerPerMinute = 60;    // submissions and name changes of one player; 0: no limit
  std::string corsOrigin = "*";
  // Behind a load balancer: the client's address is the last one in X-Forwarded-For (the one
  // the balancer added), not the connection's. Only where the balancer is the sole way in.
  bool forwardedFor = false;
  RunLimits limits;
  std::function<int64_t()> clock;  // unix milliseconds; the system clock when empty
};

// Installs the routes, the body cap, CORS and the request log (method, path, status: never a
// header, a query or a body) on server.
void InstallApi(httplib::Server& server, StorePool& pool, const Verifier& verifier,
                const ApiOptions& options);

bool IsSafeName(const std::string& name);

}  // namespace gelmo::board
