/*
 * Checks the endless run's clips as the library hands them out, from their length and loudness to
 * their quiet ends, and that making a clip on one thread is not disturbed by planning on another.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <future>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundBuilder.h"
#include "platform/audio/Synth.h"
#include "platform/audio/SynthClips.h"
#include "platform/data/AssetLibrary.h"

namespace grel {
namespace {

TEST(ModeClipsTest, TheEndlessRunsClipsAreInTheLibraryAudibleAndSilentAtBothEndsAndOnlyTheMusicLoops) {
  RegisterSynthClips();
  const auto synthNames = Synth::Names();
  for (std::string_view name : {"runStart", "treasure", "runOver", "runMusic"}) {
    SCOPED_TRACE(std::string(name));
    // A count of one rules out both a missing name and one listed twice.
    EXPECT_EQ(std::count(synthNames.begin(), synthNames.end(), name), 1);
    auto clip = AssetLibrary<AudioClip>::Find(name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), name);
    const bool music = name == "runMusic";
    EXPECT_EQ(clip->SeamlessLoop(), music);
    EXPECT_GE(clip->Length(), music ? 60.0 : 0.1);
    EXPECT_LE(clip->Length(), music ? 120.0 : 1.5);
    EXPECT_LT(clip->Peak(), 0.9f);
    EXPECT_GT(clip->Peak(), 0.2f);
    const auto& s = clip->Samples();
    // The same index walks inwards from both ends, so the first and the last 22 samples must all
    // stay below 0.05.
    for (std::size_t i = 0; i < 22; ++i) {
      EXPECT_LT(std::fabs(s[i]), 0.05f);
      EXPECT_LT(std::fabs(s[s.size() - 1 - i]), 0.05f);
    }
  }
  auto first = AssetLibrary<AudioClip>::Find("treasure");
  // Registering again must leave the clip already in the library in place, so the second lookup
  // has to give the same pointer.
  RegisterSynthClips();
  EXPECT_EQ(AssetLibrary<AudioClip>::Find("treasure"), first) << "made once";
}

TEST(ModeClipsTest, AClipMadeOnAThreadWhileAnotherIsPlannedHasAllItsSamples) {
  // The mixer makes a first-played effect on a thread while the main thread may be planning
  // another clip: the making must not take the planning for its own.
  const std::vector<float> alone = Synth::Make("carEngine")->Samples();
  std::vector<float> madeMeanwhile;
  SoundBuilder::PlanOf([&] {
    // Waiting for the result inside the planned function guarantees the overlap: the whole clip is
    // made on the other thread while this one is still planning.
    madeMeanwhile = std::async(std::launch::async, [] { return Synth::Make("carEngine")->Samples(); }).get();
    return *Synth::Make("coin");
  });
  EXPECT_EQ(madeMeanwhile.size(), alone.size());
  EXPECT_EQ(madeMeanwhile, alone);
}

}  // namespace
}  // namespace grel
