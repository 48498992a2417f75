// The look and sound of a character's changes of state: each has a motion of the body, a sound
// and a burst, and none changes what the rules do.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/data/TemplateStore.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/RenderTypes.h"
#include "support/Board.h"
#include "support/GameWorld.h"
#include "tiles/Pot.h"
#include "tiles/TileTypes.h"
#include "tileworld/CharacterFeedback.h"
#include "tileworld/ImpactMoment.h"
#include "tileworld/TimedDestroy.h"
#include "tileworld/GrelObjectPool.h"
#include "tileworld/TileWorldTypes.h"

namespace grel {
namespace {
using test::Board;
using Change = CharacterFeedback::Change;

// Puts a character on a small hand-built board, drives it through a hit, a smash, a recovery and a
// fall, and checks what the feedback component shows and plays. FeedbackBoard owns the world and
// scripts the events; PlayStory calls back after each one, so a test can check or record the state
// at that moment. Sounds are read back by clip name from a silent backend that the fixture
// installs first, so the clips need hold only zeros. One test compares the rules' state with and
// without the component, and the last inspects the Player template itself.
std::shared_ptr<AudioClip> Clip(const std::string& name) {
  return std::make_shared<AudioClip>(name, std::vector<float>(441, 0.0f));
}

// A board with a row of cells, a pot at its +x end and a blade that can strike; its character may
// carry the feedback or play the rules alone.
class FeedbackBoard {
 public:
  explicit FeedbackBoard(bool withFeedback) {
    RegisterTileWorldTypes();
    RegisterTileTypes();
    RegisterRenderTypes();
    // The instance is static and outlives a board, so a pool from an earlier world is let go
    // before this one gets its own.
    GrelObjectPool::instance.Reset();
    board.AddManager();
    board.world.CreateObject("Pool")->AddComponent<GrelObjectPool>();
    board.AddRow(0, 2, 0);
    // Cell (0, 1) is where Step(0, 1) leads from the start at (0, 0), so the story's first step
    // meets the pot.
    Pot* pot = board.AddCell<Pot>(0, 1);
    SceneObject* part = board.world.CreateObject("PotPart", pot->myPrefab.Get());
    part->SetTag("Smashable");
    part->SetLayer(test::kBarrier);
    part->GetTransform().SetLocalPosition({0, 1, 0});
    part->AddComponent<BoxCollider>()->size = {1.2f, 1.6f, 1.2f};
    hero = board.AddCharacter(0, 0);
    hero->canSmash = true;
    hero->jumpHeight = 0.5f;
    // A step of 0.22 s fits in the 20 frames of 0.02 s (0.4 s) that the story allows for the fall,
    // leaving about 0.18 s to drop.
    hero->moveTime = 0.22f;
    // Three lives let the character outlast the story's single hit; a test that wants the last hit
    // sets this to 1.
    hero->lives = 3;
    body = hero->characterBase.Get();
    body->SetLocalScale({1.6f, 1.6f, 1.6f});
    blade = board.world.CreateObject("Blade");
    blade->SetTag("DungeonWeapon");
    blade->AddComponent<BoxCollider>()->isTrigger = true;
    Away();
    if (withFeedback) AddFeedback();
    board.Run(1, 0.02);
  }

  void AddFeedback() {
    SceneObject& go = hero->GetSceneObject();
    feedback = go.AddComponent<CharacterFeedback>();
    feedback->body = Ref<Transform>(body);
    feedback->audioSource = Ref<AudioSource>(go.AddComponent<AudioSource>());
    feedback->hitSound = Clip("hurt");
    feedback->shieldSound = Clip("shield");
    feedback->readySound = Clip("ready");
    feedback->fallSound = Clip("fall");
    feedback->smashSound = Clip("whoosh");
    // Each slot points at a field of the feedback, so the assignment through it fills that field.
    // The bursts are children of the character and do not play on creation, so particles seen
    // later come from a change of state.
    for (auto [name, slot] : {std::pair{"Hit", &feedback->hitBurst}, {"Shield", &feedback->shieldBurst},
                              {"Ready", &feedback->readyBurst}, {"Smash", &feedback->smashBurst},
                              {"Fall", &feedback->fallBurst}}) {
      auto* burst = board.world.CreateObject(name, &go.GetTransform())->AddComponent<ParticleBurst>();
      burst->playOnCreate = false;
      burst->burstCount = 5;
      *slot = Ref<ParticleBurst>(burst);
    }
  }

  void Away() { blade->GetTransform().SetPosition({0, 30, 0}); }
  // Lays the blade on the character for one frame only. After that frame only the blade is
  // touched, so this also works when the hit removes the character.
  void Strike() {
    blade->GetTransform().SetPosition(hero->GetTransform().Position());
    board.Run(1, 0.02);
    Away();
  }
  // The same story for every board: struck, a smash, safe no more, over the edge.
  void PlayStory(const std::function<void(const char*)>& after) {
    Strike();
    after("hit");
    hero->Step(0, 1);
    board.Run(2, 0.02);
    after("smash");
    // Waits at most 100 frames, 2 s, so a character that never recovers cannot hang the test.
    for (int i = 0; i < 100 && hero->IsInvincible(); ++i) board.Run(1, 0.02);
    after("recovered");
    // The row covers x = 0 to 2, so a step to x = -1 finds no ground.
    hero->Step(-1, 0);
    board.Run(20, 0.02);
    after("fall");
  }

