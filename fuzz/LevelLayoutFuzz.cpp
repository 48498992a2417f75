// Fuzz target: a race level layout (resources/Levels/LevelNN.yaml) read as a template file, with
// every component type registered, so the road's own field readers (RoadPlanFields) are reached.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "app/Registration.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/data/ResourceText.h"
#include "platform/data/SceneFile.h"
#include "platform/data/TemplateStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    grel::Log::SetEcho(false);
    grel::ResourceText::SetRoot(GREL_RESOURCE_DIR);
    grel::RegisterAllTypes();
    return true;
  }();
  (void)ready;
  grel::Log::ClearCapture();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (grel::SceneObject* root = grel::SceneFile::BuildTemplate(text, "fuzz")) {
    std::vector<grel::SceneObject*> all;
    for (grel::Transform* t : root->FindAllInChildren<grel::Transform>(true)) all.push_back(&t->GetSceneObject());
    grel::TemplateStore::Discard(all);
  }
  return 0;
}
