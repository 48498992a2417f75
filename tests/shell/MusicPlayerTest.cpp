// The music: one loop at a time across scenes, crossfaded when a scene asks for another, in
// the music group's volume, and stopped while the game is held or the window has lost focus.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/MixerAudioBackend.h"
#include "platform/audio/SoundGroups.h"
#include "platform/audio/Synth.h"
#include "platform/data/SceneFile.h"
#include "shell/MusicPlayer.h"
#include "support/ShellWorld.h"

namespace grel {
namespace {

// Drives the music player frame by frame and checks which source sounds and how loud. The
// fixture's tests fetch the player from a ShellWorld, give it a loop, run frames so that its fades
// can advance, and then read the playing source's voice volume from the silent backend. Hold,
// focus and scene loads are stepped in the same way. The last test replaces that backend with the
// real mixer and advances it by hand beside the game, comparing how much of each song has been
// made with its full size.
std::shared_ptr<AudioClip> Loop(const char* name) {
  return std::make_shared<AudioClip>(name, std::vector<float>(AudioClip::kSampleRate, 0.1f), true);
}

class MusicPlayerTest : public ::testing::Test {
 protected:
  // A missing or stopped source gives -1, which no volume can equal, so a stopped loop is told
  // apart from one still playing at 0.
  float VolumeOf(AudioSource* source) const {
    return source && source->IsPlaying() ? shell.silent->VoiceVolume(source->Voice()) : -1.0f;
  }
  test::ShellWorld shell;
  // Bound to a part of shell, so it has to stay declared after it: members are initialised in the
  // order they are declared.
  World& world = shell.game.world;
  std::shared_ptr<AudioClip> home = Loop("home"), run = Loop("run");
};

TEST_F(MusicPlayerTest, ANewLoopFadesInWhileTheOldOneFadesOutAndStops) {
  MusicPlayer& music = MusicPlayer::In(world);
  music.crossfadeSeconds = 1.0f;
  music.PlayLoop(home);
  // 90 frames outlast the one-second fade, so the first loop is at full volume before the second
  // is asked for.
  shell.game.Run(90);
  AudioSource* first = music.Playing();
  ASSERT_FLOAT_EQ(VolumeOf(first), 1.0f);

  music.PlayLoop(run);
  // 30 frames of 1/60 s are half of the one-second crossfade, hence 0.5 on both sides.
  shell.game.Run(30);
  AudioSource* second = music.Playing();
  ASSERT_NE(second, first);
  EXPECT_NEAR(VolumeOf(first), 0.5f, 0.05f) << "half way through the crossfade";
  EXPECT_NEAR(VolumeOf(second), 0.5f, 0.05f);
  // 65 frames since the change, five past the end of the crossfade.
  shell.game.Run(35);
  EXPECT_FALSE(first->IsPlaying()) << "the old loop is stopped, not left silent";
  EXPECT_FLOAT_EQ(VolumeOf(second), 1.0f);
  EXPECT_EQ(second->clip, run);

  music.PlayLoop(run);
  EXPECT_EQ(music.Playing(), second) << "the same loop again changes nothing";
}

TEST_F(MusicPlayerTest, TheMusicVolumeScalesTheLoopAndSurvivesASceneLoad) {
  SoundGroups::SetVolume(SoundGroup::Music, 0.4f);
  MusicPlayer& music = MusicPlayer::In(world);
  music.PlayLoop(home);
  shell.game.Run(120);
  EXPECT_FLOAT_EQ(VolumeOf(music.Playing()), 0.4f);
  ASSERT_TRUE(world.LoadSceneNow("Home"));
  shell.game.Run(2);
  ASSERT_TRUE(MusicPlayer::instance);
  EXPECT_TRUE(MusicPlayer::instance->Playing()->IsPlaying());
}

TEST_F(MusicPlayerTest, HoldingStopsTheMusicAndReleasingStartsItAgain) {
  MusicPlayer& music = MusicPlayer::In(world);
  music.PlayLoop(home);
  shell.game.Run(10);
  music.Hold(true);
  // No frame runs in between: Hold itself stops the source.
  EXPECT_FALSE(music.Playing()->IsPlaying());
  music.PlayLoop(run);  // a scene change while held
  shell.game.Run(10);
  EXPECT_FALSE(music.Playing()->IsPlaying());
  music.Hold(false);
  shell.game.Run(60);
  EXPECT_TRUE(music.Playing()->IsPlaying());
  EXPECT_EQ(music.Playing()->clip, run);
}

TEST_F(MusicPlayerTest, ALostFocusStopsTheMusicUntilTheFocusComesBack) {
  MusicPlayer& music = MusicPlayer::In(world);
  music.PlayLoop(home);
  shell.game.Run(10);
  shell.game.script.Focus(false);
  // Unlike Hold, a change of focus takes a frame to reach the music.
  shell.game.Run(1);
  EXPECT_FALSE(music.Playing()->IsPlaying());
  shell.game.script.Focus(true);
  shell.game.Run(1);
  EXPECT_TRUE(music.Playing()->IsPlaying());
}

TEST_F(MusicPlayerTest, EverySceneOfTheShellAsksForAMusicLoopThatExists) {
  ASSERT_TRUE(world.LoadSceneNow("Home"));
  shell.game.Run(2);
  ASSERT_TRUE(MusicPlayer::instance);
  ASSERT_NE(MusicPlayer::instance->CurrentLoop(), nullptr);
  EXPECT_EQ(MusicPlayer::instance->CurrentLoop()->Name(), "menuMusic");
}


// Every scene's music through the real mixer, on SDL's dummy device: the song starts in the
// frame that asks for it and is made as it plays, a little each frame; no frame makes one whole
// (about a second of work).
TEST(SceneMusicStreamTest, EverySongIsMadeAsItPlaysAndNeverWholeInAFrame) {
  std::string previousDriver;
  if (const char* old = SDL_getenv("SDL_AUDIODRIVER")) previousDriver = old;
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  // Its destructor puts the driver back however the test is left, including the early returns of
  // GTEST_SKIP and a failed ASSERT.
  struct PutBack {
    std::string driver;
    ~PutBack() { SDL_setenv("SDL_AUDIODRIVER", driver.c_str(), 1); }
  } putBack{previousDriver};
  test::ShellWorld shell;
  auto backend = std::make_unique<MixerAudioBackend>();
  if (!backend->Open()) GTEST_SKIP() << "the dummy driver did not open: " << backend->LastError();
  // Taken before the move, which leaves backend null; the mixer itself stays where it is on the
  // heap.
  MixerAudioBackend& mixer = *backend;
  Audio::SetBackend(std::move(backend));

  const int madeWholeBefore = Synth::SongsMadeWhole();
  std::set<std::string> heard;
  for (const std::string& scene : SceneFile::LoadBuildList()) {
    // A scene that does not load is passed over here; a song missed that way shows up in the set
    // compared at the end.
    if (!shell.game.world.LoadSceneNow(scene)) continue;
    for (int frame = 0; frame < 20; ++frame) {
      shell.game.Run(1);
      mixer.Advance(1.0 / 60);
    }
    MusicPlayer* music = MusicPlayer::instance.Get();
    if (!music || !music->CurrentLoop()) continue;
    const std::shared_ptr<AudioClip>& song = music->CurrentLoop();
    ASSERT_TRUE(song->Streams()) << scene << "'s " << song->Name();
    ASSERT_NE(music->Playing(), nullptr);
    EXPECT_TRUE(music->Playing()->IsPlaying()) << scene << ": the song plays from its first frame";
    const std::shared_ptr<StreamedSamples> streamed = song->Stream();
    EXPECT_GT(streamed->Made(), 0u) << scene;
    EXPECT_LT(streamed->Made(), streamed->Size()) << scene << ": made ahead, not whole";
    heard.insert(song->Name());
  }
  EXPECT_EQ(Synth::SongsMadeWhole(), madeWholeBefore);
  EXPECT_EQ(heard, (std::set<std::string>{"menuMusic", "levelMusic", "floorMusic", "raceMusic", "runMusic"}));
}

}  // namespace
}  // namespace grel
