/*
 * Keeps each mode's counts in the persistent store and writes them into the labels of a records
 * row. Writers and readers build their keys through RecordKey, so a count is found again only
 * under the same mode and cause strings.
 */
#include "shell/Records.h"

#include <climits>

#include "platform/data/PersistentStore.h"
#include "platform/ui/UiText.h"
#include "shell/BestRun.h"
#include "shell/Characters.h"

namespace grel {
namespace {

std::string RecordKey(std::string_view mode, std::string_view what) {
  return "Records." + std::string(mode) + "." + std::string(what);
}

int Read(const std::string& key) {
  const int v = PersistentStore::GetInt(key, 0);
  return v < 0 ? 0 : v;
}

void Add(const std::string& key, int amount) {
  const int v = Read(key);
  // Compares with the room left, because v + amount itself could overflow: at INT_MAX - 5, adding
  // 10 stores INT_MAX. Read never returns a negative, so the subtraction cannot overflow.
  PersistentStore::SetInt(key, amount > INT_MAX - v ? INT_MAX : v + amount);
}

}  // namespace

const std::vector<std::string>& Records::Causes() {
  static const std::vector<std::string> causes{"fall", "hit", "edge"};
  return causes;
}

void Records::RunStarted(std::string_view mode) {
  if (!BestRun::IsReplaying()) Add(RecordKey(mode, "Runs"), 1);
}

void Records::Earned(std::string_view mode, int gold) {
  // One check guards both the record and the purse, so a replay pays out nothing.
  if (gold <= 0 || BestRun::IsReplaying()) return;
  Add(RecordKey(mode, "Gold"), gold);
  Characters::Earn(gold);
}

void Records::Died(std::string_view mode, std::string_view cause) {
  if (!BestRun::IsReplaying()) Add(RecordKey(mode, "Deaths." + std::string(cause)), 1);
}

int Records::Runs(std::string_view mode) { return Read(RecordKey(mode, "Runs")); }
int Records::Gold(std::string_view mode) { return Read(RecordKey(mode, "Gold")); }
int Records::Deaths(std::string_view mode, std::string_view cause) {
  return Read(RecordKey(mode, "Deaths." + std::string(cause)));
}

void RecordsRow::OnStart() {
  if (runsLabel) runsLabel->SetText(std::to_string(Records::Runs(mode)));
  if (bestLabel) {
    const int best = bestKey.empty() ? 0 : PersistentStore::GetInt(bestKey, 0);
    bestLabel->SetText(best > 0 ? std::to_string(best) + bestSuffix : "-");
  }
  if (goldLabel) goldLabel->SetText(std::to_string(Records::Gold(mode)));
  if (deathsLabel) {
    // Both word lists are indexed like Records::Causes(), so a new or reordered cause needs the
    // same change in each.
    static const char* const kOne[] = {"fall", "hit", "left behind"};
    static const char* const kMany[] = {"falls", "hits", "left behind"};
    std::string text;
    const auto& causes = Records::Causes();
    for (std::size_t i = 0; i < causes.size(); ++i) {
      const int n = Records::Deaths(mode, causes[i]);
      if (n == 0) continue;
      // Two falls and one hit give "2 falls, 1 hit"; causes with no deaths are left out.
      text += (text.empty() ? "" : ", ") + std::to_string(n) + " " + (n == 1 ? kOne[i] : kMany[i]);
    }
    deathsLabel->SetText(text.empty() ? "none" : text);
  }
}

}  // namespace grel
