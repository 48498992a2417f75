#pragma once
// For the mode's button components: a click of the interface button on the component's own
// object calls the component's OnClick.
#include <functional>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiButton.h"

namespace grel {

template <class T>
void ListenToOwnButton(T& self) {
  auto* button = self.template GetComponent<UiButton>();
  if (!button) {
    Log::Warning("\"" + self.GetSceneObject().Name() + "\" has no UiButton to listen to");
    return;
  }
  Ref<T> listener(&self);
  button->onClick.AddListener(std::function<void()>([listener] {
    if (listener) listener->OnClick();
  }));
}

}  // namespace grel
