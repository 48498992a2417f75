/*
 * Drives a World one frame at a time and compares the lines that Recorder components and small
 * probes append to one shared Journal with the exact order expected. Tests usually clear the
 * Journal after their set-up, so that a comparison covers just the frame or call in question.
 * Creation and enabling are logged at once, inside the call that causes them, whereas starting
 * waits for a frame and destruction for the end of one. The finding and copying tests mostly ask
 * the World for objects and components directly instead.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "support/Recorder.h"

namespace grel {
namespace {
using test::Journal;
using test::Recorder;
using Lines = std::vector<std::string>;

// The world is a fresh member for each test, but the Journal and the Log settings are shared by
// all tests, so SetUp has to reset them.
class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::RegisterRecorder();
    Journal().clear();
    Log::SetEcho(false);
    // Log::Contains searches the captured lines, so lines left by an earlier test could satisfy a
    // check here.
    Log::ClearCapture();
  }
  void TearDown() override { Log::SetEcho(true); }

  // The label becomes the prefix of the component's Journal lines: "a" gives "a.create",
  // "a.enable" and so on.
  Recorder* Add(SceneObject* go, const std::string& label) { return go->AddComponent<Recorder>(label); }
  World world;
};

// Notes each loop phase a system sees.
struct PhaseProbe : WorldSystem {
  void ReadInput(World&) override { Journal().push_back("input"); }
  void SimulatePhysics(World&, float) override { Journal().push_back("simulate"); }
  void Draw(World&) override { Journal().push_back("draw"); }
};

// Logs a line on each side of its two waits, so the Journal shows in which phase each wait ends.
// StartRoutine runs up to the first co_await at once, which is why "routine.first" directly
// follows the start hooks.
class EndOfFrameWaiter : public Behaviour {
 public:
  void OnStart() override { StartRoutine(Run()); }
  Routine Run() {
    Journal().push_back("routine.first");
    co_await NextFrame();
    Journal().push_back("routine.frame");
    co_await EndOfFrame();
    Journal().push_back("routine.endOfFrame");
  }
};

TEST_F(WorldTest, OneFrameRunsItsPhasesInTheDocumentedOrder) {
  PhaseProbe probe;
  world.AddSystem(&probe);
  SceneObject* go = world.CreateObject("A");
  Recorder* r = Add(go, "a");
  go->AddComponent<EndOfFrameWaiter>();
  // A delay of zero still waits for the frame's scheduled calls. It is not run inside
  // ScheduleCall, as the next check shows.
  r->ScheduleCall("Tick", 0.0f);
  r->ScheduleCall("Tick", 0.04f);  // due in the second frame, when the routine resumes too
  EXPECT_EQ(Journal(), (Lines{"a.create", "a.enable"}));
  Journal().clear();

  // 0.02 s: exactly one physics step. The new behaviour is not started before its first step.
  world.Frame(0.02);
  EXPECT_EQ(Journal(), (Lines{"input", "simulate", "a.start", "routine.first", "a.frame", "a.tick", "a.late", "draw"}));
  Journal().clear();

  // Requested before the second frame, yet that whole frame still runs for the object. Its disable
  // and destroy lines come last, even after the routine's end-of-frame part.
  world.Destroy(go);
  world.Frame(0.02);
  EXPECT_EQ(Journal(), (Lines{"input", "a.step", "simulate", "a.frame", "routine.frame", "a.tick", "a.late", "draw",
                              "routine.endOfFrame", "a.disable", "a.destroyed"}))
      << "a routine that resumes runs before a scheduled call due in the same frame";
}

TEST_F(WorldTest, AFrameRunWithoutDrawingRunsEveryOtherPhase) {
  PhaseProbe probe;
  world.AddSystem(&probe);
  SceneObject* go = world.CreateObject("A");
  Add(go, "a");
  go->AddComponent<EndOfFrameWaiter>();
  // Starts the behaviour and leaves the routine waiting for the next frame, so the frame under
  // test holds both the resumption and the end-of-frame wait.
  world.Frame(0.02);
  Journal().clear();
  world.Frame(0.02, /*draw=*/false);
  // Only "draw" is absent. The end-of-frame wait still ends, so it does not depend on drawing.
  EXPECT_EQ(Journal(), (Lines{"input", "a.step", "simulate", "a.frame", "routine.frame", "a.late", "routine.endOfFrame"}));
  EXPECT_EQ(world.FrameCount(), 2u);
  world.RemoveSystem(&probe);
}

