// The game's side of a leaderboard server: a finished run's replay goes out from a thread of its
// own (libcurl), never from a frame. Each replay is written to an outbox folder first, so a run
// played offline waits there and goes out on a later start; the player's id and token are kept
// in a file beside it (readable by its owner only), one player per board address.
//
// The frame thread only hands work over (Submit, SetName, Refresh) and copies the last answers
// out (View); none of these waits for the network or the disk.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "menu/board_link.hpp"

namespace gelmo {

class BoardClient : public IBoardClient {
 public:
  // url: "http://host:port"; folder: where the outbox and the player file live (made if missing).
  BoardClient(std::string url, std::filesystem::path folder);
  ~BoardClient() override;
  BoardClient(const BoardClient&) = delete;
  BoardClient& operator=(const BoardClient&) = delete;

  void Submit(std::vector<uint8_t> replay) override;
  void SetName(std::string name) override;
  void Refresh(std::string mode) override;  // default | random
  BoardView View() const override;
  uint64_t Revision() const override { return _revision.load(std::memory_order_acquire); }
  void Stop() override;

  // Waits until the thread has nothing left it can do now (tests).
  void WaitIdle();

 private:
  struct Player {
    int64_t id = 0;
    std::string token;
    std::string name;
  };
  void Loop();
  bool EnsurePlayer();
  void SendOutbox();
  void PushName();
  void FetchBoards();
  void LoadPlayer();
  void SavePlayer();

  std::string _url;
  std::filesystem::path _folder;
  std::thread _thread;
  mutable std::mutex _mutex;
  std::condition_variable _wake, _idle;
  bool _stop = false;
  bool _busy = false;
  bool _poke = false;
  bool _nameNew = false;
  uint64_t _passes = 0;
  std::deque<std::vector<uint8_t>> _toWrite;
  std::optional<std::string> _nameToSet;
  bool _refresh = false;
  std::string _mode = "default";
  Player _player;  // the thread's; copied into _view under the lock
  BoardView _view;
  std::atomic<uint64_t> _revision{1};  // raised after each change of _view
  std::atomic<bool> _stopping{false};  // read by a request under way, which then gives up
};

}  // namespace gelmo
