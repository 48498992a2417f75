#pragma once
// Deep copy of an object tree: objects, components and their registered field values, with
// references into the source tree remapped to the copy. Used for template copies in a world and
// for templates built from other templates in the resource store.
#include <functional>
#include <string>

#include "platform/core/SceneObject.h"

namespace grel {

// `make` creates one empty object (in a world under construction, or detached). The copy is
// returned without any hooks having run; its root has no parent.
SceneObject* CopyObjectTree(const SceneObject& source, const std::function<SceneObject*(std::string)>& make);

}  // namespace grel
