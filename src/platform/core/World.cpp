/*
 * Owns the scene objects and drives them through frames: physics steps, start hooks, frame hooks,
 * timed routines, scheduled calls, late hooks, drawing, destruction and scene changes, in that
 * order. Destroying only marks and queues an object; FlushDestruction later runs its hooks and
 * frees it. Because hooks can add or remove things while a list is being walked, removed entries
 * become null and CompactLists closes the gaps once the walks are over. Life tokens tell whether
 * an object held by raw pointer still exists after other hooks have run. Builds are bracketed by
 * BeginBuild and EndBuild, so new objects wake up only when they are complete.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/core/Log.h"
#include "platform/core/ObjectCopy.h"
#include "platform/core/TypeRegistry.h"

namespace grel {
namespace {
// Set by the constructor, by the destructor and for the length of Frame. World::Current
// dereferences it unchecked, so a world must exist before Time or a routine wait is used.
World* gCurrent = nullptr;
// Every live world, oldest first: when the current one goes, the newest left takes over. Never
// freed, so that a world kept in a static and torn down at exit still finds the list.
std::vector<World*>& LiveWorlds() {
  static auto* worlds = new std::vector<World*>;
  return *worlds;
}
// Rounds of "destroy every root" at shutdown, for hooks that leave debris behind; past them what
// is left goes without its hooks.
constexpr int kMaxShutdownRounds = 16;
// Slack for comparing accumulated double time against due times.
constexpr double kTimeEpsilon = 1e-7;
// Limits how often one scheduled call runs in a single pass. A call due every 0.01 s that is 50
// runs behind makes 16 now, and the other 34 stay due for later frames.
constexpr int kMaxCatchUpCalls = 16;
}  // namespace

// Bookkeeping for one coroutine, held by pointer so a reference to it stays good when a running
// routine starts others and the vector grows. A finished entry stays in the list, with its
// coroutine frame already freed, until RunRoutines sweeps it.
struct World::RoutineState {
  std::uint64_t id = 0;
  Routine::Handle handle;
  Behaviour* owner = nullptr;
  Lasts lasts = Lasts::WithObject;
  std::uint64_t lastRunFrame = ~0ull;
  bool running = false;
  bool stopRequested = false;
  bool finished = false;
};

// The owner pointer may outlive the behaviour, so the life token has to be checked before owner is
// used.
struct World::ScheduledCall {
  Behaviour* owner = nullptr;
  std::shared_ptr<LifeToken> life;
  std::string method;
  double due = 0;
  float interval = -1;  // below zero: once
  Lasts lasts = Lasts::WithObject;
  bool cancelled = false;
};

// Rethrowing is how the exception's type is found out. Returning normally sends the coroutine on
// to its final suspend point, so the error does not leave resume() and break the frame loop.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("A timed routine failed: ") + e.what());
  } catch (...) {
    Log::Error("A timed routine failed");
  }
}

// Stores a deadline rather than a countdown: 1.5 seconds awaited at time 10 gives 11.5, which
// RunRoutines compares with the world's scaled time.
void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  h.promise().wait = {RoutineWaitKind::Seconds, World::Current().Now() + double(seconds), 0};
}

// Waiting for a routine that has ended, or for an empty handle, goes on at once without
// suspending.
bool WaitFor::await_ready() const noexcept { return !World::Current().IsRoutineRunning(other); }

World::World() {
  LiveWorlds().push_back(this);
  gCurrent = this;
}

World::~World() {
  gCurrent = this;  // hooks that run below reach this world through Time, Random and the finders
  // Tear everything down with its hooks, so behaviours can let go of what they hold. Hooks may
  // leave debris (new objects) behind: it goes the same way, in the next round.
  for (int round = 0; round < kMaxShutdownRounds; ++round) {
    bool any = false;
    // The size is read again on each turn because objects_ holds empty slots and may grow.
    // Destroying roots is enough, since Destroy queues their subtrees too.
    for (std::size_t i = 0; i < objects_.size(); ++i)
      if (objects_[i] && !objects_[i]->GetTransform().Parent()) {
        Destroy(objects_[i].get());
        any = true;
      }
    if (!any) break;
    FlushDestruction();
  }
  bool reported = false;
  for (std::size_t i = 0; i < objects_.size(); ++i)
    if (objects_[i] && !objects_[i]->GetTransform().Parent()) {
      if (!reported) Log::Error("Hooks kept making objects while the world shut down; the last go without hooks");
      reported = true;
      TearDown(*objects_[i], false);
    }
  // Frees coroutine frames still suspended at this point; a routine that was stopped properly has
  // an empty handle by now.
  for (auto& r : routines_)
    if (r->handle) r->handle.destroy();
  auto& live = LiveWorlds();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  gCurrent = live.empty() ? nullptr : live.back();
}

World& World::Current() { return *gCurrent; }
World* World::CurrentOrNull() { return gCurrent; }

// ---------------------------------------------------------------- objects

SceneObject* World::AdoptNew(std::string name) {
  auto object = std::unique_ptr<SceneObject>(new SceneObject(this, std::move(name)));
  SceneObject* raw = object.get();
  // The slot lets TearDown empty this object's place without a search. CompactLists must rewrite
  // it whenever it moves objects.
  raw->worldSlot_ = objects_.size();
  objects_.push_back(std::move(object));
  return raw;
}

// The new object takes the parent's frame with its local values unchanged. While a build is open
// it is only noted for waking, and the outermost EndBuild wakes it.
SceneObject* World::CreateObject(std::string name, Transform* parent) {
  SceneObject* raw = AdoptNew(std::move(name));
  if (parent) raw->GetTransform().SetParent(parent, false);
  if (building_ > 0) pendingAwake_.push_back(raw);
  else raw->RefreshActive();
  return raw;
}

// Puts a behaviour on the lists for the hooks it declares. The order of the bits has to match the
// list numbers passed to RunHookList, or a behaviour would be called for the wrong phase.
// Components that are not behaviours need no entry.
void World::RegisterComponent(Component& component) {
  auto* b = dynamic_cast<Behaviour*>(&component);
  if (!b) return;
  const std::uint32_t bits[3] = {kHookFrame, kHookLateFrame, kHookPhysicsStep};
  for (int l = 0; l < 3; ++l)
    if (b->hooks_ & bits[l]) {
      b->listIndex_[l] = int(lists_[l].size());
      lists_[l].push_back(b);
    }
}

// Queues a behaviour for its one OnStart. The startQueued_ flag keeps it from being queued twice
// when it is switched off and on before the start phase.
void World::BehaviourActivated(Behaviour& b) {
  if (b.started_ || b.startQueued_) return;
  b.startQueued_ = true;
  startQueue_.push_back(&b);
}

SceneObject* World::Copy(const SceneObject& source, Transform* parent) {
  return CopyPlaced(source, parent, nullptr, nullptr);
}

SceneObject* World::Copy(const SceneObject& source, const Vec3& position, const Quat& rotation,
                        Transform* parent) {
  return CopyPlaced(source, parent, &position, &rotation);
}

// Position and rotation are given together or not at all, as rotation is dereferenced whenever
// position is set. The parent is attached first because the placement is in world space and would
// otherwise be shifted by the parent's frame.
SceneObject* World::CopyPlaced(const SceneObject& source, Transform* parent, const Vec3* position,
                              const Quat* rotation) {
  auto make = [this](std::string name) { return AdoptNew(std::move(name)); };
  // Nothing wakes up until every field is in and the copy is placed.
  BeginBuild();
  SceneObject* root = CopyObjectTree(source, make);
  if (parent) root->GetTransform().SetParent(parent, false);
  if (position) root->GetTransform().SetPositionAndRotation(*position, *rotation);
  EndBuild({root});
  return root;
}

void World::BeginBuild() { ++building_; }

// Builds nest, and only the outermost end wakes anything: ending an inner build takes building_
// from 2 to 1 and leaves its roots pending.
void World::EndBuild(const std::vector<SceneObject*>& roots) {
  pendingAwake_.insert(pendingAwake_.end(), roots.begin(), roots.end());
  if (--building_ > 0) return;
  // The list is taken over before waking, so a build started by a hook collects into a fresh one.
  // Tokens are gathered up front because waking one object may bring down another further along.
  auto wake = std::move(pendingAwake_);
  pendingAwake_.clear();
  std::vector<std::shared_ptr<LifeToken>> lives;
  for (SceneObject* r : wake) lives.push_back(r->Life());
  for (std::size_t i = 0; i < wake.size(); ++i)
    if (lives[i]->alive && !wake[i]->IsDestroyRequested()) wake[i]->RefreshActive();
}



// Marks the whole subtree and queues it; the objects stay usable until FlushDestruction. Null and
// repeated requests do nothing, and templates are refused with an error.
void World::Destroy(SceneObject* object) {
  if (!object) return;
  if (object->IsTemplate()) {
    Log::Error("Templates are never destroyed: \"" + object->Name() + "\"");
    return;
  }
  if (object->destroyRequested_) return;
  // Each object of the tree is queued on its own, so one moved out of the tree before the end of
  // the frame still goes (one still inside goes with its root, and its own entry is skipped).
  std::vector<Transform*> stack{&object->GetTransform()};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    SceneObject& go = t->GetSceneObject();
    if (go.destroyRequested_) continue;  // destroyed on its own already, with its subtree
    go.destroyRequested_ = true;
    destroyQueue_.push_back(&go);
    const auto& kids = t->Children();
    // Pushed in reverse, so children come off the stack in sibling order.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
  }
}

// Queues a single component for removal while its object lives on. Components of templates are
// left alone without a message.
void World::Destroy(Component* component) {
  if (!component) return;
  if (dynamic_cast<Transform*>(component)) {
    Log::Error("A transform cannot be destroyed on its own; destroy its object");
    return;
  }
  if (component->GetSceneObject().IsTemplate() || component->destroyRequested_) return;
  component->destroyRequested_ = true;
  destroyQueue_.push_back(component);
}

// The flag is put on the root at the time of the call, and IsKeptAcrossScenes asks the current
// root. An object moved under another root therefore follows that root's flag.
void World::KeepAcrossScenes(SceneObject* object) {
  if (!object) return;
  object->GetTransform().Root().GetSceneObject().keepAcrossScenes_ = true;
}

bool World::IsKeptAcrossScenes(const SceneObject& object) const {
  return const_cast<SceneObject&>(object).GetTransform().Root().GetSceneObject().keepAcrossScenes_;
}

// Tear-down hooks may request more destruction, which lands in the new queue and is handled in the
// next round. The round limit stops hooks that keep queuing from hanging the frame; what remains
// waits for the next flush.
void World::FlushDestruction() {
  for (int round = 0; round < 1000 && !destroyQueue_.empty(); ++round) {
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    // Hold the tokens: an entry may be torn down as part of an earlier entry's subtree.
    std::vector<std::shared_ptr<LifeToken>> lives;
    for (Object* o : queue) lives.push_back(o->Life());
    for (std::size_t i = 0; i < queue.size(); ++i) {
      if (!lives[i]->alive) continue;
      if (auto* go = dynamic_cast<SceneObject*>(queue[i])) TearDown(*go);
      else TearDownComponent(*static_cast<Component*>(queue[i]));
    }
  }
}

// Works in stages over a list of the subtree, parents first: run the hooks, cut links across the
// edge of the subtree, detach components from lists and systems, then free the objects. The
// tearingDown_ mark tells members from outsiders when links are cut, since hooks may have
// re-parented either.
void World::TearDown(SceneObject& root, bool runHooks) {
  std::vector<SceneObject*> subtree;
  std::vector<Transform*> stack{&root.GetTransform()};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    subtree.push_back(&t->GetSceneObject());
    t->GetSceneObject().tearingDown_ = true;
    const auto& kids = t->Children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
  }

  // Hooks first, for the whole subtree, while everything still exists.
  if (runHooks) {
    // Index loops, as a hook may add components and move the vector. OnDisable goes only to
    // behaviours that were created, enabled and active.
    for (SceneObject* go : subtree)
      for (std::size_t i = 0; i < go->components_.size(); ++i)
        if (auto* b = dynamic_cast<Behaviour*>(go->components_[i].get())) {
          b->StopAllRoutines();
          if (b->created_ && b->enabled_ && go->activeInTree_) b->OnDisable();
        }
    // A separate pass, so the whole subtree has had OnDisable before the first OnDestroyed runs.
    for (SceneObject* go : subtree)
      for (std::size_t i = 0; i < go->components_.size(); ++i)
        if (auto* b = dynamic_cast<Behaviour*>(go->components_[i].get()))
          if (b->created_) b->OnDestroyed();
  }

  // Then let go of everything, children before parents. The hooks may have moved members of the
  // subtree under survivors, or survivors under members (those were destroyed by the move and go
  // in a later round): both links are cut here, so nothing points at what is freed.
  for (SceneObject* go : subtree) {
    Transform& t = *go->transform_;
    if (t.parent_ && !t.parent_->GetSceneObject().tearingDown_) {
      auto& siblings = t.parent_->children_;
      siblings.erase(std::remove(siblings.begin(), siblings.end(), &t), siblings.end());
      t.parent_ = nullptr;
    }
    for (Transform* child : t.children_)
      if (!child->GetSceneObject().tearingDown_) {
        child->parent_ = nullptr;
        child->MarkDirty();
      }
  }
  // Reversing the parents-first list puts children ahead of parents: root, A, A1, B becomes B, A1,
  // A, root. Systems are told about the components here, before any object of the subtree is
  // freed.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    SceneObject* go = *it;
    for (auto& c : go->components_) {
      c->destroyRequested_ = true;
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
        EndRoutinesOf(*b);  // the hooks may have started some
        RemoveFromLists(*b);
      }
      for (WorldSystem* s : systems_) s->ComponentDestroyed(*c);
    }
    go->activeInTree_ = false;
  }
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    SceneObject* go = *it;
    go->transform_->children_.clear();
    // Empties the entry in the moved list so TakeMovedTransforms does not hand out a freed
    // transform.
    if (go->transform_->movedIndex_ >= 0) moved_[go->transform_->movedIndex_] = nullptr;
    // This frees the object but keeps its slot, so other objects' slots and loops over objects_ by
    // index stay right until CompactLists.
    objects_[go->worldSlot_].reset();
    ++deadObjects_;
  }
}

// Suspended routines are freed and leave b.routines_ through StopRoutine. An id still there
// afterwards belongs to a routine that is running right now.
void World::EndRoutinesOf(Behaviour& b) {
  b.StopAllRoutines();
  if (b.routines_.empty()) return;
  // Still on the stack (a routine that tore down its own behaviour): it ends when it suspends,
  // with no owner left to tell.
  for (auto& r : routines_)
    if (r->owner == &b) r->owner = nullptr;
  b.routines_.clear();
}

// Same order as for a whole object: hooks, routines, lists, systems, then the erase that frees the
// component. The reference is dead once this returns.
void World::TearDownComponent(Component& component) {
  SceneObject& go = component.GetSceneObject();
  if (auto* b = dynamic_cast<Behaviour*>(&component)) {
    b->StopAllRoutines();
    if (b->created_ && b->enabled_ && go.activeInTree_) b->OnDisable();
    if (b->created_) b->OnDestroyed();
    EndRoutinesOf(*b);  // the hooks may have started some
    RemoveFromLists(*b);
  }
  for (WorldSystem* s : systems_) s->ComponentDestroyed(component);
  auto& list = go.components_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == &component) {
      list.erase(it);
      break;
    }
}

// Entries are set to null rather than erased, because RunHookList may be walking the same list by
// index.
void World::RemoveFromLists(Behaviour& b) {
  for (int l = 0; l < 3; ++l)
    if (b.listIndex_[l] >= 0) {
      lists_[l][b.listIndex_[l]] = nullptr;
      b.listIndex_[l] = -1;
      ++deadInLists_;
    }
  if (b.startQueued_) {
    std::replace(startQueue_.begin(), startQueue_.end(), &b, static_cast<Behaviour*>(nullptr));
    b.startQueued_ = false;
  }
}

// Must not run during a walk over these lists, since it shifts entries. Relative order is kept,
// and the stored indexes are rewritten to match.
void World::CompactLists() {
  if (deadInLists_ > 0) {
    for (int l = 0; l < 3; ++l) {
      auto& list = lists_[l];
      list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
      for (std::size_t i = 0; i < list.size(); ++i) list[i]->listIndex_[l] = int(i);
    }
    deadInLists_ = 0;
  }
  // Objects are packed only when more than 64 slots are empty and those exceed a quarter of the
  // list: 100 empty of 300 is packed, 100 empty of 1000 is left.
  if (deadObjects_ > 64 && deadObjects_ * 4 > objects_.size()) {
    objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
    for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->worldSlot_ = i;
    deadObjects_ = 0;
  }
}

// Expects a transform that is not listed yet. A second entry would overwrite movedIndex_, and
// TearDown could then clear only the later one.
void World::NoteMoved(Transform& t) {
  t.movedIndex_ = int(moved_.size());
  moved_.push_back(&t);
}

// Hands over the moves since the last call and starts a new list. Resetting movedIndex_ lets a
// transform be listed again on its next move.
void World::TakeMovedTransforms(std::vector<const Transform*>& out) {
  out.clear();
  for (Transform* t : moved_)
    if (t) {
      t->movedIndex_ = -1;
      out.push_back(t);
    }
  moved_.clear();
}

// ---------------------------------------------------------------- finding

SceneObject* World::FindByName(std::string_view name) const {
  // A linear scan in creation order, which packing preserves, so the oldest active match wins when
  // names repeat.
  for (const auto& o : objects_)
    if (o && o->ActiveInTree() && o->Name() == name) return o.get();
  return nullptr;
}

SceneObject* World::FindWithTag(std::string_view tag) const {
  for (const auto& o : objects_)
    if (o && o->Tag() == tag && o->ActiveInTree()) return o.get();
  return nullptr;
}

std::vector<SceneObject*> World::FindAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  for (const auto& o : objects_)
    if (o && o->Tag() == tag && o->ActiveInTree()) out.push_back(o.get());
  return out;
}

std::vector<SceneObject*> World::AllObjects() const {
  std::vector<SceneObject*> out;
  for (const auto& o : objects_)
    if (o) out.push_back(o.get());
  return out;
}

std::vector<SceneObject*> World::RootObjects() const {
  std::vector<SceneObject*> out;
  for (const auto& o : objects_)
    if (o && !o->GetTransform().Parent()) out.push_back(o.get());
  return out;
}

// ---------------------------------------------------------------- scenes

void World::LoadScene(std::string_view name) {
  // An empty build list lets any name through. The request is only recorded, and Frame carries it
  // out at its end; a later request in the same frame replaces an earlier one.
  bool known = buildScenes_.empty() ||
               std::find(buildScenes_.begin(), buildScenes_.end(), name) != buildScenes_.end();
  if (!known || !sceneSource_) {
    Log::Error("Scene \"" + std::string(name) + "\" is not in the build and cannot be loaded");
    return;
  }
  pendingScene_ = std::string(name);
  sceneLoadPending_ = true;
}

void World::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= int(buildScenes_.size())) {
    Log::Error("No scene has build index " + std::to_string(buildIndex));
    return;
  }
  LoadScene(buildScenes_[buildIndex]);
}

int World::ActiveSceneIndex() const {
  auto it = std::find(buildScenes_.begin(), buildScenes_.end(), activeScene_);
  return it == buildScenes_.end() ? -1 : int(it - buildScenes_.begin());
}

// Replaces the current scene at once: the new one is built asleep, the old roots not marked to be
// kept are destroyed, and then the new one wakes. If building fails, the partial scene is removed
// and the old one stays.
bool World::LoadSceneNow(std::string_view name) {
  // A copy is needed because PerformSceneLoad passes pendingScene_, which a hook can overwrite by
  // asking for another scene during this load.
  std::string sceneName(name);
  if (!sceneSource_) {
    Log::Error("No scene source is set");
    return false;
  }
  if (!buildScenes_.empty() && std::find(buildScenes_.begin(), buildScenes_.end(), name) == buildScenes_.end()) {
    Log::Error("Scene \"" + sceneName + "\" is not in the build and cannot be loaded");
    return false;
  }
  std::vector<SceneObject*> before = RootObjects();
  // New objects are appended, so slots from here on belong to the scene being built. The failure
  // path relies on this to find what to remove.
  const std::size_t firstNew = objects_.size();
  // The new scene sleeps until the old one is gone, so no hook sees the two side by side.
  BeginBuild();
  if (!sceneSource_(*this, sceneName)) {
    for (std::size_t i = firstNew; i < objects_.size(); ++i)
      if (objects_[i] && !objects_[i]->GetTransform().Parent()) Destroy(objects_[i].get());
    // Comes after the Destroy calls, so the leftovers are already marked and EndBuild does not
    // wake them.
    EndBuild({});
    FlushDestruction();
    CompactLists();
    Log::Error("Scene \"" + sceneName + "\" could not be loaded; \"" + activeScene_ + "\" stays");
    return false;
  }
  std::vector<SceneObject*> survivors;
  for (SceneObject* root : before) {
    if (root->keepAcrossScenes_) survivors.push_back(root);
    else Destroy(root);
  }
  FlushDestruction();
  CompactLists();
  EndSceneBoundWork();
  // Set before the new scene wakes, so its hooks already see the new scene as the active one.
  activeScene_ = sceneName;
  EndBuild({});
  // Kept roots are told last, once the new scene is awake. The tokens guard against one survivor's
  // hook, or the waking above, having brought down another.
  std::vector<std::shared_ptr<LifeToken>> lives;
  for (SceneObject* s : survivors) lives.push_back(s->Life());
  for (std::size_t i = 0; i < survivors.size(); ++i) {
    if (!lives[i]->alive) continue;
    for (Behaviour* b : survivors[i]->FindAllInChildren<Behaviour>())
      if (b->IsActiveAndEnabled()) b->OnSceneLoaded();
  }
  return true;
}

void World::EndSceneBoundWork() {
  for (auto& c : scheduled_)
    if (c->lasts == Lasts::WithScene) c->cancelled = true;
  // Ids are collected first because freeing a coroutine runs the destructors of its locals, which
  // may touch the routine list.
  std::vector<std::uint64_t> ending;
  for (const auto& r : routines_)
    if (r->lasts == Lasts::WithScene && !r->finished) ending.push_back(r->id);
  for (std::uint64_t id : ending) StopRoutine(id);
}

void World::PerformSceneLoad() {
  // Cleared before loading, so a request made by a hook during the load stays pending for the next
  // frame.
  sceneLoadPending_ = false;
  LoadSceneNow(pendingScene_);
}

// ---------------------------------------------------------------- the loop

void World::AddSystem(WorldSystem* system) {
  // Systems are called in the order they were added; adding one twice has no effect.
  if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void World::RemoveSystem(WorldSystem* system) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

// The count is taken before the first call, so behaviours added by a hook wait for the next pass.
// Those that have not started are skipped: physics steps come before the start phase in Frame, so
// a new behaviour gets its first step hook in a later frame.
void World::RunHookList(List list, void (Behaviour::*hook)()) {
  auto& entries = lists_[list];
  const std::size_t count = entries.size();
  for (std::size_t i = 0; i < count; ++i) {
    Behaviour* b = entries[i];
    if (!b || !b->started_ || !b->enabled_ || !b->GetSceneObject().activeInTree_) continue;
    (b->*hook)();
  }
}

// Behaviours activated by an OnStart are started in a following round of the same phase, before
// any frame hook. The round limit ends endless chains and leaves the rest queued.
void World::RunStartPhase() {
  for (int round = 0; round < 100 && !startQueue_.empty(); ++round) {
    auto queue = std::move(startQueue_);
    startQueue_.clear();
    for (Behaviour* b : queue) {
      if (!b) continue;
      b->startQueued_ = false;
      // One that went inactive or disabled meanwhile is queued again when it comes back.
      if (b->started_ || !b->IsActiveAndEnabled()) continue;
      // Set before the call, so switching the behaviour off and on inside OnStart does not queue
      // it again.
      b->started_ = true;
      b->OnStart();
    }
  }
}

void World::Frame(double frameSeconds, bool draw) {
  // Remembered so that a frame of another world run from inside this one gives the current world
  // back afterwards.
  World* outer = gCurrent;
  gCurrent = this;
  ++frameCount_;
  unscaledFrameTime_ = float(frameSeconds);
  unscaledTime_ += frameSeconds;
  frameTime_ = float(frameSeconds * timeScale_);
  time_ += frameSeconds * timeScale_;

  for (WorldSystem* s : systems_) s->ReadInput(*this);

  // Scaled time is saved up and spent in fixed steps. If the step were 0.02, a frame of 0.05 would
  // run two steps and keep 0.01 for the next. The small slack stops rounding from delaying a step
  // that is due.
  accumulator_ += double(frameTime_);
  int steps = 0;
  while (accumulator_ + kTimeEpsilon >= kPhysicsStep && steps < kMaxPhysicsSteps) {
    accumulator_ -= kPhysicsStep;
    fixedTime_ += kPhysicsStep;
    ++steps;
    inPhysicsStep_ = true;
    RunHookList(kStepList, &Behaviour::OnPhysicsStep);
    for (WorldSystem* s : systems_) s->SimulatePhysics(*this, kPhysicsStep);
    inPhysicsStep_ = false;
  }
  // Past the catch-up cap the backlog is dropped rather than carried into a spiral.
  if (accumulator_ >= kPhysicsStep) {
    // Fixed time still moves on by the whole steps that are dropped, so it does not lag behind.
    // With a step of 0.02 and 0.07 left over, it gains 0.06 and 0.01 remains.
    fixedTime_ += accumulator_ - std::fmod(accumulator_, double(kPhysicsStep));
    accumulator_ = std::fmod(accumulator_, double(kPhysicsStep));
  }

  RunStartPhase();
  RunHookList(kFrameList, &Behaviour::OnFrame);
  RunRoutines(false);
  RunScheduledCalls();
  RunHookList(kLateList, &Behaviour::OnLateFrame);
  if (draw)
    for (WorldSystem* s : systems_) s->Draw(*this);
  // Routines waiting for the end of the frame run even when drawing is off, and before
  // destruction, so they still see objects destroyed in this frame.
  RunRoutines(true);
  FlushDestruction();
  CompactLists();
  // Left to the end, when no hook list or routine pass of this frame is being walked.
  if (sceneLoadPending_) {
    PerformSceneLoad();
    CompactLists();
  }
  gCurrent = outer ? outer : this;
}

// ---------------------------------------------------------------- routines

RoutineHandle World::StartRoutine(Behaviour& owner, Routine routine, Lasts lasts) {
  // Takes over the coroutine handle, which StopRoutine or the world's destructor later frees. The
  // body runs at once up to its first wait, so the routine may already be finished when the handle
  // is returned.
  Routine::Handle h = routine.Release();
  if (!h) return {};
  auto state = std::make_unique<RoutineState>();
  state->id = nextRoutineId_++;
  state->handle = h;
  state->owner = &owner;
  state->lasts = lasts;
  RoutineState* raw = state.get();
  routines_.push_back(std::move(state));
  owner.routines_.push_back(raw->id);
  ResumeRoutine(*raw);
  return {raw->id};
}

// The wait is cleared first, so a suspension that sets none reads as "next frame". StopRoutine
// comes after running is reset; while it is set, StopRoutine would only note the request and not
// free the frame.
void World::ResumeRoutine(RoutineState& r) {
  r.running = true;
  r.lastRunFrame = frameCount_;
  r.handle.promise().wait = {};
  r.handle.resume();
  r.running = false;
  if (r.handle.done() || r.stopRequested) StopRoutine(r.id);
}

// Frees the coroutine and takes its id off the owner, but leaves the entry for RunRoutines to
// sweep, as that loop may be the caller.
void World::StopRoutine(std::uint64_t id) {
  for (auto& r : routines_) {
    if (r->id != id || r->finished) continue;
    if (r->running) {
      // It is on the stack right now; it ends when it next suspends.
      r->stopRequested = true;
      return;
    }
    r->finished = true;
    r->handle.destroy();
    r->handle = {};
    if (r->owner) {
      auto& mine = r->owner->routines_;
      mine.erase(std::remove(mine.begin(), mine.end(), id), mine.end());
    }
    return;
  }
}

// Ids count upwards, so one no longer in the list belongs to a routine that has ended and been
// swept.
bool World::IsRoutineRunning(RoutineHandle handle) const {
  if (!handle) return false;
  for (const auto& r : routines_)
    if (r->id == handle.id) return !r->finished;
  return false;
}

int World::RoutineCount() const {
  int n = 0;
  for (const auto& r : routines_) n += r->finished ? 0 : 1;
  return n;
}

// Runs twice a frame: once for ordinary waits and once for those waiting for the end of the frame.
// Routines started during a pass are beyond the saved count, having already run up to their first
// wait.
void World::RunRoutines(bool endOfFrame) {
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RoutineState& r = *routines_[i];
    if (r.finished) continue;
    const RoutineWait& wait = r.handle.promise().wait;
    bool due = false;
    if (endOfFrame) {
      due = wait.kind == RoutineWaitKind::EndOfFrame;
    } else if (r.lastRunFrame != frameCount_) {
      switch (wait.kind) {
        case RoutineWaitKind::None:
        case RoutineWaitKind::Frame: due = true; break;
        case RoutineWaitKind::Seconds: due = time_ + kTimeEpsilon >= wait.until; break;
        // If the awaited routine ends earlier in this same pass, the waiting one goes on now; if
        // it sits later in the list, it goes on next frame.
        case RoutineWaitKind::Routine: due = !IsRoutineRunning({wait.other}); break;
        case RoutineWaitKind::EndOfFrame: break;
      }
    }
    if (due) ResumeRoutine(r);
  }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const auto& r) { return r->finished; }),
                  routines_.end());
}

// ---------------------------------------------------------------- scheduled calls

void World::ScheduleCall(Behaviour& owner, std::string_view method, float delay, float interval, Lasts lasts) {
  // Checked here so that a wrong name is reported when the call is scheduled, not when it falls
  // due.
  const TypeInfo* type = owner.Type();
  if (!type || !type->FindMethod(method)) {
    Log::Error("Cannot schedule \"" + std::string(method) + "\": " + (type ? type->name : "the component") +
               " has no such method");
    return;
  }
  auto call = std::make_unique<ScheduledCall>();
  call->owner = &owner;
  call->life = owner.Life();
  call->method = std::string(method);
  // A negative delay counts as zero, and even then the call waits for the next RunScheduledCalls.
  call->due = Now() + double(std::max(0.0f, delay));
  call->interval = interval;
  call->lasts = lasts;
  scheduled_.push_back(std::move(call));
}

// An empty method name matches all calls of this owner. Entries are only marked, as this may be
// called from within a scheduled call.
void World::CancelScheduled(const Behaviour& owner, std::string_view method) {
  for (auto& c : scheduled_)
    if (c->owner == &owner && (method.empty() || c->method == method)) c->cancelled = true;
}

bool World::IsScheduled(const Behaviour& owner, std::string_view method) const {
  for (const auto& c : scheduled_)
    if (!c->cancelled && c->life->alive && c->owner == &owner && (method.empty() || c->method == method))
      return true;
  return false;
}

void World::RunScheduledCalls() {
  const std::size_t count = scheduled_.size();
  for (std::size_t i = 0; i < count; ++i) {
    for (int n = 0; n < kMaxCatchUpCalls; ++n) {
      ScheduledCall& c = *scheduled_[i];
      if (c.cancelled || !c.life->alive || time_ + kTimeEpsilon < c.due) break;
      // Marked before it runs, so a one-time method finds itself no longer scheduled and can
      // schedule itself again. A repeating call moves on from its due time rather than from now,
      // which keeps its rhythm; the smallest step of 0.0001 s makes an interval of zero still
      // advance.
      if (c.interval < 0) c.cancelled = true;
      else c.due += std::max(double(c.interval), 1e-4);
      // Look the call up again after it runs: it may schedule more and move the vector.
      Behaviour* owner = c.owner;
      std::string method = c.method;
      TypeRegistry::Invoke(*owner, method);
      if (scheduled_[i]->cancelled) break;
    }
  }
  scheduled_.erase(std::remove_if(scheduled_.begin(), scheduled_.end(),
                                  [](const auto& c) { return c->cancelled || !c->life->alive; }),
                   scheduled_.end());
}

// ---------------------------------------------------------------- physics notifications

void World::SendTrigger(SceneObject& object, Collider& other) {
  // The token is tested before each component, because a hook may bring the object down and its
  // component list with it. Behaviours must have declared the trigger hook and be created, active
  // and enabled to be told.
  auto life = object.Life();
  for (std::size_t i = 0; i < object.components_.size() && life->alive; ++i)
    if (auto* b = dynamic_cast<Behaviour*>(object.components_[i].get()))
      if ((b->hooks_ & kHookTrigger) && b->created_ && b->IsActiveAndEnabled()) b->OnTriggerEntered(other);
}

void World::SendContact(SceneObject& object, const Contact& contact) {
  // Guards the walk just as SendTrigger does, here for behaviours that declared the contact hook.
  auto life = object.Life();
  for (std::size_t i = 0; i < object.components_.size() && life->alive; ++i)
    if (auto* b = dynamic_cast<Behaviour*>(object.components_[i].get()))
      if ((b->hooks_ & kHookContact) && b->created_ && b->IsActiveAndEnabled()) b->OnContactEntered(contact);
}

}  // namespace grel
