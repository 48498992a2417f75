/*
 * Hooks a listener into GoogleTest that copies a set of process-wide values once at program start,
 * puts them back before each test and deletes the test's store folder afterwards. The reset draws
 * on two sources: a module's own reset call or constant where there is one, and the copied values
 * otherwise. The copy and the folder's path live in function-local statics, which the listener and
 * the public functions share. A reset that ran before the program-start event would therefore
 * apply the plain defaults of the struct below instead of the real starting values.
 */
#include "support/LongLivedState.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <system_error>

#include "android/AndroidSettings.h"
#include "app/PatternPreview.h"
#include "modes/Game3.h"
#include "platform/audio/Audio.h"
#include "platform/audio/SoundCache.h"
#include "platform/audio/SoundGroups.h"
#include "platform/core/Log.h"
#include "platform/core/Motion.h"
#include "platform/core/Random.h"
#include "platform/data/PersistentStore.h"
#include "platform/data/ResourceText.h"
#include "platform/data/TemplateStore.h"
#include "platform/input/Input.h"
#include "platform/java/HostMessages.h"
#include "platform/render/Screen.h"
#include "shell/BestRun.h"
#include "shell/DailyRun.h"
#include "shell/LinkSettings.h"
#include "tiles/SlidingGround.h"
#include "tileworld/GrelCharacterController.h"
#include "shell/WebLink.h"
#include "tileworld/PatternSettings.h"
#include "traingame/RaceReport.h"

namespace grel::test {
namespace {

// What a fresh process holds where no reset function says it, taken before the first test.
struct StartValues {
  LogLevel logLevel = LogLevel::Info;
  std::filesystem::path resourceRoot;
  float slidingMoveTime = 0;
  bool flipVertical = false, flipHorizontal = false;
  float initialListenerVolume = 0;
  std::string previewFile;
};

StartValues& Start() {
  static StartValues values;
  return values;
}

struct StoreFolderState {
  std::filesystem::path folder;
  // Counts up for the whole process and is not set back, so a second reset within one test gets a
  // new name: store-4 is followed by store-5.
  unsigned made = 0;
};

StoreFolderState& Folder() {
  static StoreFolderState state;
  return state;
}

// Runs twice between two ordinary tests, at the end of one and in the reset before the next.
// Clearing the path makes the second run skip the deletion, and the error code keeps a failed
// deletion from throwing.
void RemoveStoreFolder() {
  StoreFolderState& state = Folder();
  PersistentStore::SetFile({});
  std::error_code ec;
  if (!state.folder.empty()) std::filesystem::remove_all(state.folder, ec);
  state.folder.clear();
}

// Under the process's own temporary folder (PrivateTempFolder.cpp), one folder per test.
void MakeStoreFolder() {
  StoreFolderState& state = Folder();
  std::error_code ec;
  state.folder = std::filesystem::temp_directory_path(ec) / ("store-" + std::to_string(++state.made));
  // A folder of this name may already exist, and create_directories would keep its contents.
  std::filesystem::remove_all(state.folder, ec);
  std::filesystem::create_directories(state.folder, ec);
  PersistentStore::SetFile(state.folder / "store.txt");
}

class ResetBeforeEveryTest : public ::testing::EmptyTestEventListener {
  void OnTestProgramStart(const ::testing::UnitTest&) override {
    // This event comes once, ahead of all iterations, so under --gtest_repeat the values are not
    // copied again after tests have changed them.
    StartValues& start = Start();
    start.logLevel = Log::Level();
    start.resourceRoot = ResourceText::Root();
    start.slidingMoveTime = SlidingGround::SLIDING_TILE_MOVETIME;
    start.flipVertical = GrelCharacterController::flipVerticalInput;
    start.flipHorizontal = GrelCharacterController::flipHorizontalInput;
    start.initialListenerVolume = Game3::initialAudioListenerSound;
    start.previewFile = PatternPreview::file;
  }
  // The brief output does not say it, and a failure seen in one order is found again by it.
  void OnTestIterationStart(const ::testing::UnitTest& unit, int) override {
    if (GTEST_FLAG_GET(shuffle))
      std::printf("Tests in a shuffled order: --gtest_random_seed=%d gives the same again\n", unit.random_seed());
  }
  // Fires before the fixture is constructed, so constructors and SetUp already see the reset
  // state; the end event fires after the fixture is destroyed.
  void OnTestStart(const ::testing::TestInfo&) override { ResetLongLivedState(); }
  void OnTestEnd(const ::testing::TestInfo&) override { RemoveStoreFolder(); }
};

// The initialiser runs during static initialisation, which gets the listener in place before the
// tests run. GoogleTest owns an appended listener and deletes it.
const bool registered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new ResetBeforeEveryTest);
  return true;
}();

}  // namespace

void ResetLongLivedState() {
  const StartValues& start = Start();
  Log::SetEcho(true);
  Log::SetLevel(start.logLevel);
  Log::ClearCapture();
  Random::Seed(Random::kDefaultSeed);
  ResourceText::SetRoot(start.resourceRoot);
  TemplateStore::Clear();
  LinkSettings::Reset();
  DailyRun::End();
  BestRun::ForgetWatch();
  DailyRun::SetToday(std::nullopt);
  // A test that follows a link must never start the machine's browser.
  WebLink::SetOpener([](const std::string& url) {
    Log::Info("A test followed the link " + url);
    return true;
  });
  PatternSettings::ResetForTest();
  AndroidSettings::ResetForTest();
  HostMessages::Clear();
  Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
  Input::SetScreenSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
  Audio::SetBackend(nullptr);
  SoundGroups::Reset();
  SoundCache::SetFolder({});
  Motion::SetReduced(false);
  SlidingGround::SLIDING_TILE_MOVETIME = start.slidingMoveTime;
  GrelCharacterController::flipVerticalInput = start.flipVertical;
  GrelCharacterController::flipHorizontalInput = start.flipHorizontal;
  Game3::initialAudioListenerSound = start.initialListenerVolume;
  PatternPreview::file = start.previewFile;
  RaceReport::Record(RaceLoss::None);
  // Must come before the new folder is made, which overwrites the remembered path: after a reset
  // in mid-test the old folder would otherwise stay on disk.
  RemoveStoreFolder();
  MakeStoreFolder();
}

// Refers to the live path, not a copy: it changes with the next reset and is empty once the test
// has ended.
const std::filesystem::path& TestStoreFolder() { return Folder().folder; }

}  // namespace grel::test
