// Teardown stays whole whatever a hook does: objects moved in or out of a dying tree, routines
// started by disable and destroy hooks, debris made while the world shuts down, and scenes that
// cannot be loaded. Each case leaves no object half-destroyed and tells the physics of every
// collider that goes (the sanitizer build catches any pointer left behind).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "support/Recorder.h"

namespace grel {
namespace {
using test::Journal;
using test::Recorder;

// Kept outside the probe because it has to be readable after the probe is freed.
int gRoutineTicks = 0;

enum class Hook { Disable, Destroyed };
const char* HookName(Hook h) { return h == Hook::Disable ? "disable hook" : "destroy hook"; }

// Runs `action` from the chosen hook.
class HookProbe : public Behaviour {
 public:
  // The debris test relies on this default and sets only `action`.
  Hook when = Hook::Destroyed;
  std::function<void(HookProbe&)> action;
  int ticks = 0;

  void OnDisable() override { Run(Hook::Disable); }
  void OnDestroyed() override { Run(Hook::Destroyed); }
  // Never finishes by itself, so it stops only when the world drops it. It also writes to the
  // probe's own `ticks`, so resuming it after the probe is freed would touch freed memory.
  Routine Forever() {
    for (;;) {
      ++ticks;
      ++gRoutineTicks;
      co_await NextFrame();
    }
  }

 private:
  void Run(Hook h) {
    if (h == when && action) action(*this);
  }
};

// Matches a whole journal line, such as "child.destroyed", not a part of one.
bool Noted(const std::string& line) {
  return std::find(Journal().begin(), Journal().end(), line) != Journal().end();
}

class TeardownTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::RegisterRecorder();
    Journal().clear();
    Log::SetEcho(false);
    Log::ClearCapture();
    gRoutineTicks = 0;
    world = std::make_unique<World>();
    physics.Attach(*world);
  }
  void TearDown() override {
    // The world goes before the echo is turned back on, so whatever its teardown logs stays out of
    // the test output.
    world.reset();
    Log::SetEcho(true);
  }

  // An object with a collider and a recorder named `label`.
  SceneObject* Solid(const std::string& label, SceneObject* parent = nullptr) {
    SceneObject* go = world->CreateObject(label, parent ? &parent->GetTransform() : nullptr);
    go->AddComponent<BoxCollider>();
    go->AddComponent<Recorder>(label);
    return go;
  }
  // Advances the world by exactly one physics step. Destroyed objects are torn down within such a
  // frame, so the tests call this before they look at the result.
  void Frame() { world->Frame(World::kPhysicsStep); }

  // Declared first: the physics outlives the world, as in the game.
  PhysicsSystem physics;
  std::unique_ptr<World> world;
};

TEST_F(TeardownTest, AChildDetachedFromADestroyedParentInTheSameFrameGoesWithIt) {
  SceneObject* parent = Solid("parent");
  SceneObject* child = Solid("child", parent);
  Ref<SceneObject> childHandle(child);
  Frame();
  ASSERT_EQ(physics.ColliderCount(), 2);

  world->Destroy(parent);
  // Destroy has only marked the tree at this point, and the child leaves it before the teardown.
  // The mark has to stay with the child, or it would survive as a root object.
  child->GetTransform().SetParent(nullptr);
  Frame();
  EXPECT_FALSE(childHandle) << "marked destroyed with its parent, so torn down with it";
  EXPECT_TRUE(Noted("child.disable"));
  EXPECT_TRUE(Noted("child.destroyed"));
  EXPECT_EQ(physics.ColliderCount(), 0);
  EXPECT_TRUE(world->AllObjects().empty());
}

struct RoutineCase {
  Hook hook;
  bool componentOnly;  // destroy the behaviour alone rather than its object
};

