/*
 * Tests sound sources against a silent back end that plays nothing but records voices, volumes,
 * pans and stops, with a clock the tests move by hand. A source starts voices on the current back
 * end and remembers their numbers; the tests read those numbers back to see what was heard. A
 * voice's volume is the product of the source's volume, its group's volume, the one-shot's own
 * scale and, for effects placed on screen, a loss for being out of view. The back end and the
 * sound groups are global, so tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/MasterVolume.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/audio/SoundGroups.h"
#include "platform/audio/Synth.h"
#include "platform/audio/SynthClips.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/AssetLibrary.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/SceneFile.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

namespace grel {
namespace {

// A tenth of a second of a quiet tone.
std::shared_ptr<AudioClip> Beep(const std::string& name) {
  return std::make_shared<AudioClip>(name, std::vector<float>(AudioClip::kSampleRate / 10, 0.1f));
}

class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::ClearCapture();
    auto backend = std::make_unique<SilentAudioBackend>();
    // Audio takes ownership in the next line, so this borrowed pointer is good only until the back
    // end is replaced.
    silent = backend.get();
    Audio::SetBackend(std::move(backend));
    beep = Beep("beep");
    holder = world.CreateObject("Speaker");
    source = holder->AddComponent<AudioSource>();
    source->clip = beep;
  }
  void TearDown() override {
    // Runs before the world member is destroyed, so the fixture's sources are torn down when their
    // back end is already gone.
    Audio::SetBackend(nullptr);
    Log::SetEcho(true);
  }

  World world;
  SilentAudioBackend* silent = nullptr;
  std::shared_ptr<AudioClip> beep;
  SceneObject* holder = nullptr;
  AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlayStartsTheClipAndARestartCutsOffTheOldVoice) {
  source->volume = 0.4f;
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_EQ(silent->PlayCount(), 1);
  EXPECT_EQ(silent->PlayedClips().back(), "beep");
  EXPECT_FLOAT_EQ(silent->VoiceVolume(source->Voice()), 0.4f);
  // Kept because Voice() gives the new number after a restart, and the old voice could not be
  // asked about any more.
  const int first = source->Voice();

  source->Play();
  EXPECT_EQ(silent->PlayCount(), 2);
  EXPECT_EQ(silent->StopCount(), 1);
  EXPECT_FALSE(silent->IsPlaying(first));
  EXPECT_EQ(silent->PlayingCount(), 1);
}

TEST_F(AudioSourceTest, StopEndsTheSoundAndAOneShotClipEndsByItself) {
  source->Play();
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(silent->PlayingCount(), 0);

  source->Play();
  // The beep lasts 0.1 s: it still plays at 0.05 s and is over at 0.11 s.
  silent->Advance(0.05);
  EXPECT_TRUE(source->IsPlaying());
  silent->Advance(0.06);
  EXPECT_FALSE(source->IsPlaying());
  source->Stop();  // nothing left to stop
  // The one stop is from the first half of the test. A clip that runs out is not counted as
  // stopped, and stopping a silent source sends nothing to the back end.
  EXPECT_EQ(silent->StopCount(), 1);
}

TEST_F(AudioSourceTest, ALoopingSourcePlaysUntilStopped) {
  source->loop = true;
  source->Play();
  // Three hundred times the length of the beep, so only looping can keep it going.
  silent->Advance(30);
  EXPECT_TRUE(source->IsPlaying());
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, EverythingASourcePlaysStopsWhenItGoesAway) {
  // Each row is one way for a source to go away, applied to the world, the object or the
  // component.
  struct Case {
    const char* what;
    std::function<void(World&, SceneObject&, AudioSource&)> act;
  };
  const Case cases[] = {
      {"disabled", [](World&, SceneObject&, AudioSource& s) { s.SetEnabled(false); }},
      {"object deactivated", [](World&, SceneObject& o, AudioSource&) { o.SetActive(false); }},
      {"parent deactivated",
       [](World&, SceneObject& o, AudioSource&) { o.GetTransform().Parent()->GetSceneObject().SetActive(false); }},
      {"component destroyed", [](World& w, SceneObject&, AudioSource& s) { w.Destroy(&s); }},
      {"object destroyed", [](World& w, SceneObject& o, AudioSource&) { w.Destroy(&o); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject* parent = world.CreateObject("Parent");
    SceneObject* o = world.CreateObject("Source", &parent->GetTransform());
    auto* s = o->AddComponent<AudioSource>();
    s->clip = beep;
    s->loop = true;
    s->Play();
    s->PlayOneShot(beep);
    // One voice from Play and one from the one-shot; both must go, not only the source's main
    // voice.
    ASSERT_EQ(silent->PlayingCount(), 2);
    c.act(world, *o, *s);
    // A frame of 1/60 s is far shorter than the 0.1 s beep, so the silence checked next comes from
    // the action and not from the one-shot running out.
    world.Frame(1.0 / 60);
    EXPECT_EQ(silent->PlayingCount(), 0);
    world.Destroy(parent);
    world.Frame(1.0 / 60);
  }
}

TEST_F(AudioSourceTest, PlayOnCreatePlaysWhenTheSourceWakesUp) {
  // The fields are set between BeginBuild and EndBuild so that the source wakes with its clip and
  // playOnCreate already in place. Set after waking, playOnCreate would come too late to start the
  // sound.
  auto build = [this](bool playOnCreate) {
    world.BeginBuild();
    SceneObject* o = world.CreateObject("Ambience");
    auto* s = o->AddComponent<AudioSource>();
    s->clip = beep;
    s->loop = true;
    s->playOnCreate = playOnCreate;
    world.EndBuild({o});
    return s;
  };
  AudioSource* quiet = build(false);
  EXPECT_FALSE(quiet->IsPlaying());
  EXPECT_EQ(silent->PlayCount(), 0);

  AudioSource* loud = build(true);
  EXPECT_TRUE(loud->IsPlaying());
  EXPECT_EQ(silent->PlayCount(), 1);
  // Woken up again after a disable, which stopped it.
  loud->SetEnabled(false);
  EXPECT_FALSE(loud->IsPlaying());
  loud->SetEnabled(true);
  EXPECT_TRUE(loud->IsPlaying());
  // Each waking starts a new voice, so playOnCreate applies every time the source is enabled and
  // not just the first.
  EXPECT_EQ(silent->PlayCount(), 2);
}

TEST_F(AudioSourceTest, OneShotsPlayOverTheClipAtTheSourcesVolume) {
  source->loop = true;
  source->volume = 0.5f;
  source->Play();
  auto coin = Beep("coin");
  source->PlayOneShot(coin, 0.5f);
  EXPECT_EQ(silent->PlayedClips().back(), "coin");
  EXPECT_EQ(silent->PlayingCount(), 2);
  EXPECT_TRUE(source->IsPlaying());
  // The one-shot is the newest voice.
  float oneShotVolume = -1;
  // Voice numbers rise, so the one-shot's lies just above the source's own. If none is found, the
  // volume stays at -1 and the check below fails.
  for (int v = source->Voice() + 1; v < source->Voice() + 5; ++v)
    if (silent->IsPlaying(v)) oneShotVolume = silent->VoiceVolume(v);
  // The one-shot's scale of 0.5 is multiplied by the source's volume of 0.5.
  EXPECT_FLOAT_EQ(oneShotVolume, 0.25f);

  silent->Advance(0.2);  // the one-shot is over; the looping clip is not
  EXPECT_EQ(silent->PlayingCount(), 1);
  source->PlayOneShot(coin);
  // Stop ends the looping clip and the new one-shot together.
  source->Stop();
  EXPECT_EQ(silent->PlayingCount(), 0);
}

TEST_F(AudioSourceTest, SetVolumeReachesTheSoundAlreadyPlaying) {
  source->Play();
  source->SetVolume(0.3f);
  EXPECT_FLOAT_EQ(silent->VoiceVolume(source->Voice()), 0.3f);
  // Values above 1 are clamped, and the clamped value is what the field holds.
  source->SetVolume(4);
  EXPECT_FLOAT_EQ(source->volume, 1.0f);
}

// Both ways of playing are refused in both situations, with a warning and without reaching the
// back end. The clip is put back before the source is disabled, so that the second warning can
// only be about the source being off.
TEST_F(AudioSourceTest, NothingPlaysWithoutAClipOrWhileTheSourceIsOff) {
  source->clip = nullptr;
  source->Play();
  source->PlayOneShot(nullptr);
  EXPECT_TRUE(Log::Contains("has no clip", LogLevel::Warning));
  source->clip = beep;
  source->SetEnabled(false);
  source->Play();
  source->PlayOneShot(beep);
  EXPECT_TRUE(Log::Contains("not active and enabled", LogLevel::Warning));
  EXPECT_EQ(silent->PlayCount(), 0);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, TheListenerVolumeIsTheMasterVolume) {
  struct Case {
    float set, expected;
  };
  // The last two rows lie outside 0 to 1 and are clamped to the nearer end: -2 becomes 0 and 7
  // becomes 1.
  const Case cases[] = {{0.25f, 0.25f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {-2.0f, 0.0f}, {7.0f, 1.0f}};
  for (const Case& c : cases) {
    MasterVolume::Set(c.set);
    EXPECT_FLOAT_EQ(MasterVolume::Get(), c.expected) << c.set;
    EXPECT_FLOAT_EQ(silent->MasterVolume(), c.expected) << c.set;
  }
  // Set on the back end directly, to show that MasterVolume reports the back end's value and not
  // one remembered from its own last Set.
  silent->SetMasterVolume(0.6f);
  EXPECT_FLOAT_EQ(MasterVolume::Get(), 0.6f);
}

TEST_F(AudioSourceTest, RegisteredSourcesCopyTheirSettingsAndPlayByName) {
  // World::Copy and calls by name both go through the type registry, so the audio types have to be
  // registered first.
  RegisterAudioTypes();
  SceneObject* original = world.CreateObject("Original");
  auto* s = original->AddComponent<AudioSource>();
  s->clip = beep;
  s->loop = true;
  s->volume = 0.7f;
  s->playOnCreate = true;
  SceneObject* copy = world.Copy(*original);
  auto* copied = copy->GetComponent<AudioSource>();
  ASSERT_NE(copied, nullptr);
  // The copy shares the same clip object; the sound data is not duplicated.
  EXPECT_EQ(copied->clip, beep);
  EXPECT_TRUE(copied->loop);
  EXPECT_FLOAT_EQ(copied->volume, 0.7f);
  EXPECT_TRUE(copied->playOnCreate);
  EXPECT_TRUE(copied->IsPlaying());  // woke up playing

  ASSERT_TRUE(TypeRegistry::Invoke(*copied, "Stop"));
  EXPECT_FALSE(copied->IsPlaying());
  ASSERT_TRUE(TypeRegistry::Invoke(*copied, "Play"));
  EXPECT_TRUE(copied->IsPlaying());
}

TEST(SynthClipsTest, EverySynthesisedClipIsInTheLibraryOnce) {
  RegisterSynthClips();
  std::vector<std::shared_ptr<AudioClip>> first;
  for (std::string_view name : Synth::Names()) {
    auto clip = AssetLibrary<AudioClip>::Find(name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_EQ(clip->Name(), name);
    EXPECT_GT(clip->Length(), 0.0);
    first.push_back(clip);
  }
  // Registering again must leave the clips in place: the pointers are compared, so a replacement
  // with equal contents would fail.
  RegisterSynthClips();
  for (std::size_t i = 0; i < first.size(); ++i)
    EXPECT_EQ(AssetLibrary<AudioClip>::Find(Synth::Names()[i]), first[i]);
  EXPECT_EQ(AssetLibrary<AudioClip>::KindName(), std::string("sound"));
}

TEST_F(AudioSourceTest, ASourcePlaysAtItsGroupsVolumeAndFollowsItAndAHoldSilencesIt) {
  // Group volumes are static, and another test may have left them changed.
  SoundGroups::Reset();
  source->volume = 0.5f;
  source->loop = true;
  source->Play();
  auto* music = world.CreateObject("Music")->AddComponent<AudioSource>();
  music->group = SoundGroup::Music;
  music->clip = beep;
  music->loop = true;
  music->Play();
  SoundGroups::SetVolume(SoundGroup::Effects, 0.4f);
  // 0.5 from the source times 0.4 from the group. This source was given no group, so it also shows
  // that Effects is the default.
  EXPECT_FLOAT_EQ(silent->VoiceVolume(source->Voice()), 0.2f) << "the sound already playing follows";
  EXPECT_FLOAT_EQ(silent->VoiceVolume(music->Voice()), 1.0f) << "the other group keeps its own";
  source->PlayOneShot(beep, 0.5f);
  // A hold brings the volumes to zero but does not stop the voices or forget the group volumes,
  // which is why 0.2 returns when it is lifted.
  SoundGroups::SetHeld(true);
  EXPECT_FLOAT_EQ(silent->VoiceVolume(source->Voice()), 0.0f);
  EXPECT_FLOAT_EQ(silent->VoiceVolume(music->Voice()), 0.0f);
  SoundGroups::SetHeld(false);
  EXPECT_FLOAT_EQ(silent->VoiceVolume(source->Voice()), 0.2f);
  SoundGroups::Reset();
  // Reset also reaches voices already playing: the group is back at full volume, leaving only the
  // source's 0.5.
  EXPECT_FLOAT_EQ(silent->VoiceVolume(source->Voice()), 0.5f);
}

// Each back end numbers its voices from 1, so a source still holding the voices of a back end
// that has gone must leave the same numbers on the next one alone, whatever it is asked.
TEST_F(AudioSourceTest, ASourceThatOutlivesItsBackEndTouchesNothingOnTheNextOne) {
  // The new back end already has two voices of the other source. playingAfter is therefore 2 when
  // the old source should add nothing, and 3 when the action starts a new sound.
  struct Case {
    const char* what;
    std::function<void(World&, AudioSource&)> act;
    int playingAfter;  // on the new back end
  };
  const Case cases[] = {
      {"asked whether it plays", [](World&, AudioSource& s) { EXPECT_FALSE(s.IsPlaying()); }, 2},
      {"given a volume", [](World&, AudioSource& s) { s.SetVolume(0.1f); }, 2},
      {"its group's volume changed", [](World&, AudioSource&) { SoundGroups::SetVolume(SoundGroup::Effects, 0.8f); }, 2},
      {"stopped", [](World&, AudioSource& s) { s.Stop(); }, 2},
      {"disabled", [](World&, AudioSource& s) { s.SetEnabled(false); }, 2},
      {"destroyed", [](World& w, AudioSource& s) { w.Destroy(&s.GetSceneObject()); }, 2},
      {"played again", [](World&, AudioSource& s) { s.Play(); }, 3},
      {"given a one-shot", [](World&, AudioSource& s) { s.PlayOneShot(s.clip); }, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SoundGroups::Reset();
    // A new back end for each row starts the numbering at 1 again, so the old source holds voices
    // 1 and 2.
    Audio::SetBackend(std::make_unique<SilentAudioBackend>());
    auto* old = world.CreateObject("Old")->AddComponent<AudioSource>();
    old->clip = beep;
    old->loop = true;
    old->Play();
    old->PlayOneShot(beep);
    // Tells after the action whether the source still exists; the raw pointer cannot.
    const Ref<AudioSource> oldAlive(old);

    auto next = std::make_unique<SilentAudioBackend>();
    SilentAudioBackend* fresh = next.get();
    Audio::SetBackend(std::move(next));  // the old back end is closed and freed
    auto* other = world.CreateObject("Other")->AddComponent<AudioSource>();
    // Put in the other group so that the row changing the Effects volume has no rightful effect on
    // it, and its 0.5 can be checked in every row.
    other->group = SoundGroup::Music;
    other->clip = beep;
    other->loop = true;
    other->volume = 0.5f;
    other->Play();
    other->PlayOneShot(beep, 0.5f);
    // The whole test rests on this clash. With different numbers, a stale voice number would hit
    // nothing and every row would pass without proving anything.
    ASSERT_EQ(other->Voice(), old->Voice()) << "the new back end reuses the old numbers";

    c.act(world, *old);
    world.Frame(1.0 / 60);
    // Any stop sent with an old number would land on the other source's voices, so none at all may
    // arrive.
    EXPECT_EQ(fresh->StopCount(), 0);
    EXPECT_EQ(fresh->PlayingCount(), c.playingAfter);
    EXPECT_TRUE(other->IsPlaying());
    EXPECT_FLOAT_EQ(fresh->VoiceVolume(other->Voice()), 0.5f);
    EXPECT_FLOAT_EQ(fresh->VoiceVolume(other->Voice() + 1), 0.25f) << "the other's one-shot";
    // What it plays now is on the new back end, and stops there.
    if (c.playingAfter == 3) {
      // Stop now applies to the voice just started, whether it came from Play or from a one-shot,
      // and takes the count from 3 back to 2.
      old->Stop();
      EXPECT_EQ(fresh->PlayingCount(), 2);
      EXPECT_TRUE(other->IsPlaying());
    }
    world.Destroy(&other->GetSceneObject());
    // In the row that destroys the source the reference is empty by now, and it must not be
    // destroyed a second time.
    if (oldAlive) world.Destroy(&oldAlive->GetSceneObject());
    world.Frame(1.0 / 60);
  }
  SoundGroups::Reset();
}

// A world kept in a static (as a benchmark keeps a long run) is torn down at exit, after the
// sound's back end when that was made later: its sources must stop nothing and crash nothing.
TEST(AudioSourceExitTest, ASourceTornDownAtExitAfterTheBackEndExitsCleanly) {
  // A fresh process, so that the order of the statics below is the one this test makes.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The block runs in a child process, where std::exit destroys the statics in the reverse order
  // of their construction. A crash during that teardown would end the child with something other
  // than exit code 0, which is what this checks.
  EXPECT_EXIT(
      {
        Log::SetEcho(false);
        { World warmUp; }  // the engine's own statics first, as any program's start makes them
        static std::unique_ptr<World> kept;  // then the kept world: at exit it goes after...
        kept = std::make_unique<World>();
        Audio::SetBackend(std::make_unique<SilentAudioBackend>());  // ...the back end, made now
        auto* s = kept->CreateObject("Speaker")->AddComponent<AudioSource>();
        s->clip = Beep("hum");
        s->loop = true;
        s->Play();
        s->PlayOneShot(s->clip);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

// ---- Placed by where they are on screen ----

class PannedSourceTest : public AudioSourceTest {
 protected:
  // The base set-up comes first because it makes the back end and the source. The fixed screen
  // size and the tagged camera settle which positions count as on screen in the tests below.
  void SetUp() override {
    AudioSourceTest::SetUp();
    Screen::SetSize(1280, 720);
    SceneObject* eye = world.CreateObject("Main Camera");
    eye->SetTag("MainCamera");
    eye->AddComponent<Camera>();  // at the origin, looking along +z
  }
  // Moves the object and then starts its clip again, so the pan belongs to a new voice placed at
  // this position. The voice stays current, and callers can go on to read its volume.
  float PanPlayedAt(const Vec3& where) {
    holder->GetTransform().SetPosition(where);
    source->Play();
    return silent->VoicePan(source->Voice());
  }
};

TEST_F(PannedSourceTest, AnEffectIsPlacedByWhereItsObjectIsAcrossTheView) {
  // A range and not an exact pan, so the test fixes the direction and the limits without repeating
  // the projection.
  struct Case {
    Vec3 where;
    float least, most;
  };
  const float edge = AudioSource::kPanWidth;
  // Pan follows only the sideways position: a point straight above the middle stays centred. At
  // 200 to either side the object is far out of view, and the pan is held at kPanWidth instead of
  // growing further.
  for (const Case c : {Case{{-3, 0, 10}, -edge, -0.1f}, Case{{0, 5, 10}, -0.001f, 0.001f}, Case{{3, 0, 10}, 0.1f, edge},
                       Case{{200, 0, 10}, edge - 0.001f, edge}, Case{{-200, 0, 10}, -edge, -edge + 0.001f}}) {
    const float pan = PanPlayedAt(c.where);
    EXPECT_GE(pan, c.least) << c.where.x;
    EXPECT_LE(pan, c.most) << c.where.x;
  }
  // Further right on screen is further right in the ears.
  EXPECT_LT(PanPlayedAt({1, 0, 10}), PanPlayedAt({2, 0, 10}));
}

TEST_F(PannedSourceTest, AnEffectOffScreenIsQuieterTheFurtherOffItIsAndStaysSoWhenVolumesChange) {
  source->volume = 0.9f;
  auto volumeAt = [this](const Vec3& where) {
    PanPlayedAt(where);
    return silent->VoiceVolume(source->Voice());
  };
  EXPECT_FLOAT_EQ(volumeAt({0, 0, 10}), 0.9f);
  EXPECT_FLOAT_EQ(volumeAt({3, 2, 10}), 0.9f) << "still on screen";
  // The three are played in this order, so the source is left at {0, -60, 10} with the volume in
  // `below`. The checks further down are measured from that voice.
  const float justOff = volumeAt({12, 0, 10}), farOff = volumeAt({60, 0, 10}), below = volumeAt({0, -60, 10});
  EXPECT_LT(justOff, 0.9f);
  EXPECT_LT(farOff, justOff);
  EXPECT_LT(below, 0.9f);
  EXPECT_GT(farOff, 0.0f) << "quieter, never cut off";
  // A change of the source's volume keeps what its place took off.
  source->SetVolume(0.45f);
  // The volume went from 0.9 to 0.45, so the voice must be at half of `below`. Forgetting the
  // place would give the full 0.45.
  EXPECT_NEAR(silent->VoiceVolume(source->Voice()), below / 2, 1e-6f);
  SoundGroups::SetVolume(SoundGroup::Effects, 0.5f);
  AudioSource::RefreshAllVolumes();
  // The group's 0.5 halves it once more, to a quarter of `below`.
  EXPECT_NEAR(silent->VoiceVolume(source->Voice()), below / 4, 1e-6f);
  SoundGroups::Reset();
}

TEST_F(PannedSourceTest, MusicASourceOnTheCameraAndOneAskedNotToKeepTheirOwnPan) {
  // A value that no placing to the right could produce, so it shows clearly when the source's own
  // pan is used.
  source->pan = -0.25f;
  EXPECT_FLOAT_EQ(PanPlayedAt({0, 0, 0}), -0.25f) << "on the camera: no place on screen";
  EXPECT_FLOAT_EQ(PanPlayedAt({0, 0, -10}), -0.25f) << "behind the camera";
  source->group = SoundGroup::Music;
  // The same point to the right would give an effect a positive pan; music ignores it. The last
  // check repeats it for an effect with panByPlace switched off.
  EXPECT_FLOAT_EQ(PanPlayedAt({5, 0, 10}), -0.25f);
  source->group = SoundGroup::Effects;
  source->panByPlace = false;
  EXPECT_FLOAT_EQ(PanPlayedAt({5, 0, 10}), -0.25f);
}

TEST_F(PannedSourceTest, PlayAtPlacesTheSoundWhereItHappenedAndOneShotsFollowTheirSource) {
  holder->GetTransform().SetPosition({-4, 0, 10});
  // The object is on the left and the given point on the right, so a positive pan can only come
  // from the point. The one-shot that follows takes the object's place again and is heard on the
  // left.
  source->PlayAt({4, 0, 10});
  EXPECT_GT(silent->VoicePan(source->Voice()), 0.1f);
  source->PlayOneShot(beep);
  EXPECT_LT(silent->VoicePan(silent->PlayCount()), -0.1f);  // voices count up from 1
  // A manager's source, nowhere in particular itself, still places what it is told where.
  source->panByPlace = false;
  source->PlayAt({4, 0, 10});
  EXPECT_GT(silent->VoicePan(source->Voice()), 0.1f);
  // The point given to PlayAt serves that one sound only; a plain Play goes back to the source's
  // own pan of 0.
  source->Play();
  EXPECT_FLOAT_EQ(silent->VoicePan(source->Voice()), 0.0f);
}

TEST_F(PannedSourceTest, ASoundMadeWithACopyIsHeardFromWhereTheCopyIsPutBeforeItsFirstFrame) {
  RegisterAudioTypes();  // copies are made through the type registry
  SceneObject* burst = world.CreateObject("Burst");  // a template, at the origin
  auto* bang = burst->AddComponent<AudioSource>();
  // A full second of sound, so it is still playing when the frame below has passed.
  bang->clip = std::make_shared<AudioClip>("bang", std::vector<float>(AudioClip::kSampleRate, 0.1f));
  bang->volume = 0.8f;
  bang->playOnCreate = true;
  bang->SetEnabled(false);  // the template itself stays quiet
  SceneObject* copy = world.Copy(*burst);
  auto* copied = copy->GetComponent<AudioSource>();
  ASSERT_NE(copied, nullptr);
  // The copy took over the disabled state, so it is enabled by hand. That wakes it and starts the
  // sound while it is still at the origin, on top of the camera, where it has no place on screen.
  copied->SetEnabled(true);
  copy->GetTransform().SetPosition({60, 0, 10});  // far off to the right, put there after copying
  ASSERT_TRUE(copied->IsPlaying());
  // The frame is what places the sound anew after the move. Without that update it would stay
  // centred at 0.8, instead of fully to the right and below 0.5.
  world.Frame(1.0 / 60);
  EXPECT_NEAR(silent->VoicePan(copied->Voice()), AudioSource::kPanWidth, 1e-4f);
  EXPECT_LT(silent->VoiceVolume(copied->Voice()), 0.5f);
}

TEST_F(PannedSourceTest, ASceneFileSetsThePanAndWhetherThePlaceDecides) {
  RegisterAudioTypes();
  ASSERT_TRUE(SceneFile::BuildScene(world, R"(objects:
  - name: Manager
    position: [200, 0, 10]
    components:
      - {type: AudioSource, pan: 0.3, panByPlace: false}
)", "manager.yaml"));
  SceneObject* manager = world.FindByName("Manager");
  ASSERT_NE(manager, nullptr);
  auto* managerSource = manager->GetComponent<AudioSource>();
  ASSERT_NE(managerSource, nullptr);
  // The scene text sets no clip, and a source without one only warns when asked to play.
  managerSource->clip = beep;
  managerSource->Play();
  // Far off to the right, but a manager: its own pan, at full volume.
  EXPECT_FLOAT_EQ(silent->VoicePan(managerSource->Voice()), 0.3f);
  // With panByPlace off, the loss of volume for being off screen is switched off together with the
  // pan.
  EXPECT_FLOAT_EQ(silent->VoiceVolume(managerSource->Voice()), 1.0f);
}
}  // namespace
}  // namespace grel
