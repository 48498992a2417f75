// Today's challenge: a seed that only the UTC date decides, today's best kept for today only, and
// the daily page that opens the modes on today's boards.
#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "modes/Game1.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/data/PersistentStore.h"
#include "platform/ui/UiText.h"
#include "shell/DailyRun.h"
#include "shell/ModeButton.h"
#include "support/ShellWorld.h"

namespace grel {
namespace {

using namespace std::chrono;

// Sets TZ and the locale for its life and puts back what was there.
class MachineSettings {
 public:
  // Both old values are copied into strings before anything is changed, because the pointers from
  // getenv and setlocale may no longer be good after the next setenv or setlocale.
  MachineSettings(const char* tz, const char* locale) {
    if (const char* old = std::getenv("TZ")) oldTz_ = old;
    oldLocale_ = std::setlocale(LC_ALL, nullptr);
    setenv("TZ", tz, 1);
    // The C library takes up a changed TZ for certain only once tzset is called, here and again
    // when the old value is put back.
    tzset();
    // For a locale that is not installed setlocale returns null and leaves the current one in
    // force; localeTaken_ is then false.
    localeTaken_ = std::setlocale(LC_ALL, locale) != nullptr;
  }
  ~MachineSettings() {
    if (oldTz_) setenv("TZ", oldTz_->c_str(), 1);
    else unsetenv("TZ");
    tzset();
    std::setlocale(LC_ALL, oldLocale_.c_str());
  }
  bool LocaleTaken() const { return localeTaken_; }

