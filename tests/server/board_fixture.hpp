// What the board's tests share: a fresh database per test on either store, and a board served
// on a free port of 127.0.0.1 (with the stand-in verifier of fake_verifier.hpp).
//
// SQLite always; PostgreSQL when GELMO_BOARD_TEST_PG holds the URL of a server on which the
// tests may create databases (scripts/test starts one).
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <pqxx/pqxx>
#include <sstream>
#include <string>
#include <thread>

#include "board_api.hpp"
#include "board_store.hpp"
#include "board_worker.hpp"
#include "fake_verifier.hpp"
#include "tokens.hpp"
#include "verifier.hpp"

namespace gelmo::board::testing {

enum class StoreKind { Sqlite, Postgres };

inline std::string KindName(const ::testing::TestParamInfo<StoreKind>& info) {
  return info.param == StoreKind::Sqlite ? "sqlite" : "postgresql";
}

inline std::string PostgresBase() {
  const char* url = std::getenv("GELMO_BOARD_TEST_PG");
  return url ? url : "";
}

// A URL's database swapped for another: postgresql://host/db?query.
inline std::string WithDatabase(const std::string& url, const std::string& db) {
  const size_t scheme = url.find("://");
  const size_t slash = url.find('/', scheme + 3);
  const size_t query = url.find('?', scheme + 3);
  std::string head =
      url.substr(0, slash == std::string::npos ? (query == std::string::npos ? url.size() : query) : slash);
  const std::string tail = query == std::string::npos ? "" : url.substr(query);
  return head + "/" + db + tail;
}

// A database of its own for one test, removed afterwards.
class TestDatabase {
 public:
  explicit TestDatabase(StoreKind kind) : _kind(kind) {
    const std::string name =
        "gelmo_board_" + std::to_string(getpid()) + "_" + std::to_string(RandomId() % 1000000007);
    if (kind == StoreKind::Sqlite) {
      _dir = std::filesystem::temp_directory_path() / name;
      std::filesystem::create_directories(_dir);
      _url = (_dir / "board.sqlite").string();
    } else {
      _name = name;
      pqxx::connection admin(PostgresBase());
      pqxx::nontransaction w(admin);
      w.exec("CREATE DATABASE " + admin.quote_name(_name));
      _url = WithDatabase(PostgresBase(), _name);
    }
  }
  ~TestDatabase() {
    if (_kind == StoreKind::Sqlite) {
      std::error_code ec;
      std::filesystem::remove_all(_dir, ec);
    } else {
      try {
        pqxx::connection admin(PostgresBase());
        pqxx::nontransaction w(admin);
        w.exec("DROP DATABASE IF EXISTS " + admin.quote_name(_name) + " WITH (FORCE)");
      } catch (const std::exception&) {
      }
    }
  }
  const std::string& Url() const { return _url; }
  const std::filesystem::path& Dir() const { return _dir; }

 private:
  StoreKind _kind;
  std::filesystem::path _dir;
  std::string _name;
  std::string _url;
};

// Skips the PostgreSQL half of a suite when no server was given.
#define GELMO_NEED_STORE(kind)                                                         \
  do {                                                                                 \
    if ((kind) == ::gelmo::board::testing::StoreKind::Postgres &&                      \
        ::gelmo::board::testing::PostgresBase().empty())                               \
      GTEST_SKIP() << "GELMO_BOARD_TEST_PG is not set (scripts/test starts a server)"; \
  } while (0)

// The API on a free port of 127.0.0.1, on the given database, with a clock the test moves.
class ServedBoard {
 public:
  ServedBoard(const std::string& db, Verifier& verifier, ApiOptions options = {}) : _pool(db, 4) {
    options.clock = [this] { return now.load(); };
    InstallApi(_server, _pool, verifier, options);
    _port = _server.bind_to_any_port("127.0.0.1");
    _thread = std::thread([this] { _server.listen_after_bind(); });
    while (!_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~ServedBoard() {
    _server.stop();
    _thread.join();
  }
  httplib::Client Client() const {
    httplib::Client c("127.0.0.1", _port);
    c.set_read_timeout(10, 0);
    return c;
  }
  int Port() const { return _port; }
  StorePool& Pool() { return _pool; }

  std::atomic<int64_t> now{1767225600000};  // 2026-01-01 00:00 UTC

 private:
  StorePool _pool;
  httplib::Server _server;
  int _port = 0;
  std::thread _thread;
};

inline nlohmann::json Json(const httplib::Result& r) {
  if (!r) return nlohmann::json();
  return nlohmann::json::parse(r->body, nullptr, false);
}

inline httplib::Headers Bearer(const std::string& token) {
  return {{"Authorization", "Bearer " + token}};
}

struct NewPlayer {
  int64_t id = 0;
  std::string token;
};

inline NewPlayer CreatePlayer(httplib::Client& c) {
  const auto r = c.Post("/v1/players");
  EXPECT_TRUE(r && r->status == 201);
  const auto j = Json(r);
  return NewPlayer{j.value("id", int64_t{0}), j.value("token", std::string())};
}

}  // namespace gelmo::board::testing
