/*
 * Steps characters over small boards and checks a step from start to end: the claim on the target,
 * the release of the stand cell, the landing, a refusal and the fall off an edge. Step decides at
 * once whether the move is allowed and also carries out its first frame, using the length of the
 * frame run before it. Tests that depend on exact progress therefore run one frame of the chosen
 * length before they call Step. Claims and the idle flag can be read straight after the call, but
 * the end of the move only after more frames.
 */
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Log.h"
#include "support/Board.h"
#include "tileworld/IDriveableTile.h"
#include "tileworld/ISwitchable.h"
#include "tileworld/TileWorldTypes.h"

namespace grel {
namespace {
using test::Board;
using test::SteppingCharacter;
using Style = GrelCharacterController::MovementStyle;

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// An animator without a controller: the triggers a character sets stay set for the test to read.
Animator* GiveAnimator(GrelCharacterController& c) {
  auto* animator = c.GetSceneObject().AddComponent<Animator>();
  c.myAnimator = Ref<Animator>(animator);
  return animator;
}

class CharacterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Types are registered here, before the row is laid and before any test adds a character.
    RegisterTileWorldTypes();
    board.AddRow(0, 3, 0);
  }
  Board board;
};

TEST_F(CharacterTest, StandsOnItsCellClaimsItAndStepsOneCell) {
  auto* hero = board.AddCharacter(0, 0);
  board.Run(1);
  EXPECT_TRUE(board.Cell(0, 0)->occupied);
  EXPECT_EQ(hero->StandCell(), board.Cell(0, 0));
  // The character becomes a child of the cell it stands on, so its local position is relative to
  // that cell.
  EXPECT_EQ(hero->GetTransform().Parent(), &board.Cell(0, 0)->GetTransform());

  hero->Step(1, 0);
  EXPECT_FALSE(hero->idle);
  EXPECT_TRUE(board.Cell(1, 0)->occupied) << "the target is claimed at once";
  EXPECT_NEAR(hero->GetTransform().LocalEuler().y, 90, 1e-3);
  // A step takes 0.4 s here. The waits bring it first to about a quarter, then past half and at
  // last past its end, well clear of the exact turning points.
  board.RunSeconds(0.1);
  EXPECT_TRUE(board.Cell(0, 0)->occupied) << "the stand cell is held for the first half";
  board.RunSeconds(0.15);
  EXPECT_FALSE(board.Cell(0, 0)->occupied) << "and freed after half-way";
  board.RunSeconds(0.2);
  EXPECT_TRUE(hero->idle);
  EXPECT_EQ(hero->StandCell(), board.Cell(1, 0));
  ExpectNear(hero->GetTransform().Position(), board.CellWorld(1, 0) + Vec3(0, 1, 0));
}

TEST_F(CharacterTest, TheStandCellIsFreedJustAfterHalfAStepNotAtHalf) {
  auto* hero = board.AddCharacter(0, 0);
  hero->moveTime = 0.5f;
  const double eighth = 0.0625;  // an eighth of the step, exact in binary: t lands on 0.5 itself
  board.Run(1, eighth);
  hero->Step(1, 0);  // t = 0.125 in its first frame
  // Step has already brought t to 0.125, so three more frames land on exactly 0.5 and the next
  // gives 0.625. The release needs t to be greater than one half, which only an exact value can
  // tell apart.
  board.Run(3, eighth);
  EXPECT_TRUE(board.Cell(0, 0)->occupied) << "at half the step the cell is still held";
  board.Run(1, eighth);
  EXPECT_FALSE(board.Cell(0, 0)->occupied) << "just past half it is free";
  // Between the release and the landing the character stands on no cell, so code that reads
  // StandCell during a step must expect null.
  EXPECT_EQ(hero->StandCell(), nullptr);
}

