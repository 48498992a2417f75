#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/ResourceText.h"
#include "platform/data/SceneFile.h"
#include "platform/data/TemplateStore.h"
#include "support/Recorder.h"

namespace grel {
namespace {

enum class Style { Plain, Fancy, Wild };

struct Tint {
  static constexpr const char* kAssetKind = "tint";
  float strength = 0;
};

// One field of every kind the files support.
class AllKinds : public Behaviour {
 public:
  bool flag = false;
  int count = 0;
  float speed = 0;
  std::string text;
  Style style = Style::Plain;
  Vec2 size{0, 0};
  Vec3 offset{0, 0, 0};
  Color tint{1, 1, 1, 1};
  std::vector<int> numbers;
  std::array<float, 3> weights{0, 0, 0};
  std::vector<Ref<SceneObject>> targets;
  Ref<Transform> anchor;
  Ref<test::Recorder> recorder;
  Ref<SceneObject> prefab;
  std::shared_ptr<Tint> asset;
  EventList<> plain;
  EventList<int> withInt;
  EventList<Vec3> withVector;
};

void RegisterAllKinds() {
  RegisterEnum<Style>({{Style::Plain, "Plain"}, {Style::Fancy, "Fancy"}, {Style::Wild, "Wild"}});
  TypeRegistry::Register<AllKinds>("AllKinds")
      .Field("flag", &AllKinds::flag)
      .Field("count", &AllKinds::count)
      .Field("speed", &AllKinds::speed)
      .Field("text", &AllKinds::text)
      .Field("style", &AllKinds::style)
      .Field("size", &AllKinds::size)
      .Field("offset", &AllKinds::offset)
      .Field("tint", &AllKinds::tint)
      .Field("numbers", &AllKinds::numbers)
      .Field("weights", &AllKinds::weights)
      .Field("targets", &AllKinds::targets)
      .Field("anchor", &AllKinds::anchor)
      .Field("recorder", &AllKinds::recorder)
      .Field("prefab", &AllKinds::prefab)
      .Field("asset", &AllKinds::asset)
      .Field("plain", &AllKinds::plain)
      .Field("withInt", &AllKinds::withInt)
      .Field("withVector", &AllKinds::withVector);
  AssetLibrary<Tint>::Add("Strong", std::make_shared<Tint>(Tint{0.9f}));
}

class SceneFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::RegisterRecorder();
    RegisterAllKinds();
    Log::SetEcho(false);
    Log::ClearCapture();
    root_ = std::filesystem::temp_directory_path() /
            ("grel-scene-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(root_ / "Templates");
    std::ofstream(root_ / "Templates" / "Crate.yaml") << "object:\n  name: Crate\n  tag: Box\n";
    previousRoot_ = ResourceText::Root();
    ResourceText::SetRoot(root_);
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
  ASSERT_EQ(k.targets.size(), 2u);
  EXPECT_EQ(k.targets[0].Get(), &left);
  EXPECT_EQ(k.targets[1].Get(), &right);
  EXPECT_EQ(k.anchor.Get(), &left.GetTransform());
  EXPECT_EQ(k.recorder.Get(), right.GetComponent<test::Recorder>());
  EXPECT_EQ(k.prefab.Get(), TemplateStore::Load("Templates/Crate"));
  ASSERT_TRUE(k.asset);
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

  std::string written = SceneFile::WriteTemplate(*holder);
  SceneObject* again = SceneFile::BuildTemplate(written, "written.yaml");
  ASSERT_NE(again, nullptr) << written;
  ExpectAllKinds(*again->GetComponent<AllKinds>(), *again);

  // The bound listeners call into the copy's own recorder.
  SceneObject* copy = world.Copy(*again);
  auto* recorder = copy->GetTransform().GetChild(1)->GetSceneObject().GetComponent<test::Recorder>();
  copy->GetComponent<AllKinds>()->plain.Invoke();
  copy->GetComponent<AllKinds>()->withInt.Invoke(1);
  EXPECT_EQ(recorder->ticks, 2);
}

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
  auto* k = world.FindByName("Source")->GetComponent<AllKinds>();
  k->plain.Invoke();
  EXPECT_EQ(test::Journal(), (std::vector<std::string>{"b.tick", "a.tick", "b.tick"}));
  world.Destroy(world.FindByName("A"));
  world.Frame(0.01);
  test::Journal().clear();
  k->plain.Invoke();
  EXPECT_EQ(test::Journal(), (std::vector<std::string>{"b.tick", "b.tick"}));
  EventList<int> empty;
  empty.Invoke(3);  // no listeners: nothing happens
}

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
      {"objects:\n  - name: A\n    ? [position]\n    : [0, 0, 0]\n", 3, "expected a key"},
      {"objects:\n  - name: A\n    components:\n      - type: AllKinds\n        ? {count: 3}\n        : 4\n", 5,
       "expected a key"},
  };
  for (const auto& c : cases) {
    Log::ClearCapture();
    EXPECT_FALSE(SceneFile::BuildScene(world, c.text, "bad.yaml")) << c.text;
    std::string place = "bad.yaml:" + std::to_string(c.line) + ":";
    EXPECT_TRUE(Log::Contains(place, LogLevel::Error)) << c.text << "\nwanted " << place << " in: "
                                                        << (Log::Captured().empty() ? "" : Log::Captured().back().text);
    EXPECT_TRUE(Log::Contains(c.reason, LogLevel::Error)) << c.text;
    EXPECT_EQ(world.FindByName("A"), nullptr) << "a refused file leaves nothing active";
    world.Frame(0.01);
    EXPECT_TRUE(world.AllObjects().empty()) << c.text;
  }
  EXPECT_EQ(SceneFile::BuildTemplate("object: [", "t.yaml"), nullptr);
}