 private:
  // Empty means that TZ was not set at all, which differs from being set to an empty string, so
  // the destructor removes the variable in that case.
  std::optional<std::string> oldTz_;
  std::string oldLocale_;
  bool localeTaken_ = false;
};

TEST(DailyRunTest, TheSeedIsThatOfTheUtcDateWhateverTheMachinesTimeZoneAndLocale) {
  // The expected day and seed are worked out before any setting is changed, so every machine below
  // is held to the same two values.
  const std::int64_t day = DailyRun::DayOf(2027, 1, 4);
  const std::uint64_t seed = DailyRun::Seed(day);
  // Moments at both ends of the UTC day, where a local day would be another.
  const system_clock::time_point early = sys_days{2027y / January / 4} + seconds(30);
  const system_clock::time_point late = sys_days{2027y / January / 4} + hours(23) + minutes(59);
  struct Machine {
    const char* tz;
    const char* locale;
  };
  // A day taken from local time would show up here: in Kiritimati 23:59 UTC on the 4th is already
  // 13:59 on the 5th, and in Pago Pago 00:00:30 UTC on the 4th is still 13:00:30 on the 3rd.
  // "<-12>12" is the POSIX form of a zone twelve hours behind UTC, where the sign counts
  // westwards.
  const Machine machines[] = {{"UTC", "C"},
                              {"Pacific/Kiritimati", "C.UTF-8"},  // UTC+14
                              {"Pacific/Pago_Pago", "C"},         // UTC-11
                              {"Asia/Kathmandu", "tr_TR.UTF-8"},
                              {"<-12>12", "de_DE.UTF-8"},
                              {"America/St_Johns", "ar_SA.UTF-8"}};
  for (const Machine& m : machines) {
    SCOPED_TRACE(std::string(m.tz) + " " + m.locale);
    // Lives for one pass of the loop, so the old zone and locale are back before the next machine
    // is set up and before the checks after the loop.
    MachineSettings settings(m.tz, m.locale);
    EXPECT_EQ(DailyRun::DayOf(early), day);
    EXPECT_EQ(DailyRun::DayOf(late), day);
    EXPECT_EQ(DailyRun::Seed(DailyRun::DayOf(late)), seed);
    EXPECT_EQ(DailyRun::DayText(day), "2027-01-04");
  }
  EXPECT_EQ(DailyRun::DayOf(sys_days{2027y / January / 5}), day + 1) << "midnight UTC starts the next day";
  EXPECT_NE(DailyRun::Seed(day + 1), seed) << "a new day brings a new board";
  EXPECT_EQ(DailyRun::DayOf(sys_days{1970y / January / 1} - hours(1)), -1) << "counted down, not rounded to day 0";
  EXPECT_EQ(DailyRun::DayText(-1), "1969-12-31");
}

TEST(DailyRunTest, EveryDayOfYearsAndEveryLevelOfADayHasASeedOfItsOwn) {
  std::set<std::uint64_t> seeds;
  const std::int64_t first = DailyRun::DayOf(2027, 1, 1);
  // A set drops duplicates, so its size equals the number of days, 3 * 366 = 1098, only when no
  // two of them share a seed. The levels of one day are counted the same way below.
  for (std::int64_t d = first; d < first + 3 * 366; ++d) seeds.insert(DailyRun::Seed(d));
  EXPECT_EQ(seeds.size(), 3u * 366u);
  std::set<std::uint64_t> levels;
  for (int level = 0; level < 100; ++level) levels.insert(DailyRun::Seed(first, level));
  EXPECT_EQ(levels.size(), 100u);
}

TEST(DailyRunTest, TodaysBestIsKeptForTodayAndANewDayForgetsIt) {
  test::StoreFolder store;
  const std::int64_t day = DailyRun::DayOf(2027, 1, 4);
  // Pinning the day keeps the test apart from the real clock, which could pass midnight while it
  // runs.
  DailyRun::SetToday(day);
  EXPECT_FALSE(DailyRun::TodaysBest("Game1"));
  // The offers for Game1 run 5, 5, 3, 8: the first is kept, the equal and the lower one are
  // refused, and 8 replaces 5. Game2's 2 is kept although it is below Game1's best, since each
  // mode has its own.
  EXPECT_TRUE(DailyRun::OfferResult("Game1", 5));
  EXPECT_FALSE(DailyRun::OfferResult("Game1", 5)) << "only a better result is kept";
  EXPECT_FALSE(DailyRun::OfferResult("Game1", 3));
  EXPECT_TRUE(DailyRun::OfferResult("Game2", 2));
  EXPECT_TRUE(DailyRun::OfferResult("Game1", 8));
  ASSERT_TRUE(PersistentStore::Save());
  PersistentStore::Reload();
  EXPECT_EQ(DailyRun::TodaysBest("Game1"), std::optional<int>(8)) << "kept in the store";
  EXPECT_EQ(DailyRun::TodaysBest("Game2"), std::optional<int>(2));

  DailyRun::SetToday(day + 1);
  EXPECT_FALSE(DailyRun::TodaysBest("Game1")) << "yesterday's best is no best today";
  // The first result of the new day is what makes the old ones go for good. Game2 must not carry
  // its 2 into the new day, and going back to the old day afterwards must not find Game1's 8
  // again.
  EXPECT_TRUE(DailyRun::OfferResult("Game1", 1));
  EXPECT_EQ(DailyRun::TodaysBest("Game1"), std::optional<int>(1));
  EXPECT_FALSE(DailyRun::TodaysBest("Game2")) << "a new day forgets every mode's best";
  DailyRun::SetToday(day);
  EXPECT_FALSE(DailyRun::TodaysBest("Game1")) << "and does not bring it back";
}

// The names of the patterns the endless mode laid first, in order.
std::vector<std::string> FirstPatterns(test::ShellWorld& shell) {
  std::vector<std::string> names;
  // A scene without the mode gives an empty list, and patterns whose reference is no longer valid
  // are left out.
  for (Game1* game : shell.game.world.FindComponents<Game1>())
    for (const Ref<Transform>& p : game->OnScreenPatterns())
      if (p) names.push_back(p->GetSceneObject().Name());
  return names;
}

TEST(DailyRunTest, TheDailyPageOpensTodaysRunOnTheSameBoardForEveryoneAndComingHomeEndsIt) {
  test::ShellWorld shell;
  World& world = shell.game.world;
  const std::int64_t day = DailyRun::DayOf(2027, 1, 4);
  // Plays one day from the page to the board and returns its first patterns. The two runs of the
  // same day get different generator seeds, so equal boards can come only from the day's own seed
  // and not from the state the generator was left in.
  auto playToday = [&](std::int64_t today, std::uint64_t otherSeed) {
    DailyRun::SetToday(today);
    Random::Seed(otherSeed);  // whatever the generator went through before
    EXPECT_TRUE(world.LoadSceneNow("Daily"));
    shell.game.Run(45);
    EXPECT_TRUE(shell.TapOn("RunButton", 60));
    EXPECT_EQ(world.ActiveSceneName(), "Game1");
    EXPECT_TRUE(DailyRun::IsOn("Game1"));
    shell.game.Run(20);
    return FirstPatterns(shell);
  };
  const std::vector<std::string> first = playToday(day, 1);
  // Makes sure there is a board to compare; two empty lists would be equal as well.
  ASSERT_GE(first.size(), 4u);
  EXPECT_EQ(playToday(day, 2), first);
  // Some day among the next few lays another board (one day may by chance repeat another).
  bool differs = false;
  // Stops at the first day whose board differs, so usually only one or two of the five are played.
  for (int d = 1; d <= 5 && !differs; ++d) differs = playToday(day + d, 3) != first;
  EXPECT_TRUE(differs);

  ASSERT_TRUE(world.LoadSceneNow("Home"));
  shell.game.Run(2);
  EXPECT_FALSE(DailyRun::IsOn("Game1")) << "the next plain run is not today's";
}

TEST(DailyRunTest, TheDailyCardsShowTodaysBestOnly) {
  test::ShellWorld shell;
  const std::int64_t day = DailyRun::DayOf(2027, 1, 4);
  DailyRun::SetToday(day - 1);
  // Yesterday's result is offered while yesterday is still set, and only then does the day move
  // on, so Game2 has a kept best that belongs to the wrong day.
  DailyRun::OfferResult("Game2", 9);
  DailyRun::SetToday(day);
  DailyRun::OfferResult("Game1", 42);
  // The all-time best is set to 70 against today's 42, so a caption taken from the wrong value
  // would show.
  PersistentStore::SetInt("BestDistance", 70);
  ASSERT_TRUE(shell.game.world.LoadSceneNow("Daily"));
  shell.game.Run(2);
  auto caption = [&](const std::string& scene) {
    // A button counts only when it opens the scene and has a label for the best; otherwise the
    // returned text matches no expected caption.
    for (ModeButton* b : shell.game.world.FindComponents<ModeButton>())
      if (b->sceneName == scene && b->bestLabel) return b->bestLabel->text;
    return std::string("(no button)");
  };
  EXPECT_EQ(caption("Game1"), "Today: 42 tiles") << "today's, not the all-time best";
  EXPECT_EQ(caption("Game2"), "Not played today") << "yesterday's best does not count";
  SceneObject* date = shell.game.world.FindByName("Date");
  ASSERT_NE(date, nullptr);
  // Looks for the date inside the text, so the wording around it may change freely.
  EXPECT_NE(date->GetComponent<UiText>()->text.find("2027-01-04"), std::string::npos);
}

}  // namespace
}  // namespace grel