// Covers both hooks, each with the whole object destroyed and with the behaviour alone, since a
// routine started that late could miss the clean-up of its owner's routines.
TEST_F(TeardownTest, ARoutineStartedFromATeardownHookEndsWithItsBehaviour) {
  const RoutineCase cases[] = {{Hook::Disable, false}, {Hook::Destroyed, false}, {Hook::Disable, true},
                               {Hook::Destroyed, true}};
  for (const RoutineCase& c : cases) {
    SCOPED_TRACE(std::string(HookName(c.hook)) + (c.componentOnly ? ", behaviour destroyed" : ", object destroyed"));
    SceneObject* go = world->CreateObject("Starter");
    auto* probe = go->AddComponent<HookProbe>();
    probe->when = c.hook;
    probe->action = [](HookProbe& p) { p.StartRoutine(p.Forever()); };
    Frame();
    // Drops ticks left by the previous case, so the count belongs to this teardown.
    gRoutineTicks = 0;

    if (c.componentOnly) world->Destroy(probe);
    else world->Destroy(go);
    Frame();
    EXPECT_EQ(world->RoutineCount(), 0);
    // The routine may have run a little when the hook started it, so that count is taken as the
    // baseline and only growth in the next two frames is a failure.
    const int ticksAtTeardown = gRoutineTicks;
    Frame();
    Frame();
    EXPECT_EQ(gRoutineTicks, ticksAtTeardown) << "nothing resumes a routine of a freed behaviour";
    // Here the object outlived its behaviour and is removed so that the next case does not inherit
    // it.
    if (c.componentOnly) world->Destroy(go);
    Frame();
  }
}

struct RearrangeCase {
  const char* what;
  Hook hook;
  bool adopt;  // true: the hook moves an outside object in; false: it moves the child out
};

// The hook changes parent links while the tree is being torn down, which would upset a teardown
// that walks a fixed list of children. Both directions are tried from both hooks.
TEST_F(TeardownTest, AHookThatRearrangesTheDyingTreeLeavesNoLinkToFreedObjects) {
  const RearrangeCase cases[] = {{"moves the child to a survivor", Hook::Destroyed, false},
                                 {"moves the child to a survivor", Hook::Disable, false},
                                 {"adopts an outside object", Hook::Destroyed, true},
                                 {"adopts an outside object", Hook::Disable, true}};
  for (const RearrangeCase& c : cases) {
    SCOPED_TRACE(std::string("a ") + HookName(c.hook) + " " + c.what);
    Journal().clear();
    SceneObject* survivor = Solid("survivor");
    SceneObject* parent = Solid("parent");
    SceneObject* child = Solid("child", parent);
    SceneObject* outsider = Solid("outsider");
    // Handles are needed because the raw pointers cannot tell whether their objects are still
    // alive after the frame.
    Ref<SceneObject> survivorHandle(survivor), childHandle(child), outsiderHandle(outsider);
    auto* probe = parent->AddComponent<HookProbe>();
    probe->when = c.hook;
    // Captures the locals by reference, which holds because the hook runs in the Frame call below,
    // inside the same pass of the loop.
    probe->action = [&](HookProbe&) {
      if (c.adopt) outsider->GetTransform().SetParent(&parent->GetTransform());
      else child->GetTransform().SetParent(&survivor->GetTransform());
    };
    Frame();
    ASSERT_EQ(physics.ColliderCount(), 4);

    world->Destroy(parent);
    Frame();
    ASSERT_TRUE(survivorHandle);
    EXPECT_FALSE(childHandle) << "a child of the destroyed tree goes wherever it was moved";
    // When the child was moved here and then freed, the survivor must have dropped its link to it.
    EXPECT_EQ(survivor->GetTransform().ChildCount(), 0);
    if (c.adopt) {
      EXPECT_FALSE(outsiderHandle) << "what joins a dying tree goes with it";
      EXPECT_TRUE(Noted("outsider.destroyed"));
    } else {
      ASSERT_TRUE(outsiderHandle);
      EXPECT_EQ(outsider->GetTransform().Parent(), nullptr);
    }
    // Of four colliders, adopting leaves only the survivor's. Otherwise the parent's and child's
    // go, and the survivor's and outsider's remain.
    EXPECT_EQ(physics.ColliderCount(), c.adopt ? 1 : 2);

    // What is left can be destroyed later as usual.
    world->Destroy(survivor);
    // In the adopting cases `outsider` already points at a freed object, so the handle decides
    // whether the pointer may be used.
    if (outsiderHandle) world->Destroy(outsider);
    Frame();
    EXPECT_TRUE(world->AllObjects().empty());
    EXPECT_EQ(physics.ColliderCount(), 0);
  }
}