TEST_F(WorldTest, PhysicsStepsFollowScaledTimeWithAnAccumulatorAndACap) {
  Recorder* r = Add(world.CreateObject("A"), "a");
  // A frame of zero length starts the recorder without adding time to the accumulator, so the
  // steps counted below reach a started behaviour.
  world.Frame(0.0);  // start
  // Counts the steps since the last call and empties the Journal, so each case sees its own frame
  // only.
  auto steps = [&] {
    int n = 0;
    for (auto& line : Journal()) n += line == "a.step";
    Journal().clear();
    return n;
  };
  struct Case {
    double frame;
    float scale;
    int expected;
  };
  // The accumulator carries the remainder: 0.015 + 0.015 crosses one step.
  const Case cases[] = {{0.015, 1, 0}, {0.015, 1, 1}, {0.05, 1, 3}, {0.04, 0, 0}, {0.04, 0.5f, 1}, {1.0, 1, 8}};
  for (const auto& c : cases) {
    world.SetTimeScale(c.scale);
    world.Frame(c.frame);
    EXPECT_EQ(steps(), c.expected) << "frame " << c.frame << " scale " << c.scale;
  }
  // The cap limits the physics steps only; the frame time reported to behaviours is still the full
  // second.
  EXPECT_FLOAT_EQ(world.FrameTime(), 1.0f);
  EXPECT_FLOAT_EQ(world.UnscaledFrameTime(), 1.0f);
  (void)r;
}

TEST_F(WorldTest, DisabledBehavioursGetNoFrameHooksAndStartWhenFirstEnabled) {
  SceneObject* go = world.CreateObject("A");
  Recorder* r = Add(go, "a");
  // Adding the component has already enabled it, so switching it off logs a disable after the
  // enable.
  r->SetEnabled(false);
  EXPECT_EQ(Journal(), (Lines{"a.create", "a.enable", "a.disable"}));
  Journal().clear();
  world.Frame(0.02);
  world.Frame(0.02);
  EXPECT_TRUE(Journal().empty());
  r->SetEnabled(true);
  world.Frame(0.02);
  // The frame is long enough for a physics step, but no "a.step" appears because steps come before
  // starting within a frame.
  EXPECT_EQ(Journal(), (Lines{"a.enable", "a.start", "a.frame", "a.late"}));
}

TEST_F(WorldTest, ObjectsCreatedInactiveAreCreatedWhenFirstActivated) {
  SceneObject* parent = world.CreateObject("Parent");
  parent->SetActive(false);
  // The child itself is never switched off; it is inactive only through its parent, and that is
  // enough to hold back its create hook.
  SceneObject* child = world.CreateObject("Child", &parent->GetTransform());
  Add(child, "c");
  EXPECT_TRUE(Journal().empty());
  EXPECT_FALSE(child->ActiveInTree());
  parent->SetActive(true);
  EXPECT_EQ(Journal(), (Lines{"c.create", "c.enable"}));
  Journal().clear();
  parent->SetActive(false);
  parent->SetActive(true);
  EXPECT_EQ(Journal(), (Lines{"c.disable", "c.enable"})) << "creation runs once";
}

class SpawnsInFrame : public Behaviour {
 public:
  void OnFrame() override {
    if (done_) return;
    done_ = true;
    GetWorld()->CreateObject("Late")->AddComponent<Recorder>("late");
  }

