#pragma once
// The pattern library: every pattern template of the resource folder `patternLocation`, loaded
// once per run and sorted by kind and difficulty, and the queries the board builders ask.
//
// Using it (the level, endless and floor modes):
//   PatternLoader::instance->LoadPatterns();            // once when the mode sets up; later calls
//                                                       // do nothing (the library survives scenes)
//   SceneObject* t = PatternLoader::instance->GetStartPattern();
//   ... copy t, lay the copy, remember its Pattern::topEntrances as `last` ...
//   t = PatternLoader::instance->GetEasyPattern(last);  // near end fits `last`, or a fallback
//
// Every query returns the template itself (never a copy; never change it) or null, and never
// fails otherwise. The caller copies what it gets and gives the copy the template's name.
//
// Plain picks (Introductory, Start, End, Connector): a uniform random template of the list; on an
// empty list the warning "There are no <Kind> patterns" and null.
//
// Entrance queries (Easy, Medium, Hard and the six enemy lists) take the far-end mask of the chunk
// laid last:
//   - -1 asks for any template of the query's own list: a uniform pick, or null on an empty list
//     (no warning, no fallback);
//   - otherwise the templates are drawn at random without replacement until one whose
//     `bottomEntrances` AND the mask is greater than zero (as signed 32-bit integers: the sign bit
//     alone never fits, and neither does a mask of 0); every fitting template is equally likely;
//   - when none fits (or the list is empty) the query falls back, with the same mask:
//       Hard -> Medium -> Easy -> Connector
//       EnemyHard -> EnemyMedium -> EnemyEasy -> Connector
//       EnemyHardBoss -> EnemyMediumBoss -> EnemyEasyBoss -> EnemyEasy -> Connector
//     The connector is taken without an entrance test; only an empty connector list ends a chain
//     with null (and its warning).
//
// Draws use the shared random generator (Random). Everything runs on the main thread; the
// entrance queries share one scratch list and must not interleave.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

namespace grel {

class PatternLoader : public Behaviour {
 public:
  using TemplateList = std::vector<Ref<SceneObject>>;

  static inline Ref<PatternLoader> instance;
  bool isPersistant = true;
  std::string patternLocation;  // resource folder of the pattern templates ("Patterns")
  TemplateList patterns;        // everything the load returned, in the store's order
  TemplateList introductoryPatterns;
  TemplateList startPatterns;
  TemplateList endPatterns;
  TemplateList connectorPatterns;
  // Each difficulty list has the `bottomEntrances` of its entry i at entry i beside it.
  TemplateList easyPatterns;
  std::vector<int> easyPatterns_Entrances;
  TemplateList mediumPatterns;
  std::vector<int> mediumPatterns_Entrances;
  TemplateList hardPatterns;
  std::vector<int> hardPatterns_Entrances;
  TemplateList enemyEasyPatterns;
  std::vector<int> enemyEasyPatterns_Entrances;
  TemplateList enemyEasyBossPatterns;
  std::vector<int> enemyEasyBossPatterns_Entrances;
  TemplateList enemyMediumPatterns;
  std::vector<int> enemyMediumPatterns_Entrances;
  TemplateList enemyMediumBossPatterns;
  std::vector<int> enemyMediumBossPatterns_Entrances;
  TemplateList enemyHardPatterns;
  std::vector<int> enemyHardPatterns_Entrances;
  TemplateList enemyHardBossPatterns;
  std::vector<int> enemyHardBossPatterns_Entrances;
  bool patternsLoaded = false;  // the floor mode polls it
  std::vector<int> tempEntranceList;

  // The first library registers itself; a later one destroys its own scene object.
  void OnCreate() override;

  // Loads and sorts the templates under `patternLocation`; nothing when already loaded. A
  // template without a Pattern component is left out with a warning.
  void LoadPatterns();

  SceneObject* GetIntroductoryPattern();
  SceneObject* GetStartPattern();
  SceneObject* GetEndPattern();
  SceneObject* GetConnectorPattern();

  SceneObject* GetEasyPattern(int entranceInt);
  SceneObject* GetMediumPattern(int entranceInt);
  SceneObject* GetHardPattern(int entranceInt);
  SceneObject* GetEnemyEasyPattern(int entranceInt);
  SceneObject* GetEnemyEasyBossPattern(int entranceInt);
  SceneObject* GetEnemyMediumPattern(int entranceInt);
  SceneObject* GetEnemyMediumBossPattern(int entranceInt);
  SceneObject* GetEnemyHardPattern(int entranceInt);
  SceneObject* GetEnemyHardBossPattern(int entranceInt);

 private:
  void Sort(SceneObject& pattern);
  SceneObject* PickPlain(const TemplateList& list, const char* kind);
  // The fitting template of `list`, or what `fallback` gives for the same mask.
  SceneObject* PickByEntrance(const TemplateList& list, const std::vector<int>& entrances, int entranceInt,
                              SceneObject* (PatternLoader::*fallback)(int));
  SceneObject* ConnectorFallback(int) { return GetConnectorPattern(); }
};

}  // namespace grel
