// A stand-in for the game's verifier: its "replays" are short texts that say what the header
// claims and what a re-simulation would give. GELMO_FAKE_SIM_MS makes each re-simulation take
// that long, so that a test can kill a worker in the middle of one.
#pragma once

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "verifier.hpp"

namespace gelmo::board::testing {

// A stand-in replay:
// "FAKE|version|sceneHash|mode|date|seed|frames|score|coins|simScore|simCoins|touches|gap".
struct FakeRun {
  std::string version = "test-1";
  uint64_t sceneHash = 77;
  std::string mode = "default";
  std::string date;
  uint64_t seed = 5;
  int64_t frames = 600;
  int64_t score = 120;
  int64_t coins = 3;
  int64_t simScore = -1;  // what the re-simulation gives: the claim when -1
  int64_t simCoins = -1;
  int touches = 1;
  int64_t gap = 10;
  std::string key;  // the run's key, as the game's verifier derives one from the input ("" none)

  std::string Text() const {
    std::ostringstream o;
    o << "FAKE|" << version << '|' << sceneHash << '|' << mode << '|' << date << '|' << seed << '|' << frames
      << '|' << score << '|' << coins << '|' << (simScore < 0 ? score : simScore) << '|'
      << (simCoins < 0 ? coins : simCoins) << '|' << touches << '|' << gap;
    if (!key.empty()) o << '|' << key;
    return o.str();
  }
  Bytes Data() const {
    const std::string t = Text();
    return Bytes(t.begin(), t.end());
  }
};

inline uint64_t FakeDailySeed(const std::string& date) {
  return std::hash<std::string>{}(date)&0xffffffff;
}

class FakeVerifier final : public Verifier {
 public:
  std::string Version() const override { return "test-1"; }
  uint64_t SceneHash() const override { return 77; }
  uint64_t DailySeed(const std::string& date) const override { return FakeDailySeed(date); }
  ReadOutcome Read(const Bytes& replay) const override {
    ReadOutcome out;
    const std::string text(replay.begin(), replay.end());
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string p; std::getline(in, p, '|');) parts.push_back(p);
    if ((parts.size() != 13 && parts.size() != 14) || parts[0] != "FAKE") {
      out.reason = "no replay header";
      return out;
    }
    try {
      ReplayFacts& f = out.facts;
      f.version = parts[1];
      f.sceneHash = std::stoull(parts[2]);
      f.mode = parts[3];
      f.dailyDate = parts[4];
      f.seed = std::stoull(parts[5]);
      f.frames = std::stoll(parts[6]);
      f.claimedScore = std::stoll(parts[7]);
      f.claimedCoins = std::stoll(parts[8]);
      f.mostTouchesInOneFrame = std::stoi(parts[11]);
      f.shortestTapGapFrames = std::stoll(parts[12]);
      if (parts.size() == 14) f.runKey = parts[13];
    } catch (const std::exception&) {
      out.reason = "a damaged header";
      return out;
    }
    out.ok = true;
    return out;
  }
  SimOutcome Simulate(const Bytes& replay) override {
    ++simulations;
    if (const char* ms = std::getenv("GELMO_FAKE_SIM_MS"))
      std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(ms)));
    const std::string text(replay.begin(), replay.end());
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string p; std::getline(in, p, '|');) parts.push_back(p);
    SimOutcome out;
    out.ok = true;
    out.score = std::stoll(parts[9]);
    out.coins = std::stoll(parts[10]);
    out.frames = std::stoll(parts[6]);
    return out;
  }
  std::atomic<int> simulations{0};
};

}  // namespace gelmo::board::testing
