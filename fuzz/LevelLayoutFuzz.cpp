// Race level layouts (resources/Levels/LevelNN.yaml): any text is built or refused, never
// crashes, leaks or hangs. The layouts are template files; what only they hold is their road,
// read by RoadPlanFields, so a component with RoadPlan's fields stands in for the race's own.
// Whatever loads keeps the road's bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/ResourceText.h"
#include "platform/data/SceneFile.h"
#include "platform/data/TemplateStore.h"
#include "traingame/RoadPlanFields.h"

using namespace grel;

namespace {
struct RoadOfALayout : Component {
  std::vector<RoadStep> road;
  float rivalSpeedBonus = 0;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    Log::SetEcho(false);
    // No template files: {template: ...} (the road kit, the rivals) is read and refused.
    ResourceText::SetRoot("/nonexistent/grel-fuzz");
    RegisterRoadPieceNames();
    TypeRegistry::Register<RoadOfALayout>("RoadPlan")
        .Field("road", &RoadOfALayout::road)
        .Field("rivalSpeedBonus", &RoadOfALayout::rivalSpeedBonus);
    return true;
  }();
  (void)ready;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (SceneObject* root = SceneFile::BuildTemplate(text, "fuzz.yaml")) {
    // What loads is within the bounds: no road longer, no piece with more timetables.
    for (const RoadOfALayout* plan : root->FindAllInChildren<RoadOfALayout>(true)) {
      if (plan->road.size() > kMaxRoadPieces) __builtin_trap();
      for (const RoadStep& step : plan->road)
        if (step.trains.size() > RoadStep::kMaxTrains) __builtin_trap();
    }
    (void)SceneFile::WriteTemplate(*root);
  }
  TemplateStore::Clear();
  Log::ClearCapture();
  return 0;
}
