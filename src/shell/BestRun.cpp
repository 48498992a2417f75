/*
 * Records a run's input and seed, and plays a kept recording back through the same path. OnCreate
 * puts a Tape between the input system and its live source, so each frame's events pass through it
 * in either mode. Watch leaves the loaded recording in pending_, and the keeper created by the
 * opened scene takes it from there. At the end OnDestroyed restores the live source and Finish
 * writes the recording if the result key rose.
 */
#include "shell/BestRun.h"

#include <chrono>
#include <climits>
#include <cstdio>
#include <system_error>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/data/PersistentStore.h"
#include "platform/data/StoreDisk.h"
#include "platform/input/Input.h"
#include "platform/input/InputReplay.h"
#include "platform/input/InputSource.h"
#include "platform/input/InputSystem.h"
#include "shell/ModeSurvivors.h"

namespace grel {

// Between the player's input and the game while a keeper lives: records what passes, or, in a
// replay, hands the game the recording and only watches the player's input for a skip.
class BestRun::Tape : public InputSource {
 public:
  Tape(InputSource* live, std::optional<InputRecording> replay) : live_(live) {
    if (replay) replay_ = std::make_unique<InputReplay>(std::move(*replay));
  }

  void CollectFrame(std::vector<InputEvent>& out) override {
    // Frames count from the keeper's creation in both modes, so a recording's frame numbers start
    // at 0.
    const std::uint64_t frame = frame_++;
    if (replay_) {
      // The player's events go into a list of their own, so during a replay they can set skip but
      // never reach the game through out.
      std::vector<InputEvent> player;
      if (live_) live_->CollectFrame(player);
      for (const InputEvent& e : player)
        if (e.kind == InputEvent::Kind::TouchDown || e.kind == InputEvent::Kind::KeyDown) skip = true;
      replay_->CollectFrame(out);
      return;
    }
    // Events already in out before this call are not the live source's and stay unrecorded.
    const std::size_t first = out.size();
    if (live_) live_->CollectFrame(out);
    // The limits bound only the recording: every event is already in out by now. One dropped by
    // the per-frame limit still counts towards kMaxEvents.
    for (std::size_t i = first; i < out.size() && events_ < InputRecording::kMaxEvents; ++i, ++events_) {
      std::vector<InputEvent>& inFrame = recording.frames[frame];
      if (inFrame.size() < InputRecording::kMaxEventsPerFrame) inFrame.push_back(out[i]);
    }
  }

  std::uint64_t Frames() const { return frame_; }
  bool ReplayOver() const { return replay_ && frame_ >= replay_->Recording().FramesToReplay(); }

  InputRecording recording;
  bool skip = false;

 private:
  InputSource* live_;
  std::unique_ptr<InputReplay> replay_;
  std::uint64_t frame_ = 0;
  std::size_t events_ = 0;
};

namespace {

std::string Today() {
  const auto day = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  const std::chrono::year_month_day ymd{day};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(ymd.year()), unsigned(ymd.month()), unsigned(ymd.day()));
  return text;
}

// The refused file goes aside, so the next best run can be written and the player's file is kept.
void MoveAside(const std::filesystem::path& file) {
  std::error_code ec;
  // A second refused Game1.txt on 2027-01-04 becomes "Game1.damaged-2027-01-04-2.txt". After 99
  // taken names the file stays where it is.
  for (int n = 1; n < 100; ++n) {
    const std::filesystem::path aside =
        file.parent_path() / (file.stem().string() + ".damaged-" + Today() + (n > 1 ? "-" + std::to_string(n) : "") +
                              file.extension().string());
    // symlink_status does not follow links, so a dangling link counts as a taken name.
    if (std::filesystem::exists(std::filesystem::symlink_status(aside, ec))) continue;
    std::filesystem::rename(file, aside, ec);
    if (ec) Log::Error("Best run '" + file.string() + "' could not be moved aside: " + ec.message());
    else Log::Warning("Best run '" + file.string() + "' was kept as '" + aside.string() + "'");
    return;
  }
}

}  // namespace

// The mode becomes part of a path, so a name that IsSceneName rejects gives an empty path, which
// callers treat as no run.
std::filesystem::path BestRun::FileOf(std::string_view mode) {
  const std::filesystem::path& store = PersistentStore::File();
  if (store.empty() || !InputRecording::IsSceneName(mode)) return {};
  return store.parent_path() / "runs" / (std::string(mode) + ".txt");
}