TEST_F(CharacterTest, AClaimedCellRefusesTheStepAndTheCharacterSnapsBackFacingIt) {
  auto* hero = board.AddCharacter(0, 0, "Hero");
  auto* other = board.AddCharacter(1, 0, "Other");
  Animator* animator = GiveAnimator(*hero);
  board.Run(1);
  // The shift makes the snap visible: without it the position check below would pass even if a
  // refusal left the character where it was.
  hero->GetTransform().Translate({0.3f, 0, 0.2f});  // a little off its cell
  hero->Step(1, 0);
  EXPECT_TRUE(hero->idle);
  EXPECT_TRUE(animator->IsTriggerSet("Idle"));
  EXPECT_FALSE(animator->IsTriggerSet("Jump")) << "a refused step does not hop";
  // A refusal clears the direction, though the body stays turned towards the cell it could not
  // enter.
  EXPECT_EQ(hero->Horizontal(), 0);
  EXPECT_EQ(hero->Vertical(), 0);
  EXPECT_NEAR(hero->GetTransform().LocalEuler().y, 90, 1e-3) << "turned towards the refused cell";
  ExpectNear(hero->GetTransform().Position(), board.CellWorld(0, 0) + Vec3(0, 1, 0));
  EXPECT_EQ(hero->GetTransform().Parent(), &board.Cell(0, 0)->GetTransform());
  (void)other;
}

// Both steps are asked for in the same frame. The claim is made inside the first call, so the
// second already finds (1, 1) taken; the order of the calls decides, not distance or speed.
TEST_F(CharacterTest, TwoCharactersRacingForOneCellTheFirstClaimWins) {
  board.AddCell(1, 1);
  auto* a = board.AddCharacter(0, 1, "A");
  board.AddCell(0, 1);
  auto* b = board.AddCharacter(2, 1, "B");
  board.AddCell(2, 1);
  board.Run(1);
  a->Step(1, 0);
  b->Step(-1, 0);
  EXPECT_FALSE(a->idle);
  EXPECT_TRUE(b->idle) << "the second one is refused";
  EXPECT_EQ(a->TargetCell(), board.Cell(1, 1));
}

TEST_F(CharacterTest, EnteringACellHeldDuringTheFirstHalfOfAStepIsRefused) {
  board.AddRow(0, 3, 1);
  // The follower wants the very cell the leaver is moving out of, so its two tries show when that
  // cell changes hands.
  auto* leaver = board.AddCharacter(1, 0, "Leaver");
  auto* follower = board.AddCharacter(1, 1, "Follower");
  board.Run(1);
  leaver->Step(1, 0);
  board.RunSeconds(0.1);
  follower->Step(0, -1);
  EXPECT_TRUE(follower->idle) << "still held";
  board.RunSeconds(0.15);
  follower->Step(0, -1);
  EXPECT_FALSE(follower->idle) << "free after half-way";
}

TEST_F(CharacterTest, WalkingOffTheEdgeFallsFiftyUnitsInFiveSecondsAndFreesBothCells) {
  auto* hero = board.AddCharacter(3, 0);
  hero->lives = 3;
  // The handle turns empty when the object is destroyed. The plain pointer does not, so the hero
  // is not read after the last wait.
  Ref<SceneObject> handle(&hero->GetSceneObject());
  board.Run(1);
  hero->Step(1, 0);  // nothing beyond x = 3
  // This finishes the 0.4 s step beyond the edge, so the height is taken as the fall begins. At 10
  // units a second the next 2.5 s should take 25 units.
  board.RunSeconds(0.45);
  EXPECT_TRUE(handle);
  float top = hero->GetTransform().Position().y;
  board.RunSeconds(2.5);
  EXPECT_NEAR(top - hero->GetTransform().Position().y, 25.0f, 0.5f);
  // The fall by itself costs no life in the controller.
  EXPECT_EQ(hero->lives, 3);
  // Together the two waits make 5.1 s of falling, just over the 5 s that 50 units need.
  board.RunSeconds(2.6);
  EXPECT_FALSE(handle) << "removed once it has sunk 50 units";
  for (int x = 0; x <= 3; ++x) EXPECT_FALSE(board.Cell(x, 0)->occupied) << x;
}

struct OvershootCase {
  Style style;
  double frame;
  float expectedCells;  // how far the step ended, in cells
};