TEST_F(TeardownTest, DebrisMadeByDestroyHooksAtShutdownIsTornDownToo) {
  struct Case {
    const char* what;
    bool forever;  // each piece of debris leaves more when it goes
  };
  // The log capture is not cleared between cases, so the case that must not log the error has to
  // run first.
  const Case cases[] = {{"debris once", false}, {"debris from debris, without end", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Journal().clear();
    world = std::make_unique<World>();
    physics.Attach(*world);
    // The function refers to itself and to `c` by reference, and copies of it sit in the probes.
    // It therefore has to stay alive until world.reset() below has run the last hook.
    std::function<void(HookProbe&)> leaveDebris = [&](HookProbe& p) {
      SceneObject* debris = p.GetWorld()->CreateObject("Debris");
      debris->GetTransform().SetPosition(p.GetTransform().Position());
      debris->AddComponent<BoxCollider>();
      debris->AddComponent<Recorder>("debris");
      // Each piece then creates its successor as it is destroyed, so shutdown ends only because
      // the world gives up, which it reports as an error.
      if (c.forever) debris->AddComponent<HookProbe>()->action = leaveDebris;
    };
    Solid("pot")->AddComponent<HookProbe>()->action = leaveDebris;
    Frame();

    // Destroying the world runs the destroy hooks, so debris is created while the world is already
    // going down. The physics lives on and can be asked what it still holds.
    world.reset();
    EXPECT_EQ(physics.ColliderCount(), 0) << "every collider that went was reported";
    EXPECT_TRUE(Noted("debris.destroyed")) << "debris goes with its hooks";
    EXPECT_EQ(Log::Contains("kept making objects", LogLevel::Error), c.forever);
  }
  world = std::make_unique<World>();
}

struct SceneCase {
  const char* scene;
  bool now;  // LoadSceneNow rather than LoadScene at the end of the frame
  const char* error;
};

// The scenes fail at two points: "Elsewhere" is not in the build list, while "Broken" is listed
// and fails inside the scene source after creating an object. Both are tried through the immediate
// and the deferred load.
TEST_F(TeardownTest, AFailedSceneLoadLeavesTheCurrentSceneStanding) {
  world->SetBuildScenes({"Good", "Broken"});
  world->SetSceneSource([](World& w, const std::string& name) {
    if (name == "Broken") {
      w.CreateObject("Half");  // built in part, then found wanting
      return false;
    }
    // For "Good" the object is called "InGood" and its recorder "Good", hence the two spellings in
    // the checks below.
    w.CreateObject("In" + name)->AddComponent<Recorder>(name);
    return true;
  });
  ASSERT_TRUE(world->LoadSceneNow("Good"));
  const SceneCase cases[] = {{"Elsewhere", false, "is not in the build"},
                             {"Elsewhere", true, "is not in the build"},
                             {"Broken", false, "could not be loaded"},
                             {"Broken", true, "could not be loaded"}};
  for (const SceneCase& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + (c.now ? " at once" : " at the end of the frame"));
    Journal().clear();
    Log::ClearCapture();
    if (c.now) {
      EXPECT_FALSE(world->LoadSceneNow(c.scene));
    } else {
      world->LoadScene(c.scene);
      // LoadScene only queues the request, so the failure shows once the frame has ended.
      Frame();
    }
    EXPECT_TRUE(Log::Contains(std::string("Scene \"") + c.scene + "\" " + c.error, LogLevel::Error));
    EXPECT_NE(world->FindByName("InGood"), nullptr);
    EXPECT_EQ(world->FindByName("Half"), nullptr);
    // The one object is "InGood"; "Half" had been created before its scene was refused and must be
    // gone again.
    EXPECT_EQ(world->AllObjects().size(), 1u) << "nothing of the failed scene is left";
    EXPECT_FALSE(Noted("Good.disable")) << "the standing scene never noticed";
    EXPECT_EQ(world->ActiveSceneName(), "Good");
  }
}

}  // namespace
}  // namespace grel
