/*
 * Runs the Game1 mode in a world built by hand, with templates made in code instead of a scene
 * file, and checks how it lays patterns, places the character, scores, shifts the origin and ends
 * a run. The fixture wires the mode to its camera, pool, library and interface. A test then fills
 * the library, advances frames until the board is laid, and starts the run. After that it moves
 * the character or raises events and reads the mode's state back. Laying and releasing go on over
 * frames, so how many frames run, and whether one holds a physics step, is part of what is tested.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "modes/Game1.h"
#include "patterns/Pattern.h"
#include "patterns/PatternLoader.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/data/AssetLibrary.h"
#include "platform/data/TemplateStore.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "shell/SmoothFollowCamera2D.h"
#include "tileworld/Bullet.h"
#include "tileworld/GrelManager.h"
#include "tileworld/GrelObjectPool.h"
#include "tileworld/GrelPlayerController.h"
#include "tileworld/GroundCollider.h"
#include "tileworld/LevelTiles.h"
#include "tileworld/PatternSettings.h"

namespace grel {
namespace {

using Type = Pattern::Type;
// Layer numbers. The cell model sits on kGround and the hero's groundLayerMask is built from the
// same constant (1u << 8 is 256), so the two must change together or the hero looks for ground on
// the wrong layer.
constexpr int kGround = 8, kCharacter = 10;

// Notes the last frame it ran in: a tile that would still act in the frame its pattern goes.
class FrameNoter : public Behaviour {
 public:
  // Static, so the value can still be read after the pattern that carried the component has been
  // destroyed.
  static inline std::uint64_t lastFrame = 0;
  void OnFrame() override { lastFrame = Time::FrameCount(); }
};

// Frees the test's templates after the world that copied them is gone.
struct TemplateScope {
  // Clearing on entry as well keeps templates left by an earlier test in the same process out of
  // this one.
  TemplateScope() { TemplateStore::Clear(); }
  ~TemplateScope() { TemplateStore::Clear(); }
};

// An endless board as the scene "Game1" sets it up: the main camera with its follower looking
// down the board, a camera target, a pattern container, the pool, a pattern library filled by
// the test, the player's template and the interface the mode writes to.
class Game1Test : public ::testing::Test {
 protected:
  // Resets the process-wide state first and builds the scene after it. Settings, random seed,
  // screen size, time scale and the singletons' instances outlive a test, so a value left by the
  // previous one would otherwise leak into this one. The instances have to be reset before the new
  // pool, library and manager are added further down.
  void SetUp() override {
    Log::SetEcho(false);
    Log::ClearCapture();
    RegisterAllTypes();
    PatternSettings::ResetForTest();
    // Comes after ResetForTest, which would undo it. A tile is two units here, so distances in the
    // tests are halved to get tiles.
    SetTileSize(2);
    PatternSettings::gridX = 7;
    PatternSettings::playerYOffset = 1;
    Random::Seed(3);
    Screen::SetSize(1280, 720);
    Time::SetTimeScale(1);
    GrelObjectPool::instance.Reset();
    PatternLoader::instance.Reset();
    GrelManager::instance.Reset();
    physics.Attach(world);

    SceneObject* cam = world.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform().SetPosition({13.3f, 19, 0});
    cam->GetTransform().SetEuler({55, -90, 0});
    camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 50;
    follower = cam->AddComponent<SmoothFollowCamera2D>();
    follower->targetOffset = {13.3f, 0, 0};
    follower->smoothTime = 0.3f;
    follower->horizontalMinEnabled = follower->horizontalMaxEnabled = true;

    pool = world.CreateObject("GrelObjectPool")->AddComponent<GrelObjectPool>();
    library = world.CreateObject("PatternLoader")->AddComponent<PatternLoader>();
    library->patternsLoaded = true;  // the test fills the lists
    manager = world.CreateObject("GrelManager")->AddComponent<GrelManager>();

    canvasObject = world.CreateObject("Canvas");
    canvas = canvasObject->AddComponent<Canvas>();
    scoreText = world.CreateObject("Score", &canvasObject->GetTransform())->AddComponent<UiText>();
    goldText = world.CreateObject("Gold", &canvasObject->GetTransform())->AddComponent<UiText>();
    panel = world.CreateObject("GameOverPanel", &canvasObject->GetTransform());
    panel->SetActive(false);
    pausePanel = world.CreateObject("PausePanel", &canvasObject->GetTransform());
    pausePanel->SetActive(false);

    SceneObject* modeObject = world.CreateObject("Game");
    audio = modeObject->AddComponent<AudioSource>();
    game = modeObject->AddComponent<Game1>();
    // The mode gets a template rather than a live object. No character exists in the world until
    // the mode has laid a start pattern and made one from it.
    game->characterPrefab = Ref<Transform>(&MakeCharacter().GetTransform());
    game->cameraTarget = Ref<Transform>(&world.CreateObject("CameraTarget")->GetTransform());
    game->patternParentContainer = Ref<Transform>(&world.CreateObject("Patterns")->GetTransform());
    game->scoreText = Ref<UiText>(scoreText);
    game->goldText = Ref<UiText>(goldText);
    game->uiCanvas = Ref<Canvas>(canvas);
    game->gameOverPanel = Ref<SceneObject>(panel);
    game->pausePanel = Ref<SceneObject>(pausePanel);
    game->floatingTextPrefab = Ref<Transform>(&MakeFloatingText().GetTransform());
    game->myAudio = Ref<AudioSource>(audio);
    game->pickup1 = AssetLibrary<AudioClip>::Find("coin");
    game->pickup2 = AssetLibrary<AudioClip>::Find("coin");
    game->buttonClip = AssetLibrary<AudioClip>::Find("coin");
  }
  // The time scale is global, so a test that stops while paused would freeze the tests after it.
  void TearDown() override {
    Time::SetTimeScale(1);
    Log::SetEcho(true);
  }

  // Forgets the cached cell model because its collider was sized from the old tile size; the next
  // CellModel() call builds a new one. Call it before making patterns, since tiles already made
  // keep pointing at the old model.
  void SetTileSize(float size) {
    PatternSettings::tiledSize = size;
    cellModel = nullptr;
  }

  // ---- templates ----
  // A ground cell of one tile, the model every test tile takes from the pool.
  SceneObject& CellModel() {
    // Built on first use and shared by the test's tiles until the tile size changes, so the pool
    // sees a single kind of model to lend and take back.
    if (cellModel) return *cellModel;
    cellModel = TemplateStore::NewObject("CellModel");
    cellModel->SetLayer(kGround);
    auto* box = cellModel->AddComponent<BoxCollider>();
    // With a height of 1 the box reaches from -0.95 to 0.05, so its top lies just above the
    // board's zero height.
    box->center = {0, -0.45f, 0};
    box->size = {PatternSettings::tiledSize, 1, PatternSettings::tiledSize};
    cellModel->AddComponent<GroundCollider>();
    return *cellModel;
  }
  SceneObject& AddTile(SceneObject& pattern, const std::string& name, Vec3 at) {
    SceneObject* tile = TemplateStore::NewObject(name);
    tile->GetTransform().SetParent(&pattern.GetTransform(), false);
    tile->GetTransform().SetLocalPosition(at);
    // The tile itself has no collider. It names the model, and the ground appears once the laid
    // pattern has borrowed that model from the pool.
    tile->AddComponent<LevelTiles>()->levelTilePrefab = Ref<Transform>(&CellModel().GetTransform());
    return *tile;
  }
  // A pattern of `gridZ` rows: one cell per row down the middle (a start pattern's middle cell
  // is its "Start_Symbol"), or no cells at all.
  SceneObject* MakePattern(const std::string& name, Type type, int gridZ, int bottom, int top, bool cells = true) {
    SceneObject* t = TemplateStore::NewObject(name);
    Pattern* p = t->AddComponent<Pattern>();
    p->type = type;
    p->gridZ = gridZ;
    p->bottomEntrances = bottom;
    p->topEntrances = top;
    const float tile = PatternSettings::tiledSize;
    for (int row = 0; row < gridZ && cells; ++row) {
      // Integer division puts row gridZ / 2 at local zero. With a tile of 2, five rows lie at -4,
      // -2, 0, 2, 4, while four rows lie at -4, -2, 0, 2, one cell more towards -z. That
      // lopsidedness is why the mode has to place even patterns half a tile towards +z.
      const float z = float(row - gridZ / 2) * tile;
      AddTile(*t, type == Type::Start && row == gridZ / 2 ? "Start_Symbol" : "Cell", {0, 0, z});
    }
    // Even a start pattern without cells needs its mark, because the character is placed on it.
    if (type == Type::Start && !cells) AddTile(*t, "Start_Symbol", {0, 0, 0});
    return t;
  }
  void AddToLibrary(SceneObject* t) {
    const Pattern& p = *t->GetComponent<Pattern>();
    // The entrance lists run parallel to the template lists, index for index, so both must grow
    // together. Start and connector patterns have no such list and pass null.
    auto add = [&](PatternLoader::TemplateList& list, std::vector<int>* entrances) {
      list.emplace_back(t);
      if (entrances) entrances->push_back(p.bottomEntrances);
    };
    switch (p.type) {
      case Type::Start: add(library->startPatterns, nullptr); break;
      case Type::Connector: add(library->connectorPatterns, nullptr); break;
      case Type::Easy: add(library->easyPatterns, &library->easyPatterns_Entrances); break;
      case Type::Medium: add(library->mediumPatterns, &library->mediumPatterns_Entrances); break;
      case Type::Hard: add(library->hardPatterns, &library->hardPatterns_Entrances); break;
      // FAIL returns from this function, so a pattern of another kind is reported and left out of
      // the library.
      default: FAIL() << "not a kind the endless mode lays";
    }
  }
  // A start pattern and easy patterns, all of `gridZ` rows, fitting each other.
  void UsePlainPatterns(int startRows = 5, int rows = 5) {
    // The entrance value is 1 at both ends of each pattern, so whichever one is chosen fits the
    // one before it.
    AddToLibrary(MakePattern("Start", Type::Start, startRows, 1, 1));
    AddToLibrary(MakePattern("Easy", Type::Easy, rows, 1, 1));
    AddToLibrary(MakePattern("Connector", Type::Connector, rows, 1, 1));
  }
  SceneObject& MakeCharacter() {
    SceneObject* hero = TemplateStore::NewObject("Hero");
    hero->SetTag("Player");
    hero->SetLayer(kCharacter);
    auto* box = hero->AddComponent<BoxCollider>();
    // A trigger on a kinematic body: the controller moves the hero, and physics does not push it.
    box->isTrigger = true;
    box->size = {0.9f, 0.9f, 0.9f};
    hero->AddComponent<Body>()->isKinematic = true;
    auto* controller = hero->AddComponent<GrelPlayerController>();
    controller->groundLayerMask.value = 1u << kGround;
    // Deliberately not the style the endless mode uses, so the first-step test can see that the
    // mode replaces it with CONTINUOS_WALK.
    controller->movementStyle = GrelCharacterController::MovementStyle::DISCRETE_JUMP;
    return *hero;
  }
  SceneObject& MakeFloatingText() {
    SceneObject* text = TemplateStore::NewObject("FloatingText");
    text->AddComponent<UiRect>();
    SceneObject* label = TemplateStore::NewObject("Label");
    // The label must be the first child, as the gold test reads the text through GetChild(0).
    label->GetTransform().SetParent(&text->GetTransform(), false);
    label->AddComponent<UiRect>();
    label->AddComponent<UiText>();
    return *text;
  }

  // ---- running ----
  void Run(int frames, double dt = 1.0 / 60) {
    for (int i = 0; i < frames; ++i) world.Frame(dt);
  }
  // One frame holding exactly one physics step.
  void Step() { world.Frame(World::kPhysicsStep); }
  // One frame with no physics step in it.
  void FrameWithoutStep() { world.Frame(0.0005); }
  // The board laid up to the spawn guard, and the run started.
  void FillAndStart() {
    // More frames than the board needs. With ten-unit patterns laid one per frame, the 80 units of
    // the spawn guard are filled after about nine of them.
    Run(30);
    ASSERT_NE(game->ActiveCharacter(), nullptr);
    game->StartGame();
    FrameWithoutStep();  // the player settles on its cell once it is active
  }
  GrelPlayerController* Player() const {
    Transform* t = game->ActiveCharacter();
    // The character may be missing, before the first pattern is laid or after its death, so
    // callers check the result for null.
    return t ? t->GetSceneObject().GetComponent<GrelPlayerController>() : nullptr;
  }
  // Moves the character, the camera target and the camera along z together, as a run does.
  void MoveAlongZ(float dz) {
    // Moving the three together keeps the character at the same place in the view; moving it alone
    // could take it past an edge and end the run. A missing character is skipped, so the camera
    // can still be moved after a death.
    for (Transform* t : {game->ActiveCharacter(), game->cameraTarget.Get(), &camera->GetTransform()})
      if (t) t->Translate({0, 0, dz});
  }

  // Members are destroyed in reverse order, so the world goes first, then the physics attached to
  // it, then the templates. Declaring templates below world would clear them while copies are
  // still alive.
  TemplateScope templates;
  PhysicsSystem physics;
  World world;
  Camera* camera = nullptr;
  SmoothFollowCamera2D* follower = nullptr;
  GrelObjectPool* pool = nullptr;
  PatternLoader* library = nullptr;
  GrelManager* manager = nullptr;
  SceneObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
  UiText* scoreText = nullptr;
  UiText* goldText = nullptr;
  SceneObject* panel = nullptr;
  SceneObject* pausePanel = nullptr;
  AudioSource* audio = nullptr;
  Game1* game = nullptr;
  SceneObject* cellModel = nullptr;
};

// What placement `i` (from 1) must be when each kind has two patterns: "1" fits the far end of
// everything but a connector, "2" fits only a connector's.
std::string ExpectedPlacement(int i, int easy, int medium, bool afterConnector) {
  // The order of the checks matters: the first placement and each fifth one are decided before the
  // stage. Connectors still count towards the stages. With 7 easy and 9 medium, placements 2 to 7
  // are easy, 8 to 16 medium and 17 onwards hard, with connectors at 5, 10, 15 and so on; 16
  // follows a connector and must be "Medium2".
  if (i == 1) return "Start";
  if (i % 5 == 0) return "Connector";
  std::string kind = i <= easy ? "Easy" : i > easy + medium ? "Hard" : "Medium";
  return kind + (afterConnector ? "2" : "1");
}

// The two numbers are stage lengths in placements, counting the start pattern and the connectors
// that fall within them.
struct SequenceCase {
  const char* name;
  int easy, medium;
};

class Game1SequenceTest : public Game1Test, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(Game1SequenceTest, PlacementsGoStartEasyMediumHardWithAConnectorOnEveryFifthFittingTheEntrances) {
  const SequenceCase& c = GetParam();
  game->numberOfEasyPatterns = c.easy;
  game->numberOfMediumPatterns = c.medium;
  // Tiny tiles: the 80 units of the spawn guard hold over three hundred one-row patterns, so the
  // first routine lays the whole sequence before the run starts.
  SetTileSize(0.25f);
  AddToLibrary(MakePattern("Start", Type::Start, 1, 1, 1, false));
  // Its bottom entrances are 0 and match nothing, yet the expected sequence still has it on each
  // fifth placement, so a connector is laid without regard to its own near end. Its top entrances
  // of 2 are what the next pattern must fit.
  AddToLibrary(MakePattern("Connector", Type::Connector, 1, 0, 2, false));
  for (Type type : {Type::Easy, Type::Medium, Type::Hard}) {
    std::string kind = Pattern::TypeName(type);
    // Together with the variant below, this leaves exactly one fitting template for each step of a
    // stage. The random choice therefore cannot change the expected names.
    AddToLibrary(MakePattern(kind + "1", type, 1, 1, 1, false));
    AddToLibrary(MakePattern(kind + "2", type, 1, 2, 1, false));
  }
  // At one pattern per frame, 80 units of 0.25-unit patterns take a little over 320 frames, so 360
  // leave the routine time to stop by itself.
  Run(360);
  const auto& laid = game->OnScreenPatterns();
  // Long enough to reach well into the hard stage, or the comparison below would pass without
  // testing it.
  ASSERT_GT(int(laid.size()), c.easy + c.medium + 10);
  EXPECT_EQ(game->NumberOfPatternsAdded(), int(laid.size()));
  EXPECT_EQ(game->PatternIndex(), int(laid.size()));
  std::vector<std::string> expected, actual;
  for (std::size_t i = 0; i < laid.size(); ++i) {
    ASSERT_TRUE(laid[i]);
    actual.push_back(laid[i]->GetSceneObject().Name());
    // The name just before this one in actual tells whether a connector precedes; the first
    // placement has no predecessor.
    expected.push_back(ExpectedPlacement(int(i) + 1, c.easy, c.medium, i > 0 && actual[i - 1] == "Connector"));
  }
  EXPECT_EQ(actual, expected);
  EXPECT_GE(game->DistanceAhead(), 80.0f) << "the routine stops at the guard";
  EXPECT_LT(game->DistanceAhead(), 80.25f) << "and not a pattern later";
}

INSTANTIATE_TEST_SUITE_P(Stages, Game1SequenceTest,
                         ::testing::Values(SequenceCase{"SixtyEasyAHundredMedium", 60, 100},
                                           // Stages that end away from the connectors' placements.
                                           SequenceCase{"SevenEasyNineMedium", 7, 9}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PlacementCase {
  const char* name;
  int startRows, rows;
  float startZ, secondZ;  // local z of the first two patterns, in tiles
};

class Game1PlacementTest : public Game1Test, public ::testing::WithParamInterface<PlacementCase> {};

// Five rows fill 0 to -5 and sit at their centre, -2.5. Four rows fill 0 to -4 with the centre at
// -2, and half a tile towards +z gives -1.5. Five rows then four: the second fills -5 to -9,
// centre -7, placed at -6.5. The cases give tiles, which the checks double into world units.
TEST_P(Game1PlacementTest, OddPatternsAreCentredBetweenTheirBoundariesAndEvenOnesHalfATileTowardsPlusZ) {
  const PlacementCase& c = GetParam();
  UsePlainPatterns(c.startRows, c.rows);
  Run(1);
  ASSERT_EQ(game->OnScreenPatterns().size(), 1u) << "one pattern in the first frame";
  // This boundary is counted in tiles: five rows give -5 although they are ten units long.
  EXPECT_FLOAT_EQ(game->NewPatternStartZ(), -float(c.startRows));
  Run(1);
  const auto& laid = game->OnScreenPatterns();
  ASSERT_EQ(laid.size(), 2u);
  EXPECT_FLOAT_EQ(laid[0]->LocalPosition().z, c.startZ * 2);
  EXPECT_FLOAT_EQ(laid[1]->LocalPosition().z, c.secondZ * 2);
  EXPECT_FLOAT_EQ(game->NewPatternStartZ(), -float(c.startRows + c.rows));
  // Edges are in world units and relative to their own pattern, half its length plus one tile.
  // Five rows give -(2.5 + 1) * 2 = -7 for the first and the second pattern alike, wherever they
  // lie.
  EXPECT_FLOAT_EQ(game->OnScreenPatternEdges()[0], -(c.startRows * 0.5f + 1) * 2);
  EXPECT_FLOAT_EQ(game->OnScreenPatternEdges()[1], -(c.rows * 0.5f + 1) * 2);
}

INSTANTIATE_TEST_SUITE_P(Rows, Game1PlacementTest,
                         ::testing::Values(PlacementCase{"OddThenOdd", 5, 5, -2.5f, -7.5f},     // 0, -5, -10
                                           PlacementCase{"EvenThenEven", 4, 4, -1.5f, -5.5f},   // 0, -4, -8
                                           PlacementCase{"OddThenEven", 5, 4, -2.5f, -6.5f},    // 0, -5, -9
                                           PlacementCase{"EvenThenOdd", 4, 7, -1.5f, -7.5f}),   // 0, -4, -11
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Game1Test, TheFirstStepLaysTheStartPatternAndPutsTheCharacterOnItsMark) {
  UsePlainPatterns();
  game->initialCharacterRotation = {0, 90, 0};
  Run(1);
  Transform* hero = game->ActiveCharacter();
  ASSERT_NE(hero, nullptr);
  SceneObject* mark = world.FindByName("Start_Symbol");
  ASSERT_NE(mark, nullptr);
  // The height of 1 is the playerYOffset from SetUp.
  EXPECT_EQ(hero->Position(), mark->GetTransform().Position() + Vec3(0, 1, 0));
  EXPECT_FLOAT_EQ(game->CharacterInitialPosition(), hero->Position().z);
  EXPECT_EQ(game->cameraTarget->Position(), hero->Position());
  // SetUp leaves the follower without a target, so it is the mode that connects them.
  EXPECT_EQ(follower->target.Get(), game->cameraTarget.Get());
  ASSERT_NE(Player(), nullptr);
  EXPECT_EQ(Player()->movementStyle, GrelCharacterController::MovementStyle::CONTINUOS_WALK);
  EXPECT_FALSE(Player()->tapToMove);
  EXPECT_FALSE(Player()->activate) << "waits for the start button";
  EXPECT_NEAR(math::ToEuler(hero->Rotation()).y, 90, 1e-3);
  Run(1);
  // The pattern laid in this frame's routine step has its ground already, not from next frame.
  ASSERT_EQ(game->OnScreenPatterns().size(), 2u);
  for (LevelTiles* tile : game->OnScreenPatterns().back()->GetSceneObject().FindAllInChildren<LevelTiles>())
    EXPECT_TRUE(tile->myPrefab);
  Run(20);
  EXPECT_GE(game->DistanceAhead(), 80.0f);
  ASSERT_TRUE(Player()->StandCell()) << "stands on the start cell";
  game->StartGame();
  EXPECT_TRUE(Player()->activate);
  EXPECT_EQ(audio->clip, game->buttonClip);
}

TEST_F(Game1Test, AnEmptyLibraryLaysNothingCreatesNoCharacterAndSaysSoAsAnError) {
  Run(5);
  game->LoadGame();  // one more routine, no better off
  // There is no character to activate, so StartGame has to cope with a null one.
  game->StartGame();
  Run(5);
  EXPECT_TRUE(game->OnScreenPatterns().empty());
  EXPECT_EQ(game->ActiveCharacter(), nullptr);
  EXPECT_EQ(game->PatternIndex(), 0) << "nothing was placed";
  EXPECT_EQ(game->NumberOfPatternsAdded(), 0);
  EXPECT_TRUE(Log::Contains("the pattern library gave no pattern to lay", LogLevel::Error));
}

TEST_F(Game1Test, PatternsOutOfViewGoOnePerPhysicsStepOldestFirstWithTheirModelsAndBulletsBackInThePoolAndTheirCellsFree) {
  UsePlainPatterns();
  FillAndStart();
  // A copy, because the mode drops released patterns from its own list. The references in it turn
  // false once their pattern is destroyed, which is how the loop below sees a release.
  std::vector<Ref<Transform>> before = game->OnScreenPatterns();
  ASSERT_GE(before.size(), 4u);
  // Plain pointers are enough for the models: they go back to the pool and outlive the pattern
  // that borrowed them.
  std::vector<Transform*> firstModels;
  for (LevelTiles* tile : before[0]->GetSceneObject().FindAllInChildren<LevelTiles>())
    firstModels.push_back(tile->myPrefab.Get());
  ASSERT_FALSE(firstModels.empty());
  // An enemy standing there is destroyed with the pattern and never frees its cell itself.
  GroundCollider* claimed = firstModels.back()->GetSceneObject().GetComponent<GroundCollider>();
  ASSERT_NE(claimed, nullptr);
  claimed->occupied = true;
  before[0]->GetSceneObject().AddComponent<FrameNoter>();
  // A shooter's bolt in flight over the first pattern goes back to the pool with it.
  SceneObject* boltTemplate = TemplateStore::NewObject("Bolt");
  // The long range keeps the bolt from ending its flight by itself, so its return to the pool
  // comes from the pattern's release.
  boltTemplate->AddComponent<Bullet>()->maxDistanceInTiles = 100;
  Transform* bolt = pool->SpawnObject(&boltTemplate->GetTransform());
  bolt->SetParent(before[0].Get(), false);
  bolt->GetSceneObject().SetActive(true);

  // Far enough ahead that the first three patterns are all behind the view's right edge.
  MoveAlongZ(-60);
  // Each Step holds one physics step, so pattern number released must be gone and the next one
  // still there. The last round reads before[3], hence the check for at least four patterns above.
  for (std::size_t released = 1; released <= 3; ++released) {
    SCOPED_TRACE("step " + std::to_string(released));
    Step();
    if (released == 1) {
      // The frame counts from its start; its physics step released the pattern before its frame hooks.
      EXPECT_LT(FrameNoter::lastFrame, Time::FrameCount()) << "a released pattern is still from the moment it goes";
    }
    EXPECT_FALSE(before[released - 1]) << "released and destroyed";
    ASSERT_TRUE(before[released]) << "only one per step";
    EXPECT_EQ(game->OnScreenPatterns().front(), before[released]);
  }
  // Each model of the first pattern is parked in the pool, or already lent to a pattern laid
  // since: none stays with the destroyed pattern.
  for (Transform* model : firstModels) {
    ASSERT_TRUE(model->GetSceneObject().GetWorld());
    const bool parked = model->Parent() == &pool->GetTransform() && !model->GetSceneObject().ActiveFlag();
    bool lent = false;
    // Only a pattern missing from the earlier copy counts as a new borrower. A model still hanging
    // under one of the old patterns fails the test.
    for (const auto& p : game->OnScreenPatterns())
      lent = lent || (model->IsChildOf(*p) && std::find(before.begin(), before.end(), p) == before.end());
    EXPECT_TRUE(parked || lent);
  }
  EXPECT_FALSE(claimed->occupied) << "a model comes back with its cell free";
  EXPECT_EQ(bolt->Parent(), &pool->GetTransform());
  EXPECT_FALSE(bolt->GetSceneObject().ActiveFlag());
  EXPECT_FALSE(game->IsGameOver());
}

TEST_F(Game1Test, WhileRunningTheBoardIsLaidAheadAgainAndTheScoreNeverFalls) {
  UsePlainPatterns();
  Run(30);
  const float ahead = game->DistanceAhead();
  MoveAlongZ(-60);
  Run(30);
  EXPECT_NEAR(game->DistanceAhead(), ahead - 60, 1e-3) << "waiting: nothing is laid";
  EXPECT_EQ(game->Score(), 0);
  // Puts the character back where it began, so that the 60 units below are measured from its
  // initial position.
  MoveAlongZ(60);
  game->StartGame();
  FrameWithoutStep();
  MoveAlongZ(-60);
  Run(30);
  EXPECT_GE(game->DistanceAhead(), 80.0f);
  // The last pattern may overshoot the 80-unit guard by no more than its own ten units.
  EXPECT_LT(game->DistanceAhead(), 90.0f);
  const int score = game->Score();
  // The score is whole tiles travelled from the initial position, rounded down: 60 units make 30.
  EXPECT_EQ(score, int((game->CharacterInitialPosition() - game->ActiveCharacter()->Position().z) / 2));
  // Three tiles back, against the direction of the run, would lower a score taken from the current
  // position.
  game->ActiveCharacter()->Translate({0, 0, 6});
  FrameWithoutStep();
  EXPECT_EQ(game->Score(), score) << "the farthest distance, not the current one";
}

TEST_F(Game1Test, TheOriginShiftMovesEverythingBackAndKeepsTheScoreAndTheDistanceAhead) {
  UsePlainPatterns();
  FillAndStart();
  Transform& hero = *game->ActiveCharacter();
  // Brings the character to exactly -2001, just past the point where the origin is shifted. The
  // frame after it has no physics step, so the score catches up while the shift still waits, and
  // the values read below are those from before it.
  MoveAlongZ(-2001 - hero.Position().z);
  FrameWithoutStep();
  ASSERT_FALSE(game->IsGameOver());
  const int score = game->Score();
  // The character starts at -5, so 1996 units make 998 tiles.
  ASSERT_GT(score, 990);
  const float ahead = game->DistanceAhead();
  const float initial = game->CharacterInitialPosition();
  const float cameraZ = camera->GetTransform().Position().z;
  const float targetZ = game->cameraTarget->Position().z;
  // Follows the newest pattern because a physics step may release the oldest one.
  Ref<Transform> newest = game->OnScreenPatterns().back();
  const float patternZ = newest->Position().z;

  Step();
  EXPECT_NEAR(hero.Position().z, 0, 1e-3);
  EXPECT_EQ(game->Score(), score);
  EXPECT_EQ(scoreText->text, std::to_string(score));
  EXPECT_NEAR(game->DistanceAhead(), ahead, 1e-2);
  // The initial position moves by the same 2001 as the character, so their difference, and with it
  // the score, stays as it was.
  EXPECT_NEAR(game->CharacterInitialPosition(), initial + 2001, 1e-2);
  EXPECT_NEAR(camera->GetTransform().Position().z, cameraZ + 2001, 0.1);
  EXPECT_NEAR(game->cameraTarget->Position().z, targetZ + 2001, 0.1);
  ASSERT_TRUE(newest);
  EXPECT_NEAR(newest->Position().z, patternZ + 2001, 1e-2);
  EXPECT_FALSE(game->IsGameOver());
}

// Where the character's test point (half a tile towards -z of it) sits at a viewport point.
Vec3 CharacterAtViewport(const Camera& camera, Vec2 viewport, float height) {
  // Cuts the ray through the viewport point with the horizontal plane at the given height. From 19
  // up and pitched 55 degrees down, the central ray falls about 0.82 per unit and meets height 1
  // after roughly 22 units. Adding 1 in z, half a tile of 2, puts the test point rather than the
  // character on that spot. The ray must not be level, or the division has no result.
  ViewRay ray = camera.RayThroughViewport({viewport.x, viewport.y, 0});
  const float distance = (height - ray.origin.y) / ray.direction.y;
  return ray.GetPoint(distance) + Vec3(0, 0, 1);
}

struct ViewCase {
  const char* edge;
  Vec2 viewport;
  bool ends;
};

class Game1ViewTest : public Game1Test, public ::testing::WithParamInterface<ViewCase> {};

// The camera looks towards -x, so +z is on the right: a run towards -z leaves the right edge
// behind it. Falling back past that edge ends the run, while getting ahead past the left one does
// not.
TEST_P(Game1ViewTest, TheRunEndsWhenTheCharacterLeavesTheViewByTheRightOrTopButNotTheLeftOrBottom) {
  const ViewCase& c = GetParam();
  UsePlainPatterns();
  FillAndStart();
  FrameWithoutStep();
  const float y = game->ActiveCharacter()->Position().y;
  game->ActiveCharacter()->SetPosition(CharacterAtViewport(*camera, c.viewport, y));
  FrameWithoutStep();
  EXPECT_EQ(game->IsGameOver(), c.ends);
  EXPECT_EQ(panel->ActiveFlag(), c.ends) << "at once, without the delay";
  ASSERT_NE(Player(), nullptr);
  EXPECT_EQ(Player()->activate, !c.ends);
}

INSTANTIATE_TEST_SUITE_P(Edges, Game1ViewTest,
                         ::testing::Values(ViewCase{"Right", {1.05f, 0.5f}, true}, ViewCase{"Top", {0.5f, 1.05f}, true},
                                           ViewCase{"TopRight", {1.05f, 1.05f}, true},
                                           ViewCase{"Left", {-0.05f, 0.5f}, false},
                                           ViewCase{"Bottom", {0.5f, -0.05f}, false},
                                           ViewCase{"Inside", {0.9f, 0.9f}, false},
                                           // The character itself is past the edge, the point half a tile on is not.
                                           ViewCase{"HalfATileInsideTheRightEdge", {0.985f, 0.5f}, false}),
                         [](const auto& info) { return std::string(info.param.edge); });

TEST_F(Game1Test, BeforeTheStartNeitherDeathNorLeavingTheViewEndsTheRun) {
  UsePlainPatterns();
  Run(30);
  // The same place would end a run that had started, as the view cases show.
  game->ActiveCharacter()->SetPosition(CharacterAtViewport(*camera, {1.2f, 0.5f}, 1));
  Run(10);
  EXPECT_FALSE(game->IsGameOver());
  world.Destroy(&game->ActiveCharacter()->GetSceneObject());
  Run(120);
  EXPECT_FALSE(game->IsGameOver());
  EXPECT_FALSE(panel->ActiveFlag());
}

TEST_F(Game1Test, TheCharactersDeathEndsTheRunAndThePanelFollowsAfterTheDelay) {
  UsePlainPatterns();
  game->gameOverMenuDelay = 1.5f;
  FillAndStart();
  world.Destroy(&game->ActiveCharacter()->GetSceneObject());
  Run(2);
  EXPECT_TRUE(game->IsGameOver());
  EXPECT_FALSE(panel->ActiveFlag());
  Run(84);  // 1.43 s
  EXPECT_FALSE(panel->ActiveFlag());
  // Two and 84 frames make 1.43 s, still short of the 1.5 s delay; these six bring the total to
  // 1.53 s.
  Run(6);
  EXPECT_TRUE(panel->ActiveFlag());
  // Holds the number of patterns still laid, which must stay the same from here on.
  const int released = int(game->OnScreenPatterns().size());
  // The character is gone, so this moves just the camera and its target, far enough to leave old
  // patterns out of view.
  MoveAlongZ(-100);
  Run(10);
  EXPECT_EQ(int(game->OnScreenPatterns().size()), released) << "nothing is released once over";
}

TEST_F(Game1Test, ThreeCoinsAndAPotMakeThirtyFiveGoldWithAFloatingTextForEach) {
  UsePlainPatterns();
  Run(1);
  // Listeners are bound by method name, so the manager's events reach the mode's handlers through
  // these strings; renaming a handler means changing them too.
  manager->coinPickupEvents.AddListener(&game->GetSceneObject(), "PickedUpCoin");
  manager->potSmashEvents.AddListener(&game->GetSceneObject(), "SmashedPot");
  for (int i = 0; i < 3; ++i) manager->PickupCoin({0, 1, -2.0f * i});
  EXPECT_EQ(audio->clip, game->pickup1);
  manager->SmashPot({0, 4, -8});
  // Three coins at 5 and a pot at 20.
  EXPECT_EQ(game->Gold(), 35);
  EXPECT_EQ(goldText->text, "35");
  EXPECT_EQ(audio->clip, game->pickup2);
  std::vector<std::string> texts;
  // New texts are added at the end of the canvas's children, so their order is the order of the
  // events and the last child belongs to the pot. No frame runs in between, so each text still
  // stands where it was put.
  for (Transform* child : canvasObject->GetTransform().Children())
    if (child->GetSceneObject().Name() == "FloatingText")
      texts.push_back(child->GetChild(0)->GetSceneObject().GetComponent<UiText>()->text);
  EXPECT_EQ(texts, (std::vector<std::string>{"+5", "+5", "+5", "+20"}));
  // Each text stands where the camera sees its event.
  Transform* last = canvasObject->GetTransform().Children().back();
  Vec2 expected = canvas->CanvasPointFromWorld({0, 4, -8});
  EXPECT_NEAR(last->LocalPosition().x, expected.x, 1e-3);
  EXPECT_NEAR(last->LocalPosition().y, expected.y, 1e-3);
}

TEST_F(Game1Test, PauseTwiceRestoresTheTimeScale) {
  UsePlainPatterns();
  Run(1);
  game->Pause();
  EXPECT_EQ(Time::TimeScale(), 0);
  EXPECT_TRUE(pausePanel->ActiveFlag());
  // Pause is a toggle: the second call resumes the game and hides the panel.
  game->Pause();
  EXPECT_EQ(Time::TimeScale(), 1);
  EXPECT_FALSE(pausePanel->ActiveFlag());
}

TEST_F(Game1Test, RestartGivesBackEveryModelFreesEveryCellAndAsksForTheSceneAgain) {
  UsePlainPatterns();
  FillAndStart();
  // Collected before the restart, since the patterns that lead to the cells are gone afterwards.
  // The cells themselves survive in the pool.
  std::vector<GroundCollider*> cells;
  for (const auto& p : game->OnScreenPatterns())
    for (GroundCollider* cell : p->GetSceneObject().FindAllInChildren<GroundCollider>()) cells.push_back(cell);
  ASSERT_FALSE(cells.empty());
  GroundCollider* stand = Player()->StandCell();
  ASSERT_NE(stand, nullptr);
  // Makes sure at least one cell is claimed, or the check that the restart frees them would prove
  // nothing.
  ASSERT_TRUE(stand->occupied);
  std::string loaded;
  // Stands in for the scene loader and notes the name asked for. It writes to a local variable by
  // reference, so no frame may run after this test's body has ended.
  world.SetSceneSource([&loaded](World&, const std::string& name) {
    loaded = name;
    return true;
  });
  game->GameOver();
  ASSERT_TRUE(panel->ActiveFlag());
  // Stops the clock first, so that the restart has a time scale to restore.
  game->Pause();
  game->RestartGame();
  EXPECT_EQ(Time::TimeScale(), 1) << "a restart never starts frozen";
  EXPECT_TRUE(game->OnScreenPatterns().empty());
  for (GroundCollider* cell : cells) {
    EXPECT_FALSE(cell->occupied);
    EXPECT_EQ(cell->GetTransform().Parent(), &pool->GetTransform());
  }
  EXPECT_FALSE(panel->ActiveFlag());
  // Gives the world a frame in which to carry out the requested load.
  Run(1);
  EXPECT_EQ(loaded, "Game1");
}

}  // namespace
}  // namespace grel
