#pragma once
// Today's challenge: one level-mode board and one endless run per calendar day, the same on every
// machine. The day is counted in UTC from the clock's own count of seconds, never through the
// machine's time zone or locale, and the board's seed is a pure function of that day: a new day
// brings a new board, and everyone plays the same one today.
//
// The daily page opens a mode through Begin; the mode then seeds the shared generator with
// SeedFor before it lays its board (the level mode once per level, so each level of today's
// climb is the same for everyone). Coming home ends it. Today's best of each mode is kept in the
// store under "DailyBest.<scene>", with the day it was made under "DailyDay" (days since
// 1970-01-01): a best of another day is no best today.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace grel {

class DailyRun {
 public:
  static constexpr const char* kDayKey = "DailyDay";
  static constexpr const char* kBestKeyPrefix = "DailyBest.";

  // Days since 1970-01-01 (UTC) of a moment; earlier moments count down from -1.
  static std::int64_t DayOf(std::chrono::system_clock::time_point at);
  static std::int64_t DayOf(int year, unsigned month, unsigned day);
  // Today by the clock, or the day set for tests.
  static std::int64_t Today();
  static void SetToday(std::optional<std::int64_t> day);
  // "2027-01-04".
  static std::string DayText(std::int64_t day);

  // The seed of a day's board; `round` tells the level mode's levels apart (0 for the endless run).
  static std::uint64_t Seed(std::int64_t day, int round = 0);

  static void Begin(std::string scene);
  static void End();
  // Whether today's challenge is being played in `scene`.
  static bool IsOn(std::string_view scene);
  // The seed a mode lays its board with today, when the challenge is on in `scene`.
  static std::optional<std::uint64_t> SeedFor(std::string_view scene, int round = 0);

  // Today's best of a scene's challenge, when one was made today.
  static std::optional<int> TodaysBest(std::string_view scene);
  // Keeps `result` when it beats today's best (a best of another day is forgotten); true if kept.
  static bool OfferResult(std::string_view scene, int result);

 private:
  static inline std::string scene_;
  static inline std::optional<std::int64_t> today_;
};

}  // namespace grel
