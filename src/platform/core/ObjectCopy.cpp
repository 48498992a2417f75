/*
 * Copies an object tree in two passes that share one map from source to copy. CopyNode walks
 * depth-first, making objects and components and recording each pair; CopyObjectTree then copies
 * the registered fields with the finished map at hand.
 */
#include "platform/core/ObjectCopy.h"

#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"

namespace grel {
namespace {
using Pairs = std::vector<std::pair<const Component*, Component*>>;

SceneObject* CopyNode(const SceneObject& source, Transform* parent, CopyMap& map, Pairs& pairs,
                     const std::function<SceneObject*(std::string)>& make) {
  SceneObject* copy = make(source.Name());
  map.map[&source] = copy;
  // The transform gets its entry here because the component loop below passes over it.
  map.map[&source.GetTransform()] = &copy->GetTransform();
  copy->SetTag(source.Tag());
  copy->SetLayer(source.Layer());
  copy->SetActive(source.ActiveFlag());
  Transform& t = copy->GetTransform();
  const Transform& st = source.GetTransform();
  // The root copy stays unparented, whatever the source hangs under; its local values are still
  // taken over.
  if (parent) t.SetParent(parent, false);
  t.SetLocalPosition(st.LocalPosition());
  t.SetLocalRotation(st.LocalRotation());
  t.SetLocalScale(st.LocalScale());
  for (const auto& c : source.Components()) {
    if (dynamic_cast<const Transform*>(c.get())) continue;
    const TypeInfo* type = c->Type();
    // A skipped component gets no map entry and no pair, so the field pass never meets a null
    // type.
    if (!type || !type->create) {
      Log::Error("A component of \"" + source.Name() + "\" is not registered and is not copied");
      continue;
    }
    Component* added = copy->AddComponent(type->create());
    if (auto* from = dynamic_cast<const Behaviour*>(c.get()))
      if (auto* to = dynamic_cast<Behaviour*>(added)) to->SetEnabled(from->IsEnabled());
    map.map[c.get()] = added;
    // Only noted for now: a field may refer to an object further along the walk.
    pairs.emplace_back(c.get(), added);
  }
  for (Transform* child : st.Children()) CopyNode(child->GetSceneObject(), &t, map, pairs, make);
  return copy;
}
}  // namespace

SceneObject* CopyObjectTree(const SceneObject& source, const std::function<SceneObject*(std::string)>& make) {
  CopyMap map;
  Pairs pairs;
  SceneObject* root = CopyNode(source, nullptr, map, pairs, make);
  // Fields after the whole tree exists, so inner references find their copies.
  for (auto& [from, to] : pairs)
    for (const FieldInfo& field : from->Type()->fields) field.copy(*from, *to, map);
  return root;
}

}  // namespace grel