std::optional<InputRecording> BestRun::LoadRun(std::string_view mode) {
  const std::filesystem::path file = FileOf(mode);
  std::error_code ec;
  if (file.empty() || !std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return std::nullopt;
  std::optional<InputRecording> run = InputRecording::Load(file);
  // A recording can parse and still be unusable here: without a seed or a length it cannot be
  // replayed as a whole run.
  if (run && (run->scene != std::string(mode) || !run->seed || !run->length)) {
    Log::Error("Best run '" + file.string() + "' line 1: not a whole run of " + std::string(mode));
    run.reset();
  }
  if (!run) MoveAside(file);
  return run;
}

bool BestRun::HasRun(std::string_view mode) {
  const std::filesystem::path file = FileOf(mode);
  std::error_code ec;
  return !file.empty() && std::filesystem::is_regular_file(file, ec);
}

bool BestRun::Watch(World& world, std::string_view mode) {
  // Finish must come before LoadRun, so that a best run just played is the one loaded. It sets
  // kept_, so the keeper's destruction will not write it again.
  if (instance && instance->mode == mode) instance->Finish();
  std::optional<InputRecording> run = LoadRun(mode);
  if (!run) return false;
  // The run started from a fresh visit: nothing a mode keeps across its reloads goes along.
  ModeSurvivors::End(world, ModeSurvivors::Kinds());
  pending_ = std::move(run);
  world.LoadScene(mode);
  return true;
}

void BestRun::ForgetWatch() { pending_.reset(); }

bool BestRun::IsReplaying() { return instance && instance->replaying_; }

void BestRun::OnCreate() {
  if (instance && instance.Get() != this) {
    SetEnabled(false);  // a reloaded scene's copy beside the level mode's survivor
    return;
  }
  instance = Ref<BestRun>(this);
  World& world = *GetWorld();
  system_ = world.FindSystem<InputSystem>();
  live_ = system_ ? system_->Source() : nullptr;
  std::optional<InputRecording> replay;
  // A recording for another mode is not used, and the reset below drops it. The reset is also
  // needed after the move, since a moved-from optional still holds a value.
  if (pending_ && pending_->scene == mode) replay = std::move(pending_);
  pending_.reset();
  // The flag and the seed are both read before replay is moved into the tape.
  replaying_ = replay.has_value();
  // Drawn from the generator as it stands, then the whole run follows from it.
  seed_ = replaying_ ? *replay->seed : std::uint64_t(Random::Between(0, INT_MAX));
  tape_ = std::make_shared<Tape>(live_, std::move(replay));
  tape_->recording.screenWidth = Input::ScreenWidth();
  tape_->recording.screenHeight = Input::ScreenHeight();
  tape_->recording.seed = seed_;
  tape_->recording.frameTime = 1.0 / 60.0;
  tape_->recording.scene = mode;
  Random::Seed(seed_);
  // Taken before play starts, as WouldKeep compares the later stored best with this value.
  bestAtStart_ = PersistentStore::GetInt(resultKey, 0);
  if (system_) {
    // Both the run and its replay start with nothing held.
    system_->Reset();
    // The system gets a plain pointer while tape_ owns the object, so OnDestroyed has to take it
    // out again.
    system_->SetSource(tape_.get());
  }
  ShowMark();
}

void BestRun::ShowMark() {
  if (!replayMark) return;
  Transform& mark = replayMark->GetTransform();
  // Only the mark's children are switched; the mark object itself keeps its state.
  for (int i = 0; i < mark.ChildCount(); ++i) mark.GetChild(i)->GetSceneObject().SetActive(replaying_);
}

// The level mode's survivor finds the mark its reloaded scene brings.
void BestRun::OnSceneLoaded() {
  if (instance.Get() != this) return;
  if (SceneObject* mark = GetWorld()->FindByName("ReplayMark")) replayMark = Ref<SceneObject>(mark);
  ShowMark();
}

void BestRun::Skip() {
  if (tape_) tape_->skip = true;
}

void BestRun::OnFrame() {
  // ending_ lets the scene change be requested only once, though frames may still pass before it
  // happens.
  if (!replaying_ || ending_ || !tape_) return;
  if (tape_->skip || tape_->ReplayOver()) {
    ending_ = true;
    GetWorld()->LoadScene(afterScene);
  }
}

bool BestRun::WouldKeep() const {
  if (replaying_ || kept_ || !tape_ || resultKey.empty()) return false;
  // Strictly greater: a run that only equals the old best, say 120 against 120, is not kept.
  return PersistentStore::GetInt(resultKey, 0) > bestAtStart_;
}

void BestRun::Finish() {
  if (!WouldKeep()) return;
  const std::filesystem::path file = FileOf(mode);
  if (file.empty()) return;
  kept_ = true;
  // Set at the end because the length counts frames without input too, which leave no entry in the
  // recording.
  tape_->recording.length = tape_->Frames();
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  StoreDisk disk;
  const std::filesystem::path temporary = file.parent_path() / (file.filename().string() + ".tmp");
  const int failed = disk.Write(temporary, tape_->recording.ToText());
  // A failed write skips the rename, so the old run is replaced only by a fully written file.
  const int renamed = failed ? failed : disk.Rename(temporary, file);
  if (renamed != 0) {
    Log::Error("Best run '" + file.string() + "' could not be written: " + std::error_code(renamed, std::generic_category()).message() +
               "; the previous one, if any, is kept");
    disk.Remove(temporary);
    return;
  }
  disk.SyncFolder(file.parent_path());
  Log::Info("Best run of " + mode + " kept in '" + file.string() + "'");
}

void BestRun::OnDestroyed() {
  if (instance.Get() != this) return;
  // The live source goes back only if the tape is still installed; a source set by other code
  // since then is left alone.
  if (system_ && system_->Source() == tape_.get()) system_->SetSource(live_);
  Finish();
  instance.Reset();
}

}  // namespace grel
