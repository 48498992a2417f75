/*
 * Shows one pattern file as a playable board and lays it again on a change of the file, on Enter,
 * or some time after a goal or a death. These paths meet in Reload, which reads the file, swaps
 * the board, writes the caption and hands the new pattern to PlacePlayer. That sets down the
 * player, wakes the pattern's characters and moves the camera. stamp_ remembers which state of the
 * file was last tried, and over_ keeps a finished round from scheduling a second reload.
 */
#include "app/PatternPreview.h"

#include <fstream>
#include <sstream>

#include "patterns/Pattern.h"
#include "patterns/PatternFile.h"
#include "patterns/PatternStrip.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/TemplateStore.h"
#include "platform/input/Input.h"
#include "platform/ui/UiText.h"
#include "shell/SmoothFollowCamera2D.h"
#include "tileworld/GrelCharacterController.h"
#include "tileworld/GrelPlayerController.h"
#include "tileworld/PatternSettings.h"

namespace grel {
namespace {

// Searches depth first, the root itself before its children, and returns the first match or null.
Transform* FindNamed(Transform& root, const std::string& name) {
  if (root.GetSceneObject().Name() == name) return &root;
  for (Transform* child : root.Children())
    if (Transform* found = FindNamed(*child, name)) return found;
  return nullptr;
}

// Bit a of the mask stands for cell a: mask 5 with width 5 gives "0 2", and a mask with no bit set
// below width gives "none".
std::string Cells(int mask, int width) {
  std::string out;
  for (int a = 0; a < width; ++a)
    if (mask >> a & 1) out += (out.empty() ? "" : " ") + std::to_string(a);
  return out.empty() ? "none" : out;
}

// A file that cannot be looked at yields the default time instead of an exception. While it stays
// missing the stamp stays equal, so the message is not raised again until the file returns.
std::filesystem::file_time_type StampOf(const std::string& path) {
  std::error_code ec;
  auto t = std::filesystem::last_write_time(path, ec);
  return ec ? std::filesystem::file_time_type{} : t;
}

}  // namespace

void PatternPreview::OnStart() { Reload(); }

void PatternPreview::OnFrame() {
  if (Input::KeyPressed(Key::Enter)) Reload();
  sinceCheck_ += Time::UnscaledFrameTime();
  if (sinceCheck_ < checkInterval) return;
  sinceCheck_ = 0;
  if (StampOf(file) != stamp_) Reload();
}

void PatternPreview::Reload() {
  // Drops a restart still waiting from a goal or a death; otherwise it would wipe the board laid
  // here a moment later.
  CancelScheduled("Reload");
  over_ = false;
  // Taken before the file is read, so a save that lands during the reading shows up as a new stamp
  // at the next check. Being set ahead of the error returns, it also lets a bad file be reported
  // once rather than at each check.
  stamp_ = StampOf(file);
  if (file.empty()) {
    Show("No pattern file: start with --pattern FILE", true);
    return;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Show(file + ": cannot be read", true);
    return;
  }
  std::ostringstream text;
  text << in.rdbuf();
  PatternLayout layout;
  PatternError error;
  // Reading comes before anything is removed, so an error leaves the old board and player in
  // place.
  if (!PatternFile::Read(text.str(), file, layout, error)) {
    Log::Error(error.Text());
    std::string place = error.file + (error.line > 0 ? ":" + std::to_string(error.line) + ":" + std::to_string(error.column) : "");
    Show(place + "\n" + error.reason, true);
    return;
  }
  if (!board) return;
  // The player is copied into the world on its own, not through the board, so it is removed
  // separately.
  if (player_) GetWorld()->Destroy(player_.Get());
  board->Clear();
  SceneObject* copy = board->Add(*layout.root);
  // The copy stands on its own: the template is read afresh next time.
  std::vector<SceneObject*> tree;
  for (Transform* t : layout.root->FindAllInChildren<Transform>(true)) tree.push_back(&t->GetSceneObject());
  // Must follow Add, which copies from these objects, and comes before the test of copy so that
  // the template goes even when Add returns null.
  TemplateStore::Discard(tree);
  if (!copy) return;
  const Pattern& p = *copy->GetComponent<Pattern>();
  std::string kind = Pattern::TypeName(p.type);
  if (p.type == Pattern::Type::Enemy) kind += " " + Pattern::EnemyTypeName(p.enemyType);
  Show(copy->Name() + " - " + kind + "\nin at " + Cells(p.bottomEntrances, layout.width) + ", out at " +
           Cells(p.topEntrances, layout.width),
       false);
  PlacePlayer(*copy);
}

// Expects a pattern whose root carries a Pattern component. Without a player template it returns
// at once, so the characters are not activated and the camera stays where it was.
void PatternPreview::PlacePlayer(SceneObject& pattern) {
  if (!playerPrefab) return;
  Vec3 at;
  if (Transform* start = FindNamed(pattern.GetTransform(), "Start_Symbol")) {
    at = start->Position();
  } else {
    // Where a player comes in from the pattern before: the first near-end entrance.
    const Pattern& p = *pattern.GetComponent<Pattern>();
    int width = PatternSettings::gridX > 0 ? PatternSettings::gridX : 1;
    // Stops at the lowest set bit: an entrance mask of 4 with width 5 gives column 2. With no
    // entrance it ends on the last column, 4, so the cell is still inside the grid.
    int across = 0;
    while (across < width - 1 && !(p.bottomEntrances >> across & 1)) ++across;
    at = pattern.GetTransform().PointToWorld(PatternFile::CellPosition(across, p.gridZ - 1, width, p.gridZ));
  }
  at += Vec3(0, PatternSettings::playerYOffset, 0);
  SceneObject* player = GetWorld()->Copy(*playerPrefab, at, math::FromEuler({0, 90, 0}));
  player_ = Ref<SceneObject>(player);
  if (auto* controller = player->GetComponent<GrelPlayerController>()) {
    controller->lives = lives;
    controller->activate = true;
  }
  // The pattern's own characters start moving with the player.
  for (auto* character : pattern.FindAllInChildren<GrelCharacterController>(true)) character->activate = true;
  if (cameraFollower) {
    cameraFollower->target = Ref<Transform>(&player->GetTransform());
    Transform& cam = cameraFollower->GetTransform();
    Vec3 c = cam.Position();
    // The follower's minimum, when enabled, replaces the player's x; the camera keeps its own
    // height.
    float x = cameraFollower->horizontalMinEnabled ? cameraFollower->horizontalMin : at.x;
    cam.SetPosition({x + cameraFollower->targetOffset.x, c.y, at.z + cameraFollower->targetOffset.z});
  }
}

void PatternPreview::Show(const std::string& text, bool problem) {
  if (!captionText) return;
  captionText->SetText(text);
  captionText->color = problem ? Color{1, 0.45f, 0.4f, 1} : Color{1, 1, 1, 0.9f};
}

void PatternPreview::ReachedGoal() {
  // Further goal or death events during the delay are ignored; Reload clears the flag.
  if (over_) return;
  over_ = true;
  ScheduleCall("Reload", restartDelay);
}

void PatternPreview::PlayerDead() { ReachedGoal(); }

void RegisterPatternPreviewTypes() {
  TypeRegistry::Register<PatternPreview>("PatternPreview")
      .Field("playerPrefab", &PatternPreview::playerPrefab)
      .Field("board", &PatternPreview::board)
      .Field("cameraFollower", &PatternPreview::cameraFollower)
      .Field("captionText", &PatternPreview::captionText)
      .Field("lives", &PatternPreview::lives)
      .Field("checkInterval", &PatternPreview::checkInterval)
      .Field("restartDelay", &PatternPreview::restartDelay)
      .Method("Reload", &PatternPreview::Reload)
      .Method("ReachedGoal", &PatternPreview::ReachedGoal)
      .Method("PlayerDead", &PatternPreview::PlayerDead);
}

}  // namespace grel
