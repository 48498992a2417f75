// The game-over card: the run's result and the best as plain text, an entrance that waits for
// its delay and then fades and lifts the contents in, and a celebration only for a new best.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "shell/GameOverCard.h"
#include "support/ShellWorld.h"

namespace grel {
namespace {

constexpr const char* kKey = "BestDistance";

class GameOverCardTest : public ::testing::Test {
 protected:
  GameOverCardTest() {
    World& world = shell.game.world;
    SceneObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    SceneObject* o = world.CreateObject("Card", &canvas->GetTransform());
    o->AddComponent<UiRect>()->size = {1000, 900};
    face = o->AddComponent<UiImage>();
    face->color = {1, 0.96f, 0.88f, 1};
    auto* source = o->AddComponent<AudioSource>();
    card = o->AddComponent<GameOverCard>();
    card->bestKey = kKey;
    card->resultCaption = "Distance";
    card->resultText = Ref<UiText>(Label(*o, "Result", 1.0f));
    card->bestText = Ref<UiText>(Label(*o, "Best", 0.8f));
    SceneObject* mark = world.CreateObject("NewBest", &o->GetTransform());
    mark->AddComponent<UiRect>();
    Label(*mark, "Label", 1.0f)->SetText("New best!");
    mark->SetActive(false);
    card->newBestMark = Ref<SceneObject>(mark);
    SceneObject* hint = world.CreateObject("Hint", &o->GetTransform());
    Label(*hint, "Label", 1.0f)->SetText("How far can you get?");
    card->usualMark = Ref<SceneObject>(hint);
    card->audioSource = Ref<AudioSource>(source);
    card->newBestClip = std::make_shared<AudioClip>("win", std::vector<float>(441, 0.0f));
    card->delay = 0.3f;
    card->seconds = 0.5f;
    card->confettiCount = 12;
    o->GetTransform().SetLocalPosition({0, 40, 0});
    shell.game.Run(1);
  }

  UiText* Label(SceneObject& parent, const char* name, float alpha) {
    SceneObject* o = shell.game.world.CreateObject(name, &parent.GetTransform());
    o->AddComponent<UiRect>();
    auto* text = o->AddComponent<UiText>();
    text->color.a = alpha;
    return text;
  }
  int Chimes() const {
    const auto& played = shell.silent->PlayedClips();
    return int(std::count(played.begin(), played.end(), "win"));
  }

  test::ShellWorld shell;
  GameOverCard* card = nullptr;
  UiImage* face = nullptr;
};

struct BestCase {
  const char* name;
  int bestBefore;  // when the run began
  int stored;      // in the store as the card comes up
  int result;
  const char* resultShown;
  const char* bestShown;
  bool newBest;
};

class GameOverCardBestTest : public GameOverCardTest, public ::testing::WithParamInterface<BestCase> {};

TEST_P(GameOverCardBestTest, ShowsTheResultAndTheBestAndCelebratesOnlyANewBest) {
  const BestCase& c = GetParam();
  PersistentStore::SetInt(kKey, c.stored);
  card->startsAt = 1;  // as in the level and floor modes: a run starts on 1
  card->Show(c.result, c.bestBefore);
  EXPECT_EQ(card->resultText->text, c.resultShown);
  EXPECT_EQ(card->bestText->text, c.bestShown);
  EXPECT_EQ(card->IsNewBest(), c.newBest);
  EXPECT_EQ(card->newBestMark->ActiveFlag(), c.newBest);
  EXPECT_EQ(card->usualMark->ActiveFlag(), !c.newBest) << "the mark stands in the hint's place";
  shell.game.Run(30);  // 0.5 s: still coming in
  EXPECT_TRUE(card->Confetti().empty()) << "the celebration waits for the card to land";
  EXPECT_EQ(Chimes(), 0);
  shell.game.Run(20);  // landed
  EXPECT_EQ(int(card->Confetti().size()), c.newBest ? card->confettiCount : 0);
  EXPECT_EQ(Chimes(), c.newBest ? 1 : 0);
  if (c.newBest) {
    // The pieces fly apart from where they were thrown.
    const Vec3 a = card->Confetti().front()->GetTransform().LocalPosition();
    const Vec3 b = card->Confetti().back()->GetTransform().LocalPosition();
    shell.game.Run(20);
    EXPECT_GT(glm::length(card->Confetti().front()->GetTransform().LocalPosition() - a), 50.0f);
    EXPECT_GT(glm::length(card->Confetti().front()->GetTransform().LocalPosition() -
                          card->Confetti().back()->GetTransform().LocalPosition()),
              glm::length(a - b));
  }
  shell.game.Run(120);
  EXPECT_TRUE(card->Confetti().empty()) << "the confetti is over";
  EXPECT_EQ(Chimes(), c.newBest ? 1 : 0) << "one chime";
}

INSTANTIATE_TEST_SUITE_P(
    Runs, GameOverCardBestTest,
    ::testing::Values(BestCase{"BeatsTheBest", 52, 60, 60, "Distance 60", "Best 60", true},
                      BestCase{"BeatsItBeforeTheStoreKnows", 52, 52, 61, "Distance 61", "Best 61", true},
                      BestCase{"ShortOfTheBest", 52, 52, 37, "Distance 37", "Best 52", false},
                      BestCase{"EqualsTheBest", 52, 52, 52, "Distance 52", "Best 52", false},
                      BestCase{"AFirstRunWithNothingDone", 0, 0, 0, "Distance 0", "Best 0", false},
                      BestCase{"AFirstRunThatGotSomewhere", 0, 3, 3, "Distance 3", "Best 3", true},
                      BestCase{"AFirstRunThatNeverLeftTheStart", 0, 1, 1, "Distance 1", "Best 1", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameOverCardTest, TheContentsWaitForTheDelayThenFadeAndLiftIntoPlaceEvenWhilePaused) {
  Time::SetTimeScale(0);  // a card shown over a paused game still comes in
  card->Show(10, 20);
  UiText* best = card->bestText.Get();
  EXPECT_FLOAT_EQ(face->color.a, 0.0f) << "the end of the run is seen first";
  EXPECT_FLOAT_EQ(best->color.a, 0.0f);
  EXPECT_LT(card->GetTransform().LocalPosition().y, 40.0f - card->rise + 1.0f);
  shell.game.Run(17);  // just under the delay
  EXPECT_FLOAT_EQ(face->color.a, 0.0f);
  shell.game.Run(15);  // a little way in
  EXPECT_GT(face->color.a, 0.1f);
  EXPECT_LT(face->color.a, 0.9f);
  EXPECT_NEAR(best->color.a, 0.8f * face->color.a, 1e-4f) << "each element to its own alpha";
  shell.game.Run(20);
  EXPECT_FLOAT_EQ(card->Entrance(), 1.0f);
  EXPECT_FLOAT_EQ(face->color.a, 1.0f);
  EXPECT_FLOAT_EQ(best->color.a, 0.8f);
  EXPECT_FLOAT_EQ(card->GetTransform().LocalPosition().y, 40.0f);
  // Shown again (another run on the same card), it comes in afresh; shown once more half way
  // in, it still ends at the designed alphas, not the half-faded ones.
  card->Show(30, 20);
  EXPECT_FLOAT_EQ(face->color.a, 0.0f);
  shell.game.Run(32);
  ASSERT_LT(best->color.a, 0.7f);
  card->Show(31, 20);
  shell.game.Run(60);
  EXPECT_FLOAT_EQ(face->color.a, 1.0f);
  EXPECT_FLOAT_EQ(best->color.a, 0.8f);
  Time::SetTimeScale(1);
}

}  // namespace
}  // namespace grel
