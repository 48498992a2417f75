/*
 * Sorts the loaded pattern templates into lists by type and hands out random picks from them.
 * LoadPatterns must run before a getter can find anything; it passes each template with a Pattern
 * component to Sort, which files it by type and, for enemy patterns, by enemy type. Plain kinds
 * are drawn without conditions, while graded and enemy kinds are drawn by matching an entrance
 * mask against a list of masks kept index for index beside the templates. When nothing matches,
 * the request moves down a chain of easier lists that ends in ConnectorFallback.
 */
#include "patterns/PatternLoader.h"

#include <cstdint>

#include "patterns/Pattern.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SingleInstance.h"
#include "platform/data/TemplateStore.h"

namespace grel {

void PatternLoader::OnCreate() { RegisterFirstInstance(*this, instance, isPersistant); }

void PatternLoader::LoadPatterns() {
  // Only patterns is cleared below, not the sorted lists, so this guard is what keeps a second
  // call from filing every template twice.
  if (patternsLoaded) return;
  Log::Info("Loading Patterns...");
  patterns.clear();
  for (SceneObject* t : TemplateStore::LoadAll(patternLocation)) patterns.emplace_back(t);
  for (const auto& t : patterns) {
    if (!t) continue;
    if (!t->GetComponent<Pattern>()) {
      Log::Warning("Template \"" + TemplateStore::PathOf(t.Get()) + "\" has no Pattern component; left out");
      continue;
    }
    Sort(*t);
  }
  patternsLoaded = true;
}

// Dereferences the Pattern component unchecked, so the caller must have made sure it is there, as
// LoadPatterns does.
void PatternLoader::Sort(SceneObject& t) {
  const Pattern& p = *t.GetComponent<Pattern>();
  // Pushes template and mask together so that entry i of both lists describes the same pattern;
  // PickByEntrance relies on that. Types picked without a mask pass null.
  auto add = [&](TemplateList& list, std::vector<int>* entrances) {
    list.emplace_back(&t);
    if (entrances) entrances->push_back(p.bottomEntrances);
  };
  switch (p.type) {
    case Pattern::Type::Start: add(startPatterns, nullptr); break;
    case Pattern::Type::Connector: add(connectorPatterns, nullptr); break;
    case Pattern::Type::End: add(endPatterns, nullptr); break;
    case Pattern::Type::Introductory: add(introductoryPatterns, nullptr); break;
    case Pattern::Type::Easy: add(easyPatterns, &easyPatterns_Entrances); break;
    case Pattern::Type::Medium: add(mediumPatterns, &mediumPatterns_Entrances); break;
    case Pattern::Type::Hard: add(hardPatterns, &hardPatterns_Entrances); break;
    case Pattern::Type::Enemy:
      switch (p.enemyType) {
        case Pattern::EnemyType::Easy: add(enemyEasyPatterns, &enemyEasyPatterns_Entrances); break;
        case Pattern::EnemyType::Easy_Boss: add(enemyEasyBossPatterns, &enemyEasyBossPatterns_Entrances); break;
        case Pattern::EnemyType::Medium: add(enemyMediumPatterns, &enemyMediumPatterns_Entrances); break;
        case Pattern::EnemyType::Medium_Boss: add(enemyMediumBossPatterns, &enemyMediumBossPatterns_Entrances); break;
        case Pattern::EnemyType::Hard: add(enemyHardPatterns, &enemyHardPatterns_Entrances); break;
        case Pattern::EnemyType::Hard_Boss: add(enemyHardBossPatterns, &enemyHardBossPatterns_Entrances); break;
      }
      break;
  }
  // A type or enemy type outside the enumerations lands in no list.
}

// An empty list gives null and a warning, so callers must handle null. The size is passed as the
// upper bound, so the indexing counts on Between never returning it.
SceneObject* PatternLoader::PickPlain(const TemplateList& list, const char* kind) {
  if (list.empty()) {
    Log::Warning(std::string("There are no ") + kind + " patterns");
    return nullptr;
  }
  return list[std::size_t(Random::Between(0, int(list.size())))].Get();
}

SceneObject* PatternLoader::GetIntroductoryPattern() { return PickPlain(introductoryPatterns, "Introductory"); }
SceneObject* PatternLoader::GetStartPattern() { return PickPlain(startPatterns, "Start"); }
SceneObject* PatternLoader::GetEndPattern() { return PickPlain(endPatterns, "End"); }
SceneObject* PatternLoader::GetConnectorPattern() { return PickPlain(connectorPatterns, "Connector"); }

SceneObject* PatternLoader::PickByEntrance(const TemplateList& list, const std::vector<int>& entrances,
                                           int entranceInt, SceneObject* (PatternLoader::*fallback)(int)) {
  // -1 means any entrance will do and has to be caught before the mask test, where its set bits
  // would match nearly everything. An empty list gives null here without trying the fallback.
  if (entranceInt == -1) {
    if (list.empty()) return nullptr;
    return list[std::size_t(Random::Between(0, int(list.size())))].Get();
  }
  tempEntranceList.clear();
  // Holds the indices not yet tried. Each miss is erased, so no pattern is tested twice and the
  // loop ends after at most list.size() draws.
  for (int i = 0; i < int(list.size()); ++i) tempEntranceList.push_back(i);
  while (!tempEntranceList.empty()) {
    int slot = Random::Between(0, int(tempEntranceList.size()));
    std::size_t p = std::size_t(tempEntranceList[std::size_t(slot)]);
    std::int32_t fit = std::int32_t(entranceInt) & std::int32_t(entrances[p]);
    // One shared open cell is enough: 28 (cells 2, 3, 4) against 16 (cell 4) leaves 16 and fits,
    // against 3 (cells 0, 1) leaves 0 and does not. The value is signed, so an overlap that
    // includes bit 31 is negative and does not count.
    if (fit > 0) return list[p].Get();
    tempEntranceList.erase(tempEntranceList.begin() + slot);
  }
  // The index list is empty by now, so the fallback can refill the same member. A mask of 0 fits
  // nothing and runs down the whole chain.
  return (this->*fallback)(entranceInt);
}

SceneObject* PatternLoader::GetEasyPattern(int e) {
  return PickByEntrance(easyPatterns, easyPatterns_Entrances, e, &PatternLoader::ConnectorFallback);
}
SceneObject* PatternLoader::GetMediumPattern(int e) {
  return PickByEntrance(mediumPatterns, mediumPatterns_Entrances, e, &PatternLoader::GetEasyPattern);
}
SceneObject* PatternLoader::GetHardPattern(int e) {
  return PickByEntrance(hardPatterns, hardPatterns_Entrances, e, &PatternLoader::GetMediumPattern);
}
SceneObject* PatternLoader::GetEnemyEasyPattern(int e) {
  return PickByEntrance(enemyEasyPatterns, enemyEasyPatterns_Entrances, e, &PatternLoader::ConnectorFallback);
}
// The lowest boss list falls back to ordinary easy enemies, so a boss request can return a pattern
// that is not a boss one.
SceneObject* PatternLoader::GetEnemyEasyBossPattern(int e) {
  return PickByEntrance(enemyEasyBossPatterns, enemyEasyBossPatterns_Entrances, e,
                        &PatternLoader::GetEnemyEasyPattern);
}
SceneObject* PatternLoader::GetEnemyMediumPattern(int e) {
  return PickByEntrance(enemyMediumPatterns, enemyMediumPatterns_Entrances, e, &PatternLoader::GetEnemyEasyPattern);
}
SceneObject* PatternLoader::GetEnemyMediumBossPattern(int e) {
  return PickByEntrance(enemyMediumBossPatterns, enemyMediumBossPatterns_Entrances, e,
                        &PatternLoader::GetEnemyEasyBossPattern);
}
SceneObject* PatternLoader::GetEnemyHardPattern(int e) {
  return PickByEntrance(enemyHardPatterns, enemyHardPatterns_Entrances, e, &PatternLoader::GetEnemyMediumPattern);
}
// Bosses step down through the boss lists first: hard, medium, easy, then ordinary easy enemies,
// then ConnectorFallback.
SceneObject* PatternLoader::GetEnemyHardBossPattern(int e) {
  return PickByEntrance(enemyHardBossPatterns, enemyHardBossPatterns_Entrances, e,
                        &PatternLoader::GetEnemyMediumBossPattern);
}

}  // namespace grel
