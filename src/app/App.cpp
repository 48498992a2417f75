#include "app/App.h"

#include "app/Registration.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/data/PersistentStore.h"
#include "platform/data/ResourceText.h"
#include "platform/data/SceneFile.h"
#include "tileworld/PatternSettings.h"

namespace grel {

int App::Run() {
  LogLevel level = LogLevel::Info;
  Log::ParseLevel(options_.logLevel, level);
  Log::SetLevel(level);
  ResourceText::SetRoot(options_.resourceDir ? std::filesystem::path(*options_.resourceDir)
                                             : std::filesystem::path(GREL_RESOURCE_DIR));
  if (options_.seed) Random::Seed(*options_.seed);
  RegisterAllTypes();
  PersistentStore::SetFile(PersistentStore::DefaultFile(
      options_.dataDir ? std::optional<std::filesystem::path>(*options_.dataDir) : std::nullopt));
  PatternSettings::PatternSettingsLoad();

  World world;
  world.SetSceneSource([](World& w, const std::string& name) { return SceneFile::LoadScene(w, name); });
  world.SetBuildScenes(SceneFile::LoadBuildList());
  std::string first = options_.scene;
  if (first.empty() && !world.BuildScenes().empty()) first = world.BuildScenes().front();
  if (first.empty() || !world.LoadSceneNow(first)) {
    Log::Error("No first scene to start with");
    return 1;
  }

  const double frameTime = options_.frameTime.value_or(1.0 / 60.0);
  for (long long frame = 0; options_.frames < 0 || frame < options_.frames; ++frame) world.Frame(frameTime);
  PersistentStore::Save();
  return 0;
}

}  // namespace grel
