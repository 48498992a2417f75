#include "shell/DailyRun.h"

#include <climits>
#include <cstdio>

#include "platform/data/PersistentStore.h"

namespace grel {
namespace {

// SplitMix64: every bit of the day reaches every bit of the seed, so neighbouring days differ.
std::uint64_t Mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

std::string BestKey(std::string_view scene) { return std::string(DailyRun::kBestKeyPrefix) + std::string(scene); }

}  // namespace

std::int64_t DailyRun::DayOf(std::chrono::system_clock::time_point at) {
  // floor, not a cast: a moment before 1970 belongs to the day before, not to day 0.
  return std::chrono::floor<std::chrono::days>(at).time_since_epoch().count();
}

std::int64_t DailyRun::DayOf(int year, unsigned month, unsigned day) {
  const std::chrono::sys_days d{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}};
  return d.time_since_epoch().count();
}

std::int64_t DailyRun::Today() { return today_ ? *today_ : DayOf(std::chrono::system_clock::now()); }

void DailyRun::SetToday(std::optional<std::int64_t> day) { today_ = day; }

std::string DailyRun::DayText(std::int64_t day) {
  const std::chrono::year_month_day ymd{std::chrono::sys_days{std::chrono::days{day}}};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(ymd.year()), unsigned(ymd.month()), unsigned(ymd.day()));
  return text;
}

std::uint64_t DailyRun::Seed(std::int64_t day, int round) {
  return Mix(Mix(static_cast<std::uint64_t>(day)) ^ static_cast<std::uint64_t>(static_cast<std::uint32_t>(round)));
}

void DailyRun::Begin(std::string scene) { scene_ = std::move(scene); }
void DailyRun::End() { scene_.clear(); }
bool DailyRun::IsOn(std::string_view scene) { return !scene_.empty() && scene_ == scene; }

std::optional<std::uint64_t> DailyRun::SeedFor(std::string_view scene, int round) {
  if (!IsOn(scene)) return std::nullopt;
  return Seed(Today(), round);
}

std::optional<int> DailyRun::TodaysBest(std::string_view scene) {
  const std::int64_t today = Today();
  // The store keeps ints: days up to the year 5.8 million fit.
  if (today < INT_MIN || today > INT_MAX || PersistentStore::GetInt(kDayKey, INT_MIN) != today) return std::nullopt;
  const std::string key = BestKey(scene);
  if (!PersistentStore::HasKey(key)) return std::nullopt;
  return PersistentStore::GetInt(key, 0);
}

bool DailyRun::OfferResult(std::string_view scene, int result) {
  const std::int64_t today = Today();
  if (today < INT_MIN || today > INT_MAX) return false;
  if (PersistentStore::GetInt(kDayKey, INT_MIN) != today) {
    // A new day: yesterday's bests of every mode are gone.
    for (const char* mode : {"Game1", "Game2"}) PersistentStore::DeleteKey(BestKey(mode));
    PersistentStore::SetInt(kDayKey, int(today));
  }
  const std::optional<int> best = TodaysBest(scene);
  if (best && *best >= result) return false;
  PersistentStore::SetInt(BestKey(scene), result);
  return true;
}

}  // namespace grel
