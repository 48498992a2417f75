/*
 * Builds the notice as a canvas with one text line, keeps its root across scene loads, and lets
 * the component on that root count the time and destroy it.
 */
#include "app/StoreNotice.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/data/PersistentStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace grel {

StoreNotice* StoreNotice::ShowPending(World& world) {
  const std::optional<std::string> notice = PersistentStore::TakeNotice();
  if (!notice) return nullptr;
  SceneObject* root = world.CreateObject("Store Notice");
  auto* canvas = root->AddComponent<Canvas>();
  canvas->referenceWidth = 1280.0f;  // a landscape line, which a portrait phone still fits
  canvas->referenceHeight = 720.0f;
  canvas->sortOrder = 1000;
  SceneObject* label = world.CreateObject("Text", &root->GetTransform());
  auto* rect = label->AddComponent<UiRect>();
  rect->anchorMin = {0.0f, 1.0f};
  rect->anchorMax = {1.0f, 1.0f};
  rect->pivot = {0.5f, 1.0f};
  // The anchors already span the full width, so the negative width is an inset: 1280 - 40 = 1240
  // units at the reference width.
  rect->size = {-40.0f, 130.0f};
  auto* text = label->AddComponent<UiText>();
  text->text = *notice;
  text->fontSize = 26.0f;
  text->effect = TextEffect::Outline;
  world.KeepAcrossScenes(root);
  return root->AddComponent<StoreNotice>();
}

void StoreNotice::OnFrame() {
  shown_ += Time::UnscaledFrameTime();
  // Destroying the root takes the text with it, as the label is its child.
  if (shown_ >= seconds) World::Current().Destroy(&GetSceneObject());
}

}  // namespace grel
