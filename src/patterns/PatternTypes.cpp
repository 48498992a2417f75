#include "patterns/PatternTypes.h"

#include "patterns/Pattern.h"
#include "patterns/PatternFile.h"
#include "patterns/PatternLoader.h"
#include "patterns/PatternStrip.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/TemplateStore.h"

namespace grel {

void RegisterPatternTypes() {
  RegisterEnum<Pattern::Type>(Pattern::TypeNames());
  RegisterEnum<Pattern::EnemyType>(Pattern::EnemyTypeNames());
  TypeRegistry::Register<Pattern>("Pattern")
      .Field("enemyCount", &Pattern::enemyCount)
      .Field("type", &Pattern::type)
      .Field("enemyType", &Pattern::enemyType)
      .Field("gridZ", &Pattern::gridZ)
      .Field("zOffset", &Pattern::zOffset)
      .Field("topEntrances", &Pattern::topEntrances)
      .Field("bottomEntrances", &Pattern::bottomEntrances);
  TypeRegistry::Register<PatternLoader>("PatternLoader")
      .Field("isPersistant", &PatternLoader::isPersistant)
      .Field("patternLocation", &PatternLoader::patternLocation)
      .Method("LoadPatterns", &PatternLoader::LoadPatterns);
  TypeRegistry::Register<PatternStrip>("PatternStrip").Field("patterns", &PatternStrip::patterns);
  TemplateStore::AddFormat("pattern", &PatternFile::Claims, &PatternFile::ReadTemplate);
}

}  // namespace grel
