/*
 * Builds scenes and templates from YAML text and checks the resulting objects, or the logged place
 * and reason when the text is refused. Scene text goes straight into the fixture's world, while
 * templates stay outside it and enter only as copies. Template and scene files are written to a
 * temporary resource folder, which the fixture makes the root for the length of one test. The
 * refusal tests are tables run in a loop over one world, so each case must leave that world empty
 * for the next. The resource root, the template store and the log are shared by the whole process,
 * so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/ResourceText.h"
#include "platform/data/SceneFile.h"
#include "platform/data/TemplateStore.h"
#include "support/AllKinds.h"
#include "support/Recorder.h"

namespace grel {
namespace {

using test::AllKinds;
using test::RegisterAllKinds;
using test::Style;


class SceneFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::RegisterRecorder();
    RegisterAllKinds();
    Log::SetEcho(false);
    Log::ClearCapture();
    // The test's name is part of the folder's name, so tests that run side by side do not write
    // into each other's files.
    root_ = std::filesystem::temp_directory_path() /
            ("grel-scene-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(root_ / "Templates");
    // The unnamed stream is closed at the end of the statement, so the text is on disk before
    // anything loads it. The other files in these tests are written the same way.
    std::ofstream(root_ / "Templates" / "Crate.yaml") << "object:\n  name: Crate\n  tag: Box\n";
    previousRoot_ = ResourceText::Root();
    ResourceText::SetRoot(root_);
    // The store keeps what it has loaded across tests; without this, a template read under another
    // root could be handed out here.
    TemplateStore::Clear();
  }
  void TearDown() override {
    TemplateStore::Clear();
    ResourceText::SetRoot(previousRoot_);
    std::filesystem::remove_all(root_);
    Log::SetEcho(true);
  }
  std::filesystem::path root_, previousRoot_;
  World world;
};

// One value for each kind of field. References are given both by path (Holder/Left) and by id
// (right), and they name objects that come further down, so they can be resolved only once the
// children are known. The tint is red, green, blue, alpha in hex: 80 is 128 and 40 is 64, the
// numbers checked below.
const char* kAllKindsScene = R"(objects:
  - name: Holder
    components:
      - type: AllKinds
        flag: true
        count: 42
        speed: 2.5
        text: "hello world"
        style: Wild
        size: [3, 4]
        offset: [1, -2, 0.5]
        tint: "#FF800040"
        numbers: [3, 1, 2]
        weights: [0.25, 0.5, 0.25]
        targets: [{object: Holder/Left}, {object: right}]
        anchor: {object: Holder/Left}
        recorder: {object: right}
        prefab: {template: Templates/Crate}
        asset: Strong
        plain:
          - target: {object: right}
            method: Tick
        withInt:
          - target: {object: right}
            method: Tick
            arg: 7
        withVector: []
    children:
      - name: Left
      - name: Right
        id: right
        components:
          - type: TestRecorder
            label: right
)";

// References are compared with the children of the holder passed in, not with objects looked up by
// name. That lets the same checks serve the scene and the template read back from it, and catches
// a reference that still points into the first one. A failed ASSERT here leaves only this
// function; the calling test goes on.
void ExpectAllKinds(const AllKinds& k, const SceneObject& holder) {
  SceneObject& left = holder.GetTransform().GetChild(0)->GetSceneObject();
  SceneObject& right = holder.GetTransform().GetChild(1)->GetSceneObject();
  EXPECT_TRUE(k.flag);
  EXPECT_EQ(k.count, 42);
  EXPECT_FLOAT_EQ(k.speed, 2.5f);
  EXPECT_EQ(k.text, "hello world");
  EXPECT_EQ(k.style, Style::Wild);
  EXPECT_EQ(k.size, Vec2(3, 4));
  EXPECT_EQ(k.offset, Vec3(1, -2, 0.5f));
  EXPECT_NEAR(k.tint.g, 128 / 255.0f, 1e-6);
  EXPECT_NEAR(k.tint.a, 64 / 255.0f, 1e-6);
  EXPECT_EQ(k.numbers, (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(k.weights[1], 0.5f);
  // Fatal on purpose: the next two lines index the list.
  ASSERT_EQ(k.targets.size(), 2u);
  EXPECT_EQ(k.targets[0].Get(), &left);
  EXPECT_EQ(k.targets[1].Get(), &right);
  EXPECT_EQ(k.anchor.Get(), &left.GetTransform());
  EXPECT_EQ(k.recorder.Get(), right.GetComponent<test::Recorder>());
  // Comparing pointers works because the store hands out the same template for the same path.
  EXPECT_EQ(k.prefab.Get(), TemplateStore::Load("Templates/Crate"));
  ASSERT_TRUE(k.asset);
  // The strength is not in the scene text, which gives only the name Strong; it shows that the
  // name led to the right asset.
  EXPECT_FLOAT_EQ(k.asset->strength, 0.9f);
  ASSERT_EQ(k.withInt.Listeners().size(), 1u);
  EXPECT_TRUE(k.withInt.Listeners()[0].hasConstant);
  EXPECT_EQ(k.plain.Listeners()[0].target.Get(), &right);
}

TEST_F(SceneFileTest, EveryFieldKindLoadsAndSurvivesAWriteAndReadBack) {
  ASSERT_TRUE(SceneFile::BuildScene(world, kAllKindsScene, "all.yaml"));
  SceneObject* holder = world.FindByName("Holder");
  ASSERT_NE(holder, nullptr);
  ExpectAllKinds(*holder->GetComponent<AllKinds>(), *holder);

  // Written from the live object and read back as a template, so a field that the writer drops or
  // the reader misreads fails the second round of checks.
  std::string written = SceneFile::WriteTemplate(*holder);
  SceneObject* again = SceneFile::BuildTemplate(written, "written.yaml");
  ASSERT_NE(again, nullptr) << written;
  ExpectAllKinds(*again->GetComponent<AllKinds>(), *again);

  // The bound listeners call into the copy's own recorder.
  SceneObject* copy = world.Copy(*again);
  // Child 1 is Right, which carries the recorder. Had the copied listeners kept their targets in
  // the template, this recorder's ticks would stay at 0; one call from each of the two events
  // makes 2.
  auto* recorder = copy->GetTransform().GetChild(1)->GetSceneObject().GetComponent<test::Recorder>();
  copy->GetComponent<AllKinds>()->plain.Invoke();
  copy->GetComponent<AllKinds>()->withInt.Invoke(1);
  EXPECT_EQ(recorder->ticks, 2);
}

// B is bound twice and around A, so the expected b, a, b rules out sorting by name, scene order
// and the dropping of duplicates.
TEST_F(SceneFileTest, EventListsCallListenersInBindingOrderAndSkipMissingTargets) {
  ASSERT_TRUE(SceneFile::BuildScene(world, R"(objects:
  - name: Source
    components:
      - type: AllKinds
        plain:
          - {target: {object: B}, method: Tick}
          - {target: {object: A}, method: Tick}
          - {target: {object: B}, method: Tick}
  - name: A
    components: [{type: TestRecorder, label: a}]
  - name: B
    components: [{type: TestRecorder, label: b}]
)", "events.yaml"));
  test::Journal().clear();
  SceneObject* source = world.FindByName("Source");
  ASSERT_NE(source, nullptr);
  auto* k = source->GetComponent<AllKinds>();
  k->plain.Invoke();
  EXPECT_EQ(test::Journal(), (std::vector<std::string>{"b.tick", "a.tick", "b.tick"}));
  world.Destroy(world.FindByName("A"));
  // The frame completes the destruction of A. Its listener is still in the list and must be passed
  // over without stopping the second call to B.
  world.Frame(0.01);
  test::Journal().clear();
  k->plain.Invoke();
  EXPECT_EQ(test::Journal(), (std::vector<std::string>{"b.tick", "b.tick"}));
  EventList<int> empty;
  empty.Invoke(3);  // no listeners: nothing happens
}

// The line is counted from 1 and is the one the message must name; the reason is a piece of the
// message, not the whole of it.
struct BadFile {
  const char* text;
  int line;
  const char* reason;
};

TEST_F(SceneFileTest, MalformedFilesAreRefusedWithTheirLineAndNothingIsUsed) {
  const BadFile cases[] = {
      {"objects:\n  - name: A\n    position: [1, 2\n", 4, ""},
      {"objects:\n  - name: A\n    components:\n      - type: NoSuchThing\n", 4, "unknown component type"},
      {"objects:\n  - name: A\n    components:\n      - type: AllKinds\n        cuont: 3\n", 5, "has no field \"cuont\""},
      {"objects:\n  - name: A\n    components:\n      - type: AllKinds\n        count: many\n", 5, "expected an integer"},
      {"objects:\n  - name: A\n    components:\n      - type: AllKinds\n        style: Odd\n", 5, "unknown value \"Odd\""},
      {"objects:\n  - name: A\n    positon: [0, 0, 0]\n", 3, "unknown object key \"positon\""},
      {"objects:\n  - name: A\n    components:\n      - type: AllKinds\n        anchor: {object: Nowhere}\n", 5,
       "no object \"Nowhere\""},
      {"objects:\n  - name: A\n    components:\n      - type: AllKinds\n        plain:\n          - target: {object: A}\n"
       "            method: Fly\n",
       6, "does not fit"},
      {"objects:\n  - name: A\n    components:\n      - type: AllKinds\n        asset: Weak\n", 5, "no tint asset"},
      {"objects:\n  - name: A\n    template: Templates/Missing\n", 3, "no usable template"},
      {"objects:\n  - name: A\n    layer: 32\n", 3, "unknown layer \"32\""},
  };
  for (const auto& c : cases) {
    // Without this a message from an earlier case could satisfy the checks of this one.
    Log::ClearCapture();
    EXPECT_FALSE(SceneFile::BuildScene(world, c.text, "bad.yaml")) << c.text;
    std::string place = "bad.yaml:" + std::to_string(c.line) + ":";
    EXPECT_TRUE(Log::Contains(place, LogLevel::Error)) << c.text << "\nwanted " << place << " in: "
                                                        << (Log::Captured().empty() ? "" : Log::Captured().back().text);
    EXPECT_TRUE(Log::Contains(c.reason, LogLevel::Error)) << c.text;
    EXPECT_EQ(world.FindByName("A"), nullptr) << "a refused file leaves nothing active";
    // The name is already gone from lookup; the frame lets the removal of objects built before the
    // error finish, so the world is empty for the next case.
    world.Frame(0.01);
    EXPECT_TRUE(world.AllObjects().empty()) << c.text;
  }
  EXPECT_EQ(SceneFile::BuildTemplate("object: [", "t.yaml"), nullptr);
}

TEST_F(SceneFileTest, SmallPrintOfTheFormat) {
  // Two cells share the path Board/Cell, and only the first has a layer of its own, which tells
  // them apart.
  ASSERT_TRUE(SceneFile::BuildScene(world, R"(objects:
  - name: Board
    children:
      - name: Cell
        layer: 31
      - name: Cell
  - name: User
    components:
      - type: AllKinds
        enabled: false
        anchor: {object: Board/Cell}
        tint: [0.5, 0.25, 1]
)", "small.yaml"));
  SceneObject* board = world.FindByName("Board");
  ASSERT_NE(board, nullptr);
  ASSERT_EQ(board->GetTransform().ChildCount(), 2);
  SceneObject* userObject = world.FindByName("User");
  ASSERT_NE(userObject, nullptr);
  auto* user = userObject->GetComponent<AllKinds>();
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(user->anchor.Get(), board->GetTransform().GetChild(0)) << "of two objects on one path, the first";
  // 31 is the highest layer: the table of malformed files has 32 refused.
  EXPECT_EQ(board->GetTransform().GetChild(0)->GetSceneObject().Layer(), 31);
  EXPECT_FALSE(user->IsEnabled()) << "the enabled key of a component";
  EXPECT_EQ(user->tint, (Color{0.5f, 0.25f, 1, 1})) << "three numbers: opaque";
}

TEST_F(SceneFileTest, TemplatesLoadOnceAndCopiesNeverChangeThem) {
  std::filesystem::create_directories(root_ / "Templates" / "Set");
  std::ofstream(root_ / "Templates" / "Set" / "B.yaml") << "object:\n  name: B\n";
  std::ofstream(root_ / "Templates" / "Set" / "A.yaml") << "object:\n  name: A\n  children: [{name: Inner}]\n";
  std::ofstream(root_ / "Templates" / "Set" / "Broken.yaml") << "object: {name: [\n";
  // B is written before A, yet A is expected first: the result is in name order, not in order of
  // creation. A broken file costs only its own entry.
  auto all = TemplateStore::LoadAll("Templates/Set");
  ASSERT_EQ(all.size(), 2u) << "the broken file is skipped";
  EXPECT_EQ(all[0]->Name(), "A");
  EXPECT_EQ(TemplateStore::Load("Templates/Set/A"), all[0]);
  EXPECT_TRUE(Log::Contains("Broken.yaml:2:", LogLevel::Error)) << Log::Captured().back().text;

  SceneObject* copy = world.Copy(*all[0]);
  copy->SetName("Changed");
  // The child is renamed too, since a copy that shared its children with the template would pass a
  // check of the root alone. It also means that an "Inner" found in the world could only be the
  // template's.
  copy->GetTransform().GetChild(0)->GetSceneObject().SetName("ChangedInner");
  EXPECT_EQ(all[0]->Name(), "A");
  EXPECT_EQ(all[0]->GetTransform().GetChild(0)->GetSceneObject().Name(), "Inner");
  EXPECT_TRUE(all[0]->IsTemplate());
  EXPECT_EQ(world.FindByName("Inner"), nullptr) << "templates are never found in the world";
  EXPECT_EQ(ResourceText::Locate("../outside"), std::nullopt) << "paths may not leave the resource folder";
}

TEST_F(SceneFileTest, ASceneOverridesTheFieldsOfATemplateCopy) {
  std::ofstream(root_ / "Templates" / "Counter.yaml")
      << "object:\n  name: Counter\n  components:\n    - type: AllKinds\n      count: 1\n      speed: 3\n";
  ASSERT_TRUE(SceneFile::BuildScene(world, R"(objects:
  - template: Templates/Counter
    name: Placed
    position: [4, 0, 0]
    components:
      - type: AllKinds
        count: 9
)", "scene.yaml"));
  SceneObject* placed = world.FindByName("Placed");
  ASSERT_NE(placed, nullptr);
  // The scene's AllKinds entry is merged into the component that came with the template instead of
  // adding a second one. So count becomes 9, while speed, which the scene does not mention, keeps
  // the template's 3.
  ASSERT_EQ(placed->GetComponents<AllKinds>().size(), 1u);
  EXPECT_EQ(placed->GetComponent<AllKinds>()->count, 9);
  EXPECT_FLOAT_EQ(placed->GetComponent<AllKinds>()->speed, 3);
  EXPECT_EQ(placed->GetTransform().Position(), Vec3(4, 0, 0));
}

// The files that once crashed the reader or ran it out of memory, each the smallest that did.
struct CrashFile {
  const char* name;
  bool isTemplate;
  // Owns its text, unlike BadFile, because several cases are put together at run time.
  std::string text;
  int line;  // 0: the file as a whole
  const char* reason;
};

std::string AliasChain(int links) {
  std::string text = "a0: &a0 [x]\n";
  for (int i = 1; i < links; ++i)
    text += "a" + std::to_string(i) + ": &a" + std::to_string(i) + " [*a" + std::to_string(i - 1) + "]\n";
  return text + "objects: []\n";
}

// Nine levels of ten aliases each: 510 bytes that stand for a billion values.
std::string AliasBomb() {
  std::string text = "a0: &a0 [x, x, x, x, x, x, x, x, x, x]\n";
  for (int i = 1; i < 9; ++i) {
    text += "a" + std::to_string(i) + ": &a" + std::to_string(i) + " [";
    for (int k = 0; k < 10; ++k) text += (k ? ", *a" : "*a") + std::to_string(i - 1);
    text += "]\n";
  }
  return text + "objects: [*a8]\n";
}

std::string ManyObjects(int count) {
  std::string text = "objects:\n";
  for (int i = 0; i < count; ++i) text += "  - {}\n";
  return text;
}

const std::string kHolder = "objects:\n  - name: A\n    components:\n      - type: AllKinds\n";

TEST_F(SceneFileTest, FilesThatOnceCrashedTheReaderAreRefusedWithTheirPlace) {
  // When a key or a component is given twice, the place is that of the second one, and the message
  // names both lines. The repeated lists differ in length, so the second cannot simply be laid
  // over the first.
  const CrashFile cases[] = {
      {"MapAsObjectKey", false, "objects:\n  - name: A\n    ? {x: 1}\n    : 2\n", 3, "not a map"},
      {"ListAsObjectKey", false, "objects:\n  - name: A\n    [1, 2]: 3\n", 3, "not a list"},
      {"MapAsFieldKey", false, kHolder + "        {count: 1}: 2\n", 5, "not a map"},
      {"ListAsFieldKeyInATemplate", true, "object:\n  components:\n    - type: AllKinds\n      [1]: 2\n", 4,
       "not a list"},
      {"AliasCycle", false, "objects: &o\n  - *o\n", 2, "inside the node it names"},
      {"AliasCycleInATemplate", true, "object: &a\n  children: [*a]\n", 2, "inside the node it names"},
      {"AliasChain", false, AliasChain(10000), 63, "nested more than 64 deep"},
      {"AliasBomb", false, AliasBomb(), 6, "more than 250000 values"},
      {"DeepNesting", false, "objects: " + std::string(5000, '[') + std::string(5000, ']') + "\n", 1,
       "nested more than 64 deep"},
      {"KeyTwiceHoldingReferences", false,
       "objects:\n  - name: A\n    components:\n      - type: AllKinds\n        targets: [{object: A}]\n"
       "        targets: [{object: A}, {object: A}]\n",
       6, "\"targets\" is given twice in one map (lines 5 and 6)"},
      {"KeyTwiceHoldingListeners", false,
       kHolder + "        plain: [{target: {object: A}, method: Tick}]\n        plain: []\n", 6,
       "\"plain\" is given twice"},
      {"ComponentTwiceHoldingReferences", false,
       kHolder + "        anchor: {object: A}\n        targets: [{object: A}]\n      - type: AllKinds\n"
                 "        targets: [{object: A}, {object: A}]\n",
       7, "\"AllKinds\" is given twice on this object (lines 4 and 7)"},
      {"ComponentTwiceHoldingListenersInATemplate", true,
       "object:\n  components:\n    - type: AllKinds\n      plain: [{target: {object: \"\"}, method: Tick}]\n"
       "    - type: AllKinds\n      plain: []\n",
       5, "given twice on this object"},
      {"NotANumberInAPosition", false, "objects:\n  - name: A\n    position: [0, .nan, 0]\n", 3,
       "expected a finite number"},
      {"InfinityInAField", false, kHolder + "        speed: .inf\n", 5, "expected a finite number"},
      {"InfinityInAColour", false, kHolder + "        tint: [1, -.inf, 0]\n", 5, "expected a finite number"},
      {"NotANumberAsAListenerArgument", false,
       kHolder + "        withInt: [{target: {object: A}, method: Tick, arg: nan}]\n", 5,
       "expected a finite number"},
      {"TwoDocuments", false, "objects: []\n---\nobjects: []\n", 2, "one document only"},
      {"TooManyObjects", false, ManyObjects(20001), 20002, "more than 20000 objects"},
  };
  for (const CrashFile& c : cases) {
    SCOPED_TRACE(c.name);
    Log::ClearCapture();
    bool loaded = c.isTemplate ? SceneFile::BuildTemplate(c.text, "bad.yaml") != nullptr
                               : SceneFile::BuildScene(world, c.text, "bad.yaml");
    EXPECT_FALSE(loaded);
    // Fatal, because the next line takes the last message and there must be one.
    ASSERT_FALSE(Log::Captured().empty());
    const std::string& said = Log::Captured().back().text;
    const std::string place = c.line > 0 ? "bad.yaml:" + std::to_string(c.line) + ":" : "bad.yaml: ";
    // Stricter than the table of malformed files: the last message itself must begin with the
    // place. Searching backwards from position 0 can match only at the very start.
    EXPECT_EQ(said.rfind(place, 0), 0u) << said;
    EXPECT_NE(said.find(c.reason), std::string::npos) << said;
    world.Frame(0.01);
    EXPECT_TRUE(world.AllObjects().empty());
  }
}

TEST_F(SceneFileTest, AFileTooLargeForAHandMadeSceneIsRefusedBeforeItIsRead) {
  // 50 MB of a million objects once took minutes and gigabytes before anything was said.
  std::string text = "objects:\n";
  // More than the final size, so the string does not move while it grows.
  text.reserve(52u << 20);
  while (text.size() < (50u << 20)) text += "  - {name: Crate, position: [1, 2, 3], layer: 0, active: true}\n";
  EXPECT_FALSE(SceneFile::BuildScene(world, text, "huge.yaml"));
  // 50 MB is 52428800 bytes, and a line has 63, so the text ends at most 62 bytes above that.
  // Whatever the exact size, it begins with 524288.
  EXPECT_TRUE(Log::Contains("huge.yaml: the file is 524288", LogLevel::Error)) << Log::Captured().back().text;
  // Asked without running a frame first, unlike the other refusals: no object may have been made
  // at all.
  EXPECT_TRUE(world.AllObjects().empty());
}

TEST_F(SceneFileTest, ASceneRefusedAtRunTimeLeavesThePreviousSceneRunning) {
  std::filesystem::create_directories(root_ / "Scenes");
  std::ofstream(root_ / "Scenes" / "Good.yaml") << "objects:\n  - name: Keeper\n    components: [{type: TestRecorder}]\n";
  const std::pair<const char*, std::string> bad[] = {
      {"AliasBomb", AliasBomb()},
      {"ComponentTwice", kHolder + "        targets: [{object: A}]\n      - type: AllKinds\n"},
      {"MapAsKey", "objects:\n  - name: A\n    ? {x: 1}\n    : 2\n"},
  };
  world.SetSceneSource([](World& w, const std::string& name) { return SceneFile::LoadScene(w, name); });
  // The bad scenes are listed as well, though their files are written only in the loop, so that
  // each refusal comes from reading the file.
  world.SetBuildScenes({"Good", "AliasBomb", "ComponentTwice", "MapAsKey"});
  ASSERT_TRUE(world.LoadSceneNow("Good"));
  world.Frame(0.02);
  SceneObject* keeper = world.FindByName("Keeper");
  ASSERT_NE(keeper, nullptr);
  for (const auto& [name, text] : bad) {
    SCOPED_TRACE(name);
    std::ofstream(root_ / "Scenes" / (std::string(name) + ".yaml")) << text;
    Log::ClearCapture();
    world.LoadScene(name);
    // Two frames give a requested scene change time to happen, so that finding Keeper afterwards
    // means the change was refused and not merely still waiting.
    world.Frame(0.02);
    world.Frame(0.02);
    // The same pointer, not just the same name: the old scene must have gone on running, not been
    // loaded again.
    EXPECT_EQ(world.FindByName("Keeper"), keeper);
    EXPECT_EQ(world.ActiveSceneName(), "Good");
    EXPECT_TRUE(Log::Contains(name + std::string(".yaml:"), LogLevel::Error));
    EXPECT_EQ(world.FindByName("A"), nullptr);
  }
}

}  // namespace
}  // namespace grel
