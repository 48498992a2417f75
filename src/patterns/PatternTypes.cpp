#include "patterns/PatternTypes.h"

#include "patterns/Pattern.h"
#include "patterns/PatternFile.h"
#include "patterns/PatternLoader.h"
#include "patterns/PatternStrip.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/TemplateStore.h"

namespace grel {

void RegisterPatternTypes() {
  Pattern::Register();
  TypeRegistry::Register<PatternLoader>("PatternLoader")
      .Field("isPersistant", &PatternLoader::isPersistant)
      .Field("patternLocation", &PatternLoader::patternLocation)
      .Method("LoadPatterns", &PatternLoader::LoadPatterns);
  TypeRegistry::Register<PatternStrip>("PatternStrip").Field("patterns", &PatternStrip::patterns);
  TemplateStore::AddFormat("pattern", &PatternFile::Claims, &PatternFile::ReadTemplate);
}

}  // namespace grel
