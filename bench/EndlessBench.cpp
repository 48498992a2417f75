// One frame of the endless mode's scene, headless and without drawing, while a scripted player
// keeps running: after 1 minute and after 20 minutes of game time. The late frame must cost what
// the early one does: the pool stops making ground models once it is warm, and the world stops
// growing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <vector>
#include <malloc.h>
#include <unistd.h>

#include "BenchEnd.h"
#include "app/Registration.h"
#include "platform/audio/Audio.h"
#include "platform/audio/SilentAudioBackend.h"
#include "modes/Game1.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/data/ResourceText.h"
#include "platform/data/SceneFile.h"
#include "platform/data/TemplateStore.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/CastHit.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "tileworld/GrelCharacterController.h"
#include "tileworld/GrelManager.h"
#include "tileworld/GrelObjectPool.h"
#include "tileworld/GroundCollider.h"
#include "tileworld/IDriveableTile.h"
#include "tileworld/PatternSettings.h"

namespace grel {
namespace {

constexpr double kFrame = 1.0 / 60;

double ResidentMegabytes() {
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The scene "Game1" as the application runs it, minus the window and the sound, with a player
// that swipes: each time the knight sets off for a cell, it looks for the farthest cell along the
// board that it can walk to from there (ground, no wall, enemy, turn-back or raft; sliding ground
// followed where it pushes; a switch when a door is shut) and swipes towards the first step of
// that way. It cannot be hurt (hits only take lives). Shut in (a door it cannot open, a way only
// a raft crosses) and about to fall behind the view, it is put back on the board ahead (counted
// as a rescue); a run that ends anyway is counted and followed by a fresh one.
class EndlessRun {
 public:
  // With `hardOnly`, every placement after the start is hard (connectors aside), so that an early
  // frame and a late one play the same kind of board.
  explicit EndlessRun(bool hardOnly) : hardOnly(hardOnly) {
    Log::SetEcho(std::getenv("GREL_BENCH_LOG") != nullptr);
    // The runner cannot be hurt, so the hub would log a lost life on every hit: the info lines
    // are left out, so that the memory figures are the game's and not the log's capture.
    if (!std::getenv("GREL_BENCH_LOG")) Log::SetLevel(LogLevel::Warning);
    // GREL_BENCH_RESOURCES measures another resource folder (another pattern set).
    const char* other = std::getenv("GREL_BENCH_RESOURCES");
    ResourceText::SetRoot(other ? other : GREL_RESOURCE_DIR);
    LoadLayerNames(ResourceText::Root() / "ProjectSettings" / "layers.yaml");
    RegisterAllTypes();
    PatternSettings::PatternSettingsLoad();
    Random::Seed(2024);
    Screen::SetSize(1280, 720);
    Input::SetScreenSize(1280, 720);
    ground_ = Layers::Mask({"Ground"});
    barrier_ = Layers::Mask({"Barrier"});
    world.AddSystem(&input);
    world.AddSystem(&ui);
    physics.Attach(world);
    world.SetSceneSource([](World& w, const std::string& name) { return SceneFile::LoadScene(w, name); });
    world.SetBuildScenes(SceneFile::LoadBuildList());
    world.LoadSceneNow("Game1");
    Begin();
  }

  // The player's decision and its swipe, then the frame: what the benchmark measures is the frame.
  void Frame() {
    Steer();
    Step();
  }
  void Step() {
    world.Frame(kFrame);
    seconds += kFrame;
    // Nothing in the engine moves the silent back end's clock, so it would keep every voice it
    // ever started; a sound device's clock moves by itself.
    if (auto* silent = dynamic_cast<SilentAudioBackend*>(&Audio::Backend())) silent->Advance(kFrame);
  }
  void RunFor(double gameSeconds) {
    while (seconds < gameSeconds) Frame();
  }

  int PoolCopies() const {
    int n = 0;
    if (GrelObjectPool::instance)
      for (const auto& [name, copies] : GrelObjectPool::instance->myPool) n += int(copies.size());
    return n;
  }
  int Patterns() const { return mode_ ? int(mode_->OnScreenPatterns().size()) : 0; }

  const bool hardOnly;
  ScriptedInput script;
  InputSystem input{&script};
  UiSystem ui;
  PhysicsSystem physics;
  World world;
  double seconds = 0;
  int runsEnded = 0;
  int rescues = 0;

 private:
  // A fall it could not see coming: counted, and a fresh run.
  void Restart() {
    ++runsEnded;
    if (std::getenv("GREL_BENCH_LOG"))
      std::fprintf(stderr, "run ended at %.1f s: score %d, character %s\n", seconds, mode_->Score(),
                   mode_->ActiveCharacter() ? "left behind" : "gone");
    mode_->RestartGame();
    world.Frame(kFrame);
    Begin();
  }

  void Begin() {
    // The scene is built; its mode lays its first pattern in the coming frame.
    mode_ = world.FindComponent<Game1>();
    if (mode_ && hardOnly) mode_->numberOfEasyPatterns = mode_->numberOfMediumPatterns = 0;
    for (int i = 0; i < 60; ++i) world.Frame(kFrame);
    SceneObject* button = world.FindByName("StartButton");
    if (!mode_ || !button) return;
    Vec2 at = button->GetComponent<UiRect>()->ScreenRect().Center();
    script.Tap(at.x, at.y).Wait(2);
    for (int i = 0; i < 3; ++i) world.Frame(kFrame);
    if (auto* c = Character()) c->lives = 1 << 30;
    lastCell_.Reset();
  }

  GrelCharacterController* Character() const {
    Transform* t = mode_ ? mode_->ActiveCharacter() : nullptr;
    return t ? t->GetSceneObject().GetComponent<GrelCharacterController>() : nullptr;
  }

  // What the runner knows of a cell: whether it may walk onto it, and where the cell sends it on
  // by itself (sliding ground), or (0, 0).
  struct Cell {
    bool open = false;
    bool button = false;
    int pushH = 0, pushV = 0;
    Ref<GroundCollider> ground;
  };
  Cell Look(const Vec3& at, const GrelCharacterController* self = nullptr) const {
    Cell cell;
    CastHit hit;
    if (!Physics::CastLine(at + Vec3(0, 1, 0), at + Vec3(0, -1, 0), hit, ground_) || !hit.object) return cell;
    auto* g = hit.object->GetComponent<GroundCollider>();
    // A turn-back cell would send it back where it came from; one claimed by another holds an
    // enemy; a raft may have gone by the time it gets there (it takes them only when rescued).
    const bool own = self && (g == self->StandCell() || g == self->TargetCell());
    if (!g || (g->occupied && !own) || hit.object->HasTag("ChangeDirection") || hit.object->HasTag("MovingPlatform"))
      return cell;
    if (Physics::CastLine(at + Vec3(0, 3, 0), at + Vec3(0, 0.2f, 0), hit, barrier_) &&
        !(hit.object && hit.object->HasTag("Smashable")))
      return cell;
    cell.open = true;
    cell.ground = Ref<GroundCollider>(g);
    cell.button = g->GetSceneObject().HasTag("ButtonTile");
    if (g->GetSceneObject().HasTag("SlidingPlatform") && g->levelTile)
      if (auto* slide = g->levelTile->GetSceneObject().GetComponent<IDriveableTile>()) {
        cell.pushH = slide->GetHorizontal();
        cell.pushV = slide->GetVertical();
      }
    return cell;
  }

  void Swipe(int h, int v) {
    // Screen directions of the board's axes: -z is left, -x is up.
    const Vec2 centre(640, 360);
    const Vec2 d(v != 0 ? float(v) : 0.0f, h != 0 ? float(-h) : 0.0f);
    script.Swipe(centre, centre + d * 120.0f, 1);
  }

 public:
  void Steer() {
    if (mode_ && mode_->IsGameOver()) return Restart();
    GrelCharacterController* c = Character();
    if (!c) return;
    GroundCollider* next = c->TargetCell() ? c->TargetCell() : c->StandCell();
    if (!next) return;
    if (c->idle && FallingBehind(*c)) return Rescue(*c, next->GetTransform().Position());
    const bool moving = c->Horizontal() != 0 || c->Vertical() != 0;
    // Once per cell set off for, and again while it stands still.
    if (next == lastCell_.Get() && moving) return;
    if (script.FramesLeft() > 0) return;  // a swipe is still on its way
    lastCell_ = Ref<GroundCollider>(next);
    if (next->GetSceneObject().HasTag("ButtonTile")) pressed_.insert(next);
    int h = 0, v = 0;
    if (!WayOn(*c, next->GetTransform().Position(), h, v)) return;
    if (h != c->Horizontal() || v != c->Vertical() || c->idle) Swipe(h, v);
  }

 private:
  bool FallingBehind(const GrelCharacterController& c) const {
    Camera* camera = Camera::Primary();
    return camera && camera->WorldToViewport(c.GetTransform().Position()).x > 0.8f;
  }

  // Shut in behind what it cannot pass (a door whose switch it cannot reach, a dead end it took):
  // it is put on the first open cell some way ahead, as the floor mode re-seats a player, and the
  // run goes on.
  void Rescue(GrelCharacterController& c, const Vec3& from) {
    const float tile = PatternSettings::tiledSize;
    for (int along = 6; along < 24; ++along)
      for (int across = 0; across < PatternSettings::gridX; ++across) {
        const float x = float(across - PatternSettings::gridX / 2) * tile;
        const Vec3 at(x, from.y, from.z - float(along) * tile);
        Cell cell = Look(at);
        if (!cell.open || cell.pushH != 0 || cell.pushV != 0 || cell.button) continue;
        // It walks on the way it was going: that cell must be open too.
        const Vec3 on = at + Vec3(tile * float(c.Horizontal()), 0, tile * float(c.Vertical()));
        if ((c.Horizontal() != 0 || c.Vertical() != 0) && !Look(on).open) continue;
        c.GetTransform().SetPosition(cell.ground->GetTransform().Position() + Vec3(0, PatternSettings::playerYOffset, 0));
        c.setFirstParent = true;
        c.CheckGround();
        lastCell_.Reset();
        ++rescues;
        return;
      }
  }

  // The first step (h, v) of a shortest way from `from` to the cell farthest along the board
  // (towards -z) within reach, sliding ground followed where it pushes; when nothing lies farther
  // on (a shut door, a raft), the way to the nearest switch not pressed yet, else a neighbour to
  // pace to; false when it is shut in.
  bool WayOn(const GrelCharacterController& self, const Vec3& from, int& h, int& v) {
    const float tile = PatternSettings::tiledSize;
    const int kAhead = 24, kBehind = 4;  // cells searched along the board
    const int width = PatternSettings::gridX;
    struct Node {
      int across, along;  // from the -x edge; along from `from`, ahead negative
      int firstH, firstV;
      Cell cell;
    };
    auto index = [&](int a, int z) { return std::size_t((z + kAhead) * width + a); };
    std::vector<char> seen(std::size_t((kAhead + kBehind + 1) * width), 0);
    const int startAcross = int(std::lround(from.x / tile + float(width - 1) * 0.5f));
    std::vector<Node> queue{{startAcross, 0, 0, 0, Look(from)}};
    queue[0].cell.open = true;
    seen[index(startAcross, 0)] = 1;
    std::size_t best = 0, button = 0;
    const int steps[4][2] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};
    for (std::size_t i = 0; i < queue.size(); ++i) {
      const Node n = queue[i];
      if (n.along < queue[best].along) best = i;
      if (button == 0 && i > 0 && n.cell.button && !pressed_.count(n.cell.ground.Get())) button = i;
      for (const auto& d : steps) {
        // Sliding ground leaves no choice: it pushes on the way it points.
        if (i > 0 && (n.cell.pushH != 0 || n.cell.pushV != 0) && (d[0] != n.cell.pushH || d[1] != n.cell.pushV))
          continue;
        const int a = n.across + d[0], z = n.along + d[1];
        if (a < 0 || a >= width || z < -kAhead || z > kBehind || seen[index(a, z)]) continue;
        Cell next = Look(from + Vec3(tile * float(a - startAcross), 0, tile * float(z)), &self);
        if (!next.open) continue;
        seen[index(a, z)] = 1;
        queue.push_back({a, z, i == 0 ? d[0] : n.firstH, i == 0 ? d[1] : n.firstV, next});
      }
    }
    std::size_t goal = best != 0 ? best : button;
    if (goal == 0) {
      // Nothing to make for. It cannot stand still (the knight keeps walking), so it paces to a
      // neighbour and back until a way opens or it is rescued.
      if (queue.size() < 2) return false;
      goal = 1;
    }
    h = queue[goal].firstH;
    v = queue[goal].firstV;
    return true;
  }

  Game1* mode_ = nullptr;
  std::uint32_t ground_ = 0, barrier_ = 0;
  Ref<GroundCollider> lastCell_;
  std::set<const GroundCollider*> pressed_;  // switches it has stood on
};

// One run at a time (the tile world's services are single instances): a later figure comes from
// the same run as the earlier ones, played on. The run is let go when the benchmarks are over,
// or before another run is built.
std::unique_ptr<EndlessRun>& KeptRun() {
  static std::unique_ptr<EndlessRun> run;
  [[maybe_unused]] static const bool releasedAtEnd = (bench::AtEnd([] { run.reset(); }), true);
  return run;
}

EndlessRun& RunAt(int minutes, bool hardOnly) {
  std::unique_ptr<EndlessRun>& run = KeptRun();
  if (run && (run->hardOnly != hardOnly || run->seconds > minutes * 60.0 + 180.0)) run.reset();
  if (!run) run = std::make_unique<EndlessRun>(hardOnly);
  run->RunFor(minutes * 60.0);
  return *run;
}

void MeasureFrames(benchmark::State& state, bool hardOnly) {
  EndlessRun& run = RunAt(int(state.range(0)), hardOnly);
  const int copiesBefore = run.PoolCopies();
  const int endedBefore = run.runsEnded;
  double worst = 0;
  for (auto _ : state) {
    state.PauseTiming();
    run.Steer();
    state.ResumeTiming();
    const auto begin = std::chrono::steady_clock::now();
    run.Step();
    worst = std::max(worst, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count());
  }
  // A pattern laid or released must not make a frame stand out.
  state.counters["worstFrameUs"] = worst;
  state.counters["gameMinutes"] = run.seconds / 60.0;
  state.counters["patterns"] = run.Patterns();
  state.counters["objects"] = double(run.world.AllObjects().size());
  state.counters["poolCopies"] = run.PoolCopies();
  state.counters["newCopies"] = run.PoolCopies() - copiesBefore;
  state.counters["runsEnded"] = run.runsEnded;
  state.counters["rescues"] = run.rescues;
  state.counters["runsEndedHere"] = run.runsEnded - endedBefore;
  state.counters["routines"] = run.world.RoutineCount();
  state.counters["rssMB"] = ResidentMegabytes();
  state.counters["heapMB"] = double(mallinfo2().uordblks) / (1024.0 * 1024.0);
}
// The scene as it is: easy patterns early, hard ones late.
void BM_EndlessFrame(benchmark::State& state) { MeasureFrames(state, false); }
// Hard patterns from the start: the same kind of board early and late.
void BM_EndlessFrameHard(benchmark::State& state) { MeasureFrames(state, true); }
// Two minutes of frames each, so that a figure is not one stretch of board; the 10-minute
// figure shows where memory has got to by then.
BENCHMARK(BM_EndlessFrame)->Arg(1)->Arg(10)->Arg(20)->Iterations(7200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EndlessFrameHard)->Arg(1)->Arg(20)->Iterations(7200)->Unit(benchmark::kMicrosecond);

// An hour of one run, for the memory it holds as it goes: the heap in use at 10, 20, 40 and 60
// minutes (the time is the hour's, not a frame's).
void BM_EndlessHeap(benchmark::State& state) {
  KeptRun().reset();  // the kept run goes first: two runs cannot share the services
  for (auto _ : state) {
    EndlessRun run(false);
    for (int minutes : {10, 20, 40, 60}) {
      run.RunFor(minutes * 60.0);
      state.counters["heapMBAt" + std::to_string(minutes)] = double(mallinfo2().uordblks) / (1024.0 * 1024.0);
      state.counters["objectsAt" + std::to_string(minutes)] = double(run.world.AllObjects().size());
    }
    state.counters["poolCopies"] = run.PoolCopies();
    state.counters["runsEnded"] = run.runsEnded;
  }
}
BENCHMARK(BM_EndlessHeap)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace grel