  Board board;
  test::SteppingCharacter* hero = nullptr;
  Transform* body = nullptr;
  SceneObject* blade = nullptr;
  CharacterFeedback* feedback = nullptr;
};

class CharacterFeedbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto backend = std::make_unique<SilentAudioBackend>();
    // Taken before the move, which leaves the unique_ptr empty; Audio owns the backend from then
    // on, and this pointer only reads from it.
    audio = backend.get();
    Audio::SetBackend(std::move(backend));
  }
  void TearDown() override { Audio::SetBackend(nullptr); }
  SilentAudioBackend* audio = nullptr;
};

TEST_F(CharacterFeedbackTest, EveryChangeOfStateMovesTheBodyPlaysItsSoundAndThrowsItsBurst) {
  FeedbackBoard b(true);
  const Quat restTurn = b.body->LocalRotation();
  const Vec3 restSize = b.body->LocalScale();
  struct Expect {
    Change change;
    std::vector<std::string> sounds;
    std::vector<Ref<ParticleBurst>> bursts;
  };
  const std::map<std::string, Expect> expected = {
      {"hit", {Change::Hit, {"hurt", "shield"}, {b.feedback->hitBurst, b.feedback->shieldBurst}}},
      {"smash", {Change::Smash, {"whoosh"}, {b.feedback->smashBurst}}},
      {"recovered", {Change::Recovered, {"ready"}, {b.feedback->readyBurst}}},
      {"fall", {Change::Fall, {"fall"}, {b.feedback->fallBurst}}},
  };
  // Length of the played list at the previous moment. If the hit leaves 2 names, the smash looks
  // from index 2 on. Sounds from the six extra frames run below count towards the next moment.
  std::size_t heard = 0;
  b.PlayStory([&](const char* moment) {
    SCOPED_TRACE(moment);
    const Expect& e = expected.at(moment);
    EXPECT_EQ(b.feedback->LastChange(), e.change);
    const std::vector<std::string>& played = audio->PlayedClips();
    std::vector<std::string> now(played.begin() + std::ptrdiff_t(std::min(heard, played.size())), played.end());
    heard = played.size();
    for (const std::string& sound : e.sounds)
      EXPECT_NE(std::find(now.begin(), now.end(), sound), now.end()) << "heard " << sound;
    for (const auto& burst : e.bursts) {
      // A failed ASSERT leaves only this callback; the story still goes on to its next moment.
      ASSERT_TRUE(burst);
      EXPECT_GT(burst->ParticleCount(), 0) << "the burst of " << burst->GetSceneObject().Name();
    }
    // The body is in motion a moment after the change: turned or resized from its rest.
    float moved = 0;
    for (int i = 0; i < 6; ++i) {
      b.board.Run(1, 0.02);
      // The absolute value is needed because q and -q are the same turn. A turn of 20 degrees
      // gives 1 - cos 10 = 0.015 and passes the 0.01 limit; one of 10 degrees gives 0.004 and does
      // not. The largest value of the six frames is kept, so a motion that has already swung back
      // still counts.
      moved = std::max({moved, 1 - std::fabs(glm::dot(b.body->LocalRotation(), restTurn)),
                        glm::length(b.body->LocalScale() - restSize)});
    }
    EXPECT_GT(moved, 0.01f) << "the body moves";
  });
}

