// Every run draws its random numbers from a seed of its own, picked as the run scene is
// built: drawn from the game's generator (so one session seed still plays the same session),
// or given beforehand for a run that must be the same shaft again (a replay, the daily shaft).
//
// The daily shaft: a run seeded from the UTC date, so that everyone plays the same shaft that
// day, and played on equal terms: bosses in the Default order, no bonus bought before it, no
// continue, at time scale 1 whatever the run before it left. It pays coins as any run does.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace gelmo {

class RunSeed {
 public:
  // Picks the run's seed and seeds the game's generator with it; called by the run scene's
  // registry as it is created, before anything of the run draws a number.
  static uint64_t Begin();
  // The next run starts from `seed` instead of a drawn one (once).
  static void SetNext(uint64_t seed);
  // The next run is the daily shaft of `date` (YYYY-MM-DD).
  static void SetNextDaily(std::string_view date);
  static bool HasNext() { return _hasNext; }
  // The seed of the run being played (or of the last one).
  static uint64_t Current() { return _current; }
  // Whether the run being played is the daily shaft, and of which day.
  static bool IsDaily() { return _daily; }
  static const std::string& DailyDate() { return _dailyDate; }
  // Forgets a seed given for the next run, and that the last run was a daily one.
  static void Reset();

  // The shaft of a day: the same seed for everyone.
  static uint64_t DailySeed(std::string_view date);
  // Today's date in UTC, YYYY-MM-DD.
  static std::string TodayUtc();
  // Whether `date` is a date written YYYY-MM-DD.
  static bool IsDate(std::string_view date);

  // The run's rules read through these: the daily shaft takes no bonus and plays the bosses
  // in the Default order.
  static bool PowerBonus();       // the saved power bonus is in force
  static bool RandomBossOrder();  // the saved mode is Random

 private:
  static inline uint64_t _current = 0;
  static inline uint64_t _next = 0;
  static inline bool _hasNext = false;
  static inline bool _nextDaily = false;
  static inline bool _daily = false;
  static inline std::string _nextDailyDate;
  static inline std::string _dailyDate;
};

}  // namespace gelmo