 private:
  // Limits the spawning to one object. Without it the second frame would create another, whose
  // create and enable lines would break the expected order.
  bool done_ = false;
};

TEST_F(WorldTest, BehavioursCreatedDuringAFrameStartOnTheNextOne) {
  world.CreateObject("Spawner")->AddComponent<SpawnsInFrame>();
  world.Frame(0.01);
  // The create and enable hooks run inside AddComponent, in the middle of the frame, but the start
  // and frame hooks do not follow in that same frame.
  EXPECT_EQ(Journal(), (Lines{"late.create", "late.enable"}));
  Journal().clear();
  world.Frame(0.01);
  EXPECT_EQ(Journal(), (Lines{"late.start", "late.frame", "late.late"}));
}

TEST_F(WorldTest, DestructionWaitsForTheEndOfTheFrame) {
  SceneObject* go = world.CreateObject("Doomed");
  go->SetTag("Enemy");
  SceneObject* child = world.CreateObject("Child", &go->GetTransform());
  // These handles turn false once their objects are gone, while the raw pointers would dangle, so
  // only the handles are tested after the second frame.
  Ref<SceneObject> handle(go), childHandle(child);
  world.Frame(0.01);

  world.Destroy(go);
  EXPECT_TRUE(handle);
  EXPECT_EQ(world.FindByName("Doomed"), go) << "still found until the end of the frame";
  EXPECT_EQ(world.FindWithTag("Enemy"), go);
  // The request marks the whole subtree at once, although nothing is removed yet.
  EXPECT_TRUE(go->IsDestroyRequested());
  EXPECT_TRUE(child->IsDestroyRequested());
  world.Frame(0.01);
  EXPECT_FALSE(handle);
  EXPECT_FALSE(childHandle) << "children go with their parent";
  EXPECT_EQ(world.FindByName("Doomed"), nullptr);
}

TEST_F(WorldTest, DestroyingAnInactiveObjectRunsNoSecondDisableHook) {
  SceneObject* parent = world.CreateObject("Parent");
  SceneObject* child = world.CreateObject("Child", &parent->GetTransform());
  Add(parent, "p");
  Add(child, "c");
  world.Frame(0.01);
  parent->SetActive(false);
  // Disabling goes from parent to child, so the child's line is the last one.
  EXPECT_EQ(Journal().back(), "c.disable");
  Journal().clear();
  world.Destroy(parent);
  world.Frame(0.01);
  EXPECT_EQ(Journal(), (Lines{"p.destroyed", "c.destroyed"})) << "both were told of their disabling already";
}

// Destroys every object named in `victims` from its frame hook, including itself.
class Destroyer : public Behaviour {
 public:
  // Handles let the frame hook skip a victim that has already gone.
  std::vector<Ref<SceneObject>> victims;
  void OnFrame() override {
    for (auto& v : victims)
      if (v) GetWorld()->Destroy(v.Get());
    GetWorld()->Destroy(&GetSceneObject());
  }
  void OnDestroyed() override {
    // Destroying more while the end-of-frame flush runs is safe too.
    if (auto* extra = GetWorld()->FindByName("Extra")) GetWorld()->Destroy(extra);
  }
};

TEST_F(WorldTest, DestroyingObjectsInsideHooksNeverBreaksTheLoop) {
  SceneObject* a = world.CreateObject("A");
  Add(a, "a");
  auto* d = world.CreateObject("D")->AddComponent<Destroyer>();
  SceneObject* b = world.CreateObject("B");
  Add(b, "b");
  // Nothing names this object as a victim. It goes only if the request made in the destroyer's
  // OnDestroyed is handled by the flush already running, which the check after the frame proves.
  Ref<SceneObject> extra(world.CreateObject("Extra"));
  // One victim was created before the destroyer and one after it, so requests are made for objects
  // on both sides of the one whose hook is running.
  d->victims = {Ref<SceneObject>(a), Ref<SceneObject>(b)};
  Journal().clear();
  world.Frame(0.01);
  // Both still ran this frame: destruction takes effect at its end.
  EXPECT_EQ(Journal(), (Lines{"a.start", "b.start", "a.frame", "b.frame", "a.late", "b.late", "a.disable", "a.destroyed", "b.disable",
                              "b.destroyed"}));
  EXPECT_FALSE(extra);
  EXPECT_TRUE(world.AllObjects().empty());
  // Another frame on the emptied world shows that no leftover entry is visited.
  world.Frame(0.01);
}

