/*
 * Builds the notice from plain scene objects: a root with its own canvas, a plate under it and the
 * text under the plate. The component on the root counts the time and in the end destroys that
 * root object.
 */
#include "android/ShareNotice.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace grel {
namespace {
constexpr int kOverEverything = 1000;
}  // namespace

void ShareNotice::Show(const std::string& text) {
  World* world = World::CurrentOrNull();
  if (!world) return;
  // Must come before the new notice is made, or the search would find and destroy that one too.
  for (ShareNotice* old : world->FindComponents<ShareNotice>(true)) world->Destroy(&old->GetSceneObject());

  SceneObject* root = world->CreateObject(kObjectName);
  root->AddComponent<Canvas>()->sortOrder = kOverEverything;
  // This component makes the object findable by the next Show() and runs its timer.
  root->AddComponent<ShareNotice>();
  // A dark plate keeps the line readable over any screen.
  SceneObject* plate = world->CreateObject("Plate", &root->GetTransform());
  auto* rect = plate->AddComponent<UiRect>();
  rect->anchorMin = {0.05f, 0.08f};
  rect->anchorMax = {0.95f, 0.08f};
  rect->size = {0, 120};
  auto* image = plate->AddComponent<UiImage>();
  image->color = {0.05f, 0.05f, 0.08f, 0.75f};
  image->shape = UiShape::RoundedRect;
  image->cornerRadius = 40;
  SceneObject* label = world->CreateObject("Text", &plate->GetTransform());
  auto* ui = label->AddComponent<UiText>();
  ui->text = text;
  ui->fontSize = 54;
  ui->effect = TextEffect::Outline;
}

void ShareNotice::OnFrame() {
  // Summed frame by frame, so the notice goes in the first frame that brings the total to
  // kSeconds: with frames of 1/16 second, the fortieth.
  shown_ += Time::UnscaledFrameTime();
  if (shown_ >= kSeconds) GetWorld()->Destroy(&GetSceneObject());
}

}  // namespace grel
