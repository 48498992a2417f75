// Scene and template files: any text is built or refused, never crashes, leaks or hangs.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/ResourceText.h"
#include "platform/data/SceneFile.h"
#include "platform/data/TemplateStore.h"
#include "support/AllKinds.h"

using namespace grel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    Log::SetEcho(false);
    // No template files: {template: ...} is read and refused, and nothing outside the input is.
    ResourceText::SetRoot("/nonexistent/grel-fuzz");
    test::RegisterRecorder();
    test::RegisterAllKinds();
    return true;
  }();
  (void)ready;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  {
    World world;
    if (SceneFile::BuildScene(world, text, "fuzz.yaml")) world.Frame(0.02);
  }
  if (SceneObject* root = SceneFile::BuildTemplate(text, "fuzz.yaml")) (void)SceneFile::WriteTemplate(*root);
  TemplateStore::Clear();
  test::Journal().clear();
  Log::ClearCapture();
  return 0;
}
