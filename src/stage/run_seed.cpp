/*
 * Chooses the seed of each run and keeps the daily-run state beside it in class-wide fields.
 * SetNext and SetNextDaily leave a request that the following Begin consumes, so it applies to one
 * run; without one, Begin draws from the shared generator and then reseeds it. The rule queries
 * read the daily flag before the saved settings.
 */
#include "stage/run_seed.hpp"

#include <ctime>

#include "platform/random.hpp"
#include "platform/time.hpp"
#include "progress/save_keys.hpp"

namespace gelmo {

uint64_t RunSeed::Begin() {
  uint64_t seed;
  // Read before the request flags are cleared below; a later read would never see a daily run.
  _daily = _hasNext && _nextDaily;
  _dailyDate = _daily ? _nextDailyDate : std::string();
  if (_hasNext) {
    seed = _next;
    _hasNext = false;
    _nextDaily = false;
  } else {
    // Drawn in its own statement because the operands of | have no fixed evaluation order, and the
    // same generator state must give the same seed.
    const uint64_t high = Random::NextU32();
    seed = (high << 32) | Random::NextU32();
  }
  // The daily shaft runs on equal terms: at the normal speed, whatever the run before left.
  if (_daily) Time::SetScale(1);
  _current = seed;
  Random::Seed(seed);
  return seed;
}

void RunSeed::SetNext(uint64_t seed) {
  _next = seed;
  _hasNext = true;
  _nextDaily = false;
}

void RunSeed::SetNextDaily(std::string_view date) {
  _next = DailySeed(date);
  _hasNext = true;
  _nextDaily = true;
  _nextDailyDate = std::string(date);
}

void RunSeed::Reset() {
  _next = 0;
  _hasNext = false;
  _nextDaily = false;
  _daily = false;
  _dailyDate.clear();
}

uint64_t RunSeed::DailySeed(std::string_view date) {
  // FNV-1a of "gelmo daily " and the date, then a mixing step: neighbouring days differ wholly.
  uint64_t h = 1469598103934665603ull;
  auto add = [&h](std::string_view s) {
    for (unsigned char c : s) {
      h ^= c;
      h *= 1099511628211ull;
    }
  };
  add("gelmo daily ");
  add(date);
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  return h;
}

std::string RunSeed::TodayUtc() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char buffer[16];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%d", &utc);
  return buffer;
}

bool RunSeed::IsDate(std::string_view d) {
  // The length test comes first, so the fixed indexes below stay inside the view.
  if (d.size() != 10 || d[4] != '-' || d[7] != '-') return false;
  for (size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
    if (d[i] < '0' || d[i] > '9') return false;
  const int month = (d[5] - '0') * 10 + (d[6] - '0'), day = (d[8] - '0') * 10 + (d[9] - '0');
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

bool RunSeed::PowerBonus() {
  return !_daily && SaveKeys::Read(SaveKeys::KeyBonusPower) == 1;
}

bool RunSeed::RandomBossOrder() {
  return !_daily && SaveKeys::Read(SaveKeys::KeyMode) == 1;
}

}  // namespace gelmo