// With frames of 0.3 s and a step of 0.4 s, t goes from 0.75 to 1.5. The continuous walk keeps the
// surplus and ends 3 units on; the other styles stop at t = 1, which is 2 units. With frames of
// 0.2 s t meets 1 exactly, and the continuous walk has nothing to keep.
TEST_F(CharacterTest, OnlyTheContinuousWalkKeepsTheLastFramesOvershoot) {
  const OvershootCase cases[] = {
      {Style::CONTINUOS_WALK, 0.3, 1.5f}, {Style::CONTINUOS_WALK, 0.2, 1.0f},
      {Style::DISCRETE_WALK, 0.3, 1.0f},  {Style::DISCRETE_JUMP, 0.3, 1.0f},
      {Style::CONTINUOS_JUMP, 0.3, 1.0f},
  };
  for (const auto& c : cases) {
    Board b;
    b.AddRow(0, 3, 0);
    auto* hero = b.AddCharacter(0, 0);
    hero->movementStyle = c.style;
    hero->jumpHeight = 0.5f;
    b.Run(1, c.frame);
    Vec3 start = hero->GetTransform().Position();
    hero->Step(1, 0);
    // The frames left over after the landing must change nothing, because no further Step is asked
    // for.
    b.Run(3, c.frame);
    EXPECT_NEAR(hero->GetTransform().Position().x - start.x, 2.0f * c.expectedCells, 1e-4f)
        << int(c.style) << " at " << c.frame;
    EXPECT_NEAR(hero->characterBase->LocalPosition().y, 0.0f, 1e-6f) << "the body is back down";
  }
}

TEST_F(CharacterTest, AJumpingCharacterHopsToItsPeakAtMidStep) {
  auto* hero = board.AddCharacter(0, 0);
  hero->jumpHeight = 0.6f;
  board.Run(1, 0.1);
  hero->Step(1, 0);  // the first frame of the step runs now: t = 0.25
  board.Run(1, 0.1);  // t = 0.5
  EXPECT_NEAR(hero->characterBase->LocalPosition().y, 0.6f, 1e-4f);
}

TEST_F(CharacterTest, EachStyleStartsItsStepWithItsTriggerAndSoundAndOnlyWalkersAreSentToIdle) {
  struct Case {
    Style style;
    bool walks;  // "Walk" and the looped walk sound; otherwise "Jump" and the hop sound once
  };
  const Case cases[] = {{Style::DISCRETE_JUMP, false},
                        {Style::DISCRETE_WALK, true},
                        {Style::CONTINUOS_JUMP, false},
                        {Style::CONTINUOS_WALK, true}};
  // The backend is removed in a destructor, so it is put back even when a failed assertion leaves
  // the test early.
  struct SilentSound {
    SilentAudioBackend* silent;
    SilentSound() {
      auto backend = std::make_unique<SilentAudioBackend>();
      silent = backend.get();
      Audio::SetBackend(std::move(backend));
    }
    ~SilentSound() { Audio::SetBackend(nullptr); }
  } sound;
  SilentAudioBackend* silent = sound.silent;
  // A tenth of a second is much shorter than the half second played below, so only a looping clip
  // can still be playing then.
  auto walk = std::make_shared<AudioClip>("walk", std::vector<float>(AudioClip::kSampleRate / 10, 0.1f));
  auto hop = std::make_shared<AudioClip>("hop", std::vector<float>(AudioClip::kSampleRate / 10, 0.1f));
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.style));
    Board b;
    b.AddRow(0, 3, 0);
    auto* hero = b.AddCharacter(0, 0);
    hero->movementStyle = c.style;
    hero->idleAnimationName = "Idle";
    hero->walkAnimationName = "Walk";
    Animator* animator = GiveAnimator(*hero);
    auto* source = hero->GetSceneObject().AddComponent<AudioSource>();
    hero->myAudioSource = Ref<AudioSource>(source);
    hero->walkSound = walk;
    hero->jumpSound = hop;
    b.Run(1);

    hero->Step(1, 0);
    EXPECT_EQ(animator->IsTriggerSet("Walk"), c.walks);
    EXPECT_EQ(animator->IsTriggerSet("Jump"), !c.walks);
    EXPECT_EQ(source->clip, c.walks ? walk : hop);
    EXPECT_EQ(source->loop, c.walks);
    EXPECT_TRUE(source->IsPlaying());
    b.RunSeconds(0.5);
    ASSERT_TRUE(hero->idle);
    // Playback has its own clock, which the test moves by hand; the half second of board time
    // before it only ends the step.
    silent->Advance(0.5);
    EXPECT_EQ(source->IsPlaying(), c.walks) << "the walk sound loops on; the hop has played out";

    // The call stops the step sound for every style, but sets the trigger only for walkers.
    hero->PlayIdleAnimation();
    EXPECT_EQ(animator->IsTriggerSet("Idle"), c.walks) << "a jumper is never sent to Idle";
    EXPECT_FALSE(source->IsPlaying()) << "the step sound is stopped";
  }
}

