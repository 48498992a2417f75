/*
 * Turns the number on a mode's label into a stored best. Each late frame parses the text and
 * compares it with the store, or offers it to today's challenge. A raised best sets unsaved_, and
 * Keep calls KeepStore when focus is lost or the object is destroyed.
 */
#include "shell/BestResult.h"

#include <cctype>
#include <limits>

#include "platform/data/PersistentStore.h"
#include "platform/core/World.h"
#include "shell/DailyRun.h"
#include "shell/KeepStore.h"
#include "platform/input/Input.h"
#include "platform/ui/UiText.h"

namespace grel {

// Scans back from the end, so "Level 3: 120 m" gives 120.
int BestResult::NumberIn(const std::string& text) {
  std::size_t end = text.size();
  while (end > 0 && !std::isdigit(static_cast<unsigned char>(text[end - 1]))) --end;
  if (end == 0) return -1;
  std::size_t begin = end;
  while (begin > 0 && std::isdigit(static_cast<unsigned char>(text[begin - 1]))) --begin;
  long long value = 0;
  // Checking after each digit stops before the long long can overflow: 99999999999 reads as
  // 2147483647.
  for (std::size_t i = begin; i < end; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  }
  return int(value);
}

void BestResult::OnLateFrame() {
  if (key.empty() || !source) return;
  const int shown = NumberIn(source->text);
  if (DailyRun::IsOn(GetWorld()->ActiveSceneName())) {
    if (shown > offered_) {
      offered_ = shown;
      if (DailyRun::OfferResult(GetWorld()->ActiveSceneName(), shown)) unsaved_ = true;
    }
  } else if (shown > PersistentStore::GetInt(key, 0)) {
    PersistentStore::SetInt(key, shown);
    unsaved_ = true;
  }
  if (unsaved_ && Input::FocusLost()) Keep();
}

void BestResult::Keep() {
  if (unsaved_) KeepStore();
  unsaved_ = false;
}

void BestResult::OnDestroyed() { Keep(); }

}  // namespace grel