TEST_F(SceneFileTest, TemplatesLoadOnceAndCopiesNeverChangeThem) {
  std::filesystem::create_directories(root_ / "Templates" / "Set");
  std::ofstream(root_ / "Templates" / "Set" / "B.yaml") << "object:\n  name: B\n";
  std::ofstream(root_ / "Templates" / "Set" / "A.yaml") << "object:\n  name: A\n  children: [{name: Inner}]\n";
  std::ofstream(root_ / "Templates" / "Set" / "Broken.yaml") << "object: {name: [\n";
  auto all = TemplateStore::LoadAll("Templates/Set");
  ASSERT_EQ(all.size(), 2u) << "the broken file is skipped";
  EXPECT_EQ(all[0]->Name(), "A");
  EXPECT_EQ(TemplateStore::Load("Templates/Set/A"), all[0]);
  EXPECT_TRUE(Log::Contains("Broken.yaml:2:", LogLevel::Error)) << Log::Captured().back().text;

  SceneObject* copy = world.Copy(*all[0]);
  copy->SetName("Changed");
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
  ASSERT_EQ(placed->GetComponents<AllKinds>().size(), 1u);
  EXPECT_EQ(placed->GetComponent<AllKinds>()->count, 9);
  EXPECT_FLOAT_EQ(placed->GetComponent<AllKinds>()->speed, 3);
  EXPECT_EQ(placed->GetTransform().Position(), Vec3(4, 0, 0));
}

TEST_F(SceneFileTest, TwoEntriesOfOneTypeAreTwoComponentsAndOnACopyTheSecondIsNew) {
  std::ofstream(root_ / "Templates" / "Counter.yaml")
      << "object:\n  name: Counter\n  components:\n    - type: AllKinds\n      count: 1\n";
  ASSERT_TRUE(SceneFile::BuildScene(world, R"(objects:
  - name: Plain
    components:
      - {type: AllKinds, count: 2, targets: [{object: Copy}]}
      - {type: AllKinds, count: 3, targets: [{object: Plain}, {object: Copy}]}
  - name: Copy
    template: Templates/Counter
    components:
      - {type: AllKinds, count: 4}
      - {type: AllKinds, count: 5, targets: [{object: Plain}]}
)", "scene.yaml"));
  SceneObject* plain = world.FindByName("Plain");
  SceneObject* copy = world.FindByName("Copy");
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(copy, nullptr);
  auto kinds = plain->GetComponents<AllKinds>();
  ASSERT_EQ(kinds.size(), 2u);
  EXPECT_EQ(kinds[0]->count, 2);
  ASSERT_EQ(kinds[0]->targets.size(), 1u);
  EXPECT_EQ(kinds[0]->targets[0].Get(), copy);
  EXPECT_EQ(kinds[1]->count, 3);
  ASSERT_EQ(kinds[1]->targets.size(), 2u);
  EXPECT_EQ(kinds[1]->targets[0].Get(), plain);
  auto copied = copy->GetComponents<AllKinds>();
  ASSERT_EQ(copied.size(), 2u);
  EXPECT_EQ(copied[0]->count, 4) << "the copy's own, overridden";
  EXPECT_EQ(copied[1]->count, 5);
  ASSERT_EQ(copied[1]->targets.size(), 1u);
  EXPECT_EQ(copied[1]->targets[0].Get(), plain);
}

}  // namespace
}  // namespace grel