// Ground that always carries characters one cell towards +z in 0.2 s.
class Conveyor : public LevelTiles, public IDriveableTile {
 public:
  int GetHorizontal() override { return 0; }
  int GetVertical() override { return 1; }
  // This is the time for one cell in seconds, not a speed: it becomes the character's moveTime for
  // the next step, so a larger value is slower.
  float GetMoveSpeed() override { return 0.2f; }
};

class CountingSwitch : public LevelTiles, public ISwitchable {
 public:
  // A count rather than a flag, so that a switch thrown twice by one landing would show.
  int switched = 0;
  void SwitchOn() override { ++switched; }
};

// Landing on the tile stores its direction and duration and sets SkipTurn, but does not start the
// slide. The test hands the stored direction to Step itself, as the code that drives a character
// must. At 0.2 s a cell and frames of 0.1 s, Step brings t to 0.5 and the next frame ends the
// slide.
TEST_F(CharacterTest, SlidingGroundChoosesTheNextStepAndItsDuration) {
  board.AddCell<Conveyor>(0, 1, "SlidingPlatform");
  board.AddCell(0, 2);
  board.AddCell(0, 3);
  auto* hero = board.AddCharacter(0, 0);
  board.Run(1, 0.1);
  hero->Step(0, 1);
  board.Run(4, 0.1);
  ASSERT_TRUE(hero->idle);
  EXPECT_EQ(hero->Vertical(), 1);
  EXPECT_EQ(hero->Horizontal(), 0);
  EXPECT_TRUE(hero->SkipTurn());
  EXPECT_FLOAT_EQ(hero->moveTime, 0.2f);
  hero->Step(hero->Horizontal(), hero->Vertical());
  board.Run(2, 0.1);
  EXPECT_TRUE(hero->idle) << "the slide lasted the tile's 0.2 s";
  EXPECT_EQ(hero->StandCell(), board.Cell(0, 2));
  EXPECT_FLOAT_EQ(hero->moveTime, 0.4f) << "the next step is back to the character's own time";
}

// The way leads from (1, 1) to (0, 1), where (-1, 0) is turned into (1, 0), then back over (1, 1)
// to the switch on (2, 1). Each step gets four frames of 0.1 s, enough for 0.4 s, as a new one is
// asked for only after a landing.
TEST_F(CharacterTest, TurnBackCellsAndSwitchesReactToTheCharacterLanding) {
  board.AddCell(0, 1, "ChangeDirection");
  auto* button = board.AddCell<CountingSwitch>(2, 1, "ButtonTile");
  auto* hero = board.AddCharacter(1, 1);
  board.AddCell(1, 1);
  board.Run(1, 0.1);
  hero->Step(-1, 0);
  board.Run(4, 0.1);
  EXPECT_EQ(hero->Horizontal(), 1);
  EXPECT_EQ(hero->Vertical(), 0);
  EXPECT_TRUE(hero->SkipTurn());
  hero->Step(1, 0);
  board.Run(4, 0.1);
  hero->Step(1, 0);
  board.Run(4, 0.1);
  EXPECT_EQ(button->switched, 1);
}

}  // namespace
}  // namespace grel