// A run's end has its moment: a fall copies the fall's moment where it began; the last hit hands
// the death effect a copy of the body, which stays when the character goes.
TEST_F(CharacterFeedbackTest, AFallBringsItsMomentAndTheLastHitGivesTheDeathEffectACopyOfTheBody) {
  FeedbackBoard b(true);
  World& world = b.board.world;
  // Templates as live objects far off: a copy of either is what the rules make.
  auto makeMoment = [&](const char* name, bool burst) {
    SceneObject* o = world.CreateObject(name);
    o->GetTransform().SetPosition({0, -500, 0});
    if (burst) o->AddComponent<ParticleBurst>()->lifetime = 1.0f;
    // Far longer than the few frames run here, so the templates are still there to be counted.
    o->AddComponent<TimedDestroy>()->delay = 60;
    o->AddComponent<ImpactMoment>();
    return o;
  };
  SceneObject* fall = makeMoment("FallMomentTemplate", false);
  SceneObject* death = makeMoment("DeathTemplate", true);
  b.feedback->fallMoment = Ref<Transform>(&fall->GetTransform());
  b.hero->deathPE = Ref<Transform>(&death->GetTransform());
  SceneObject* torso = world.CreateObject("Torso", b.body);
  torso->AddComponent<MeshDrawer>();
  b.board.Run(1, 0.02);
  auto moments = [&] { return world.FindComponents<ImpactMoment>().size(); };
  // The two templates are live objects and count themselves, so one copy makes three.
  ASSERT_EQ(moments(), 2u);

  b.hero->lives = 1;
  b.Strike();  // the character and its feedback are gone with it: the remains tell what it did
  b.board.Run(2, 0.02);
  EXPECT_EQ(world.FindByName("Hero"), nullptr) << "the character is gone";
  ASSERT_EQ(moments(), 3u) << "the death effect";
  // Relies on the newest component being listed last.
  ImpactMoment* last = world.FindComponents<ImpactMoment>().back();
  EXPECT_EQ(last->GetTransform().Position().y, 2.0f) << "the effect at height 2, as ever";
  Transform* remains = last->GetTransform().Find("Remains");
  ASSERT_NE(remains, nullptr) << "a copy of the body under the effect";
  EXPECT_NE(remains->GetSceneObject().FindInChildren<MeshDrawer>(), nullptr);
  EXPECT_TRUE(last->RemainsShown());

  // The first character is gone, so the fall needs a board of its own.
  FeedbackBoard faller(true);
  World& w = faller.board.world;
  SceneObject* fallTemplate = w.CreateObject("FallMomentTemplate");
  fallTemplate->GetTransform().SetPosition({0, -500, 0});
  fallTemplate->AddComponent<ImpactMoment>();
  faller.feedback->fallMoment = Ref<Transform>(&fallTemplate->GetTransform());
  faller.board.Run(1, 0.02);
  faller.hero->Step(-1, 0);
  faller.board.Run(20, 0.02);
  ASSERT_EQ(faller.feedback->LastChange(), Change::Fall);
  const auto all = w.FindComponents<ImpactMoment>();
  ASSERT_EQ(all.size(), 2u) << "the fall's moment was copied";
  // A copy left at its template's place would be at y = -500.
  EXPECT_GT(all.back()->GetTransform().Position().y, -100.0f) << "where the fall began";
}

TEST_F(CharacterFeedbackTest, ACharacterWithFeedbackPlaysByExactlyTheSameRules) {
  FeedbackBoard plain(false), shown(true);
  ASSERT_EQ(plain.feedback, nullptr);
  struct Moment {
    Vec3 position;
    int lives;
    bool invincible, idle;
    std::vector<bool> occupied;
  };
  auto record = [](FeedbackBoard& b, std::vector<Moment>& out) {
    return [&b, &out](const char*) {
      // An inactive character is recorded at the origin.
      Moment m{b.hero->GetSceneObject().ActiveInTree() ? b.hero->GetTransform().Position() : Vec3(0),
               b.hero->lives, b.hero->IsInvincible(), b.hero->idle, {}};
      // The flags are compared by index, so both boards must list their cells in the same order.
      for (auto& [cell, collider] : b.board.cells) m.occupied.push_back(collider->occupied);
      out.push_back(m);
    };
  };
  std::vector<Moment> a, c;
  plain.PlayStory(record(plain, a));
  shown.PlayStory(record(shown, c));
  ASSERT_EQ(a.size(), c.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE("moment " + std::to_string(i));
    // Compared exactly, without tolerance: both boards run the same frames of the same length, so
    // any difference comes from the feedback.
    EXPECT_EQ(a[i].position, c[i].position);
    EXPECT_EQ(a[i].lives, c[i].lives);
    EXPECT_EQ(a[i].invincible, c[i].invincible);
    EXPECT_EQ(a[i].idle, c[i].idle);
    EXPECT_EQ(a[i].occupied, c[i].occupied);
  }
  // Two boards on which nothing happened would match as well, so the end of the story is checked
  // too: 3 lives less one hit.
  EXPECT_EQ(c.back().lives, 2) << "the story did happen: one hit";
  EXPECT_LT(c.back().position.y, 0.0f) << "and a fall";
}

TEST(PlayerTemplateTest, ThePlayerCarriesItsFeedbackWithASoundAndABurstForEveryChange) {
  test::GameWorld g;
  SceneObject* player = TemplateStore::Load("Templates/Characters/Player");
  ASSERT_NE(player, nullptr);
  const auto* f = player->GetComponent<CharacterFeedback>();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->body);
  EXPECT_TRUE(f->audioSource);
  for (const auto* sound : {&f->hitSound, &f->shieldSound, &f->readySound, &f->fallSound})
    EXPECT_NE(*sound, nullptr);
  for (const auto* burst : {&f->hitBurst, &f->shieldBurst, &f->readyBurst, &f->smashBurst, &f->fallBurst}) {
    // Must hold before the next line, which reads through the reference.
    ASSERT_TRUE(*burst);
    EXPECT_FALSE((*burst)->playOnCreate) << (*burst)->GetSceneObject().Name() << " waits for its change";
  }
}

}  // namespace
}  // namespace grel