TEST_F(WorldTest, ScenesLoadAtTheEndOfTheFrameAndKeepSurvivors) {
  world.SetBuildScenes({"First", "Second"});
  // Stands in for scene files: loading "First" creates one object, "InFirst", whose recorder has
  // the label "First". Returning true reports that the scene was built.
  world.SetSceneSource([this](World& w, const std::string& name) {
    Add(w.CreateObject("In" + name), name);
    return true;
  });
  // Takes effect within the call, unlike LoadScene below, which waits for the end of a frame.
  ASSERT_TRUE(world.LoadSceneNow("First"));
  SceneObject* keeper = world.CreateObject("Keeper");
  Add(keeper, "keeper");
  SceneObject* keptChild = world.CreateObject("KeptChild", &keeper->GetTransform());
  world.KeepAcrossScenes(keptChild);  // marks the root of its tree
  world.Frame(0.01);
  EXPECT_EQ(world.ActiveSceneName(), "First");
  EXPECT_EQ(world.ActiveSceneIndex(), 0);
  Journal().clear();

  // Index 1 is "Second", by its position in the build list set above.
  world.LoadScene(1);
  EXPECT_NE(world.FindByName("InFirst"), nullptr) << "nothing happens before the end of the frame";
  world.Frame(0.01);
  EXPECT_EQ(world.FindByName("InFirst"), nullptr);
  EXPECT_NE(world.FindByName("InSecond"), nullptr);
  EXPECT_EQ(world.FindByName("KeptChild"), keptChild);
  EXPECT_EQ(world.ActiveSceneName(), "Second");
  EXPECT_EQ(world.ActiveSceneIndex(), 1);
  // The frame's ordinary hooks come first in the Journal, so only the last five lines belong to
  // the change of scene. The old scene is gone before the new one is created, and the survivor is
  // told last, with no disable of its own.
  Lines tail(Journal().end() - 5, Journal().end());
  EXPECT_EQ(tail, (Lines{"First.disable", "First.destroyed", "Second.create", "Second.enable", "keeper.loaded"}));

  world.LoadScene("Nowhere");
  world.LoadScene(7);
  EXPECT_TRUE(Log::Contains("Scene \"Nowhere\" is not in the build", LogLevel::Error));
  EXPECT_TRUE(Log::Contains("No scene has build index 7", LogLevel::Error));
}

// Marker kinds for the finding rules.
class Marker : public Behaviour {
 public:
  std::string id;
};
// Deriving from Marker makes this a match for searches for Marker too, so the hidden object counts
// in those that include inactive objects.
class OtherMarker : public Marker {};

