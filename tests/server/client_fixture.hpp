// The game's board client against a board served on 127.0.0.1 (SQLite, the stand-in verifier),
// on the real clock, with the client's folder in the test's own.
#pragma once

#include "board_fixture.hpp"

namespace gelmo::board::testing {

class ServedClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db = std::make_unique<TestDatabase>(StoreKind::Sqlite);
    board = std::make_unique<ServedBoard>(db->Url(), verifier);
    board->now = std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    folder = db->Dir() / "client";
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(board->Port()); }
  size_t Outbox() const {
    size_t n = 0;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder / "outbox", ec))
      n += e.path().extension() == ".replay";
    return n;
  }
  void Verify() {
    auto store = OpenStore(db->Url());
    while (VerifyOne(*store, verifier, 9, WorkerOptions{}) != StepResult::Idle) {
    }
  }

  FakeVerifier verifier;
  std::unique_ptr<TestDatabase> db;
  std::unique_ptr<ServedBoard> board;
  std::filesystem::path folder;
};

}  // namespace gelmo::board::testing
