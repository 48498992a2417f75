/*
 * Ties the pattern components' members to the string names they are registered under, and hands
 * the template store the functions for pattern files. It is one function that keeps no state of
 * its own; everything it does goes into the type registry and the store.
 */
#include "patterns/PatternTypes.h"

#include "patterns/BoardManager.h"
#include "patterns/Pattern.h"
#include "patterns/PatternFile.h"
#include "patterns/PatternLoader.h"
#include "patterns/PatternPreload.h"
#include "patterns/PatternStrip.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/TemplateStore.h"

namespace grel {

void RegisterPatternTypes() {
  // Pattern supplies its own registration, so changes to its fields do not belong in this list.
  Pattern::Register();
  TypeRegistry::Register<PatternLoader>("PatternLoader")
      .Field("isPersistant", &PatternLoader::isPersistant)
      .Field("patternLocation", &PatternLoader::patternLocation)
      .Method("LoadPatterns", &PatternLoader::LoadPatterns);
  // Only the settings are listed: paths_ and next_ are progress, which OnCreate fills afresh.
  TypeRegistry::Register<PatternPreload>("PatternPreload")
      .Field("patternLocation", &PatternPreload::patternLocation)
      .Field("frameBudget", &PatternPreload::frameBudget);
  TypeRegistry::Register<BoardManager>("BoardManager")
      .Field("characterPrefab", &BoardManager::characterPrefab)
      .Field("movementStyle", &BoardManager::movementStyle)
      .Field("initialCharacterRotation", &BoardManager::initialCharacterRotation)
      .Field("patternParentContainer", &BoardManager::patternParentContainer)
      .Field("minBoardLength", &BoardManager::minBoardLength)
      .Field("easyDifficultyIndex", &BoardManager::easyDifficultyIndex)
      .Field("mediumDifficultyIndex", &BoardManager::mediumDifficultyIndex)
      .Field("levelIntervalTillBoss", &BoardManager::levelIntervalTillBoss)
      .Field("cameraTarget", &BoardManager::cameraTarget)
      .Method("SetupScene", &BoardManager::SetupScene)
      .Method("ClearBoard", &BoardManager::ClearBoard);
  TypeRegistry::Register<PatternStrip>("PatternStrip").Field("patterns", &PatternStrip::patterns);
  // Both functions are passed as pointers, so no pattern file is read here.
  TemplateStore::AddFormat("pattern", &PatternFile::Claims, &PatternFile::ReadTemplate);
}

}  // namespace grel