// The tree is Root with the children A, B and Hidden, and A1 below A. A never gets a marker, and
// Root gets one only halfway through, so the later checks depend on that order.
TEST_F(WorldTest, FindingRules) {
  SceneObject* root = world.CreateObject("Root");
  root->SetTag("Board");
  SceneObject* a = world.CreateObject("A", &root->GetTransform());
  SceneObject* a1 = world.CreateObject("A1", &a->GetTransform());
  SceneObject* b = world.CreateObject("B", &root->GetTransform());
  SceneObject* hidden = world.CreateObject("Hidden", &root->GetTransform());
  hidden->SetTag("Board");
  auto mark = [](SceneObject* go, const std::string& id) { go->AddComponent<Marker>()->id = id; };
  mark(a1, "a1");
  mark(b, "b");
  hidden->AddComponent<OtherMarker>()->id = "hidden";
  hidden->SetActive(false);

  EXPECT_EQ(world.FindByName("A1"), a1);
  EXPECT_EQ(world.FindByName("Hidden"), nullptr) << "inactive objects are not found by name";
  // Root and Hidden both carry the tag, but Hidden is inactive and is left out.
  EXPECT_EQ(world.FindAllWithTag("Board").size(), 1u);
  EXPECT_EQ(root->FindInChildren<Marker>()->id, "a1") << "depth first: A's subtree before B";
  EXPECT_EQ(root->FindAllInChildren<Marker>().size(), 2u);
  // The flag adds inactive objects: a1 and b, plus the marker on Hidden.
  EXPECT_EQ(root->FindAllInChildren<Marker>(true).size(), 3u);
  EXPECT_EQ(hidden->FindInChildren<Marker>(), nullptr);
  EXPECT_EQ(hidden->FindInChildren<Marker>(true)->id, "hidden");
  mark(root, "root");
  EXPECT_EQ(root->FindInChildren<Marker>()->id, "root") << "the object itself comes first";
  EXPECT_EQ(a1->FindInParents<Marker>()->id, "a1");
  // The upward search begins at the object itself. A has no marker, so it goes on to Root.
  EXPECT_EQ(a->FindInParents<Marker>()->id, "root");
  EXPECT_EQ(world.FindComponent<OtherMarker>(), nullptr);
  EXPECT_EQ(world.FindComponent<OtherMarker>(true)->id, "hidden");
  // These are a1, b and root; the hidden one needs the flag.
  EXPECT_EQ(world.FindComponents<Marker>().size(), 3u);
  EXPECT_EQ(root->GetTransform().Find("A/A1"), &a1->GetTransform());
  EXPECT_EQ(root->GetTransform().Find("Hidden"), &hidden->GetTransform()) << "child lookup sees inactive ones";
}

TEST_F(WorldTest, CopiesAreDeepAndRemapInnerReferences) {
  SceneObject* outside = world.CreateObject("Outside");
  SceneObject* source = world.CreateObject("Source");
  source->SetTag("Pot");
  source->SetLayer(9);
  SceneObject* part = world.CreateObject("Part", &source->GetTransform());
  part->GetTransform().SetLocalPosition({1, 2, 3});
  Recorder* inner = Add(source, "src");
  // The two references differ on purpose: this one points inside the copied tree and must follow
  // the copy, while the next points outside it and must stay.
  inner->other = Ref<SceneObject>(part);
  Recorder* outer = Add(part, "part");
  outer->other = Ref<SceneObject>(outside);
  outer->SetEnabled(false);
  Journal().clear();

  SceneObject* copy = world.Copy(*source, {10, 0, 0}, math::Identity());
  EXPECT_EQ(Journal(), (Lines{"src.create", "src.enable", "part.create"})) << "the disabled copy is not enabled";
  EXPECT_EQ(copy->Tag(), "Pot");
  EXPECT_EQ(copy->Layer(), 9);
  // Fatal on failure, because the next line dereferences the first child.
  ASSERT_EQ(copy->GetTransform().ChildCount(), 1);
  SceneObject& copiedPart = copy->GetTransform().GetChild(0)->GetSceneObject();
  // The copy's root is placed at x = 10 without rotation and the part keeps its local (1, 2, 3),
  // so x becomes 10 + 1 = 11.
  EXPECT_EQ(copiedPart.GetTransform().Position(), Vec3(11, 2, 3));
  EXPECT_EQ(copy->GetComponent<Recorder>()->other.Get(), &copiedPart) << "inner reference follows the copy";
  EXPECT_EQ(copiedPart.GetComponent<Recorder>()->other.Get(), outside) << "outer reference stays";
  EXPECT_FALSE(copiedPart.GetComponent<Recorder>()->IsEnabled());
  EXPECT_EQ(inner->other.Get(), part) << "the source is unchanged";
}

}  // namespace
}  // namespace grel
