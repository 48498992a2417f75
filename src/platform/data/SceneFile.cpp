/*
 * Turns YAML text into object trees for scenes and templates, writes a template back as YAML, and
 * reads the list of scenes. Scenes and templates share FileBuilder; its caller supplies the
 * functions that make and copy objects. Reading takes two passes: BuildObject makes the tree while
 * fields queue their object references, then ResolvePending looks those up and binds them. The
 * first error throws a LoadError, which the entry points log with its place before they drop what
 * was built.
 */
#include "platform/data/SceneFile.h"

#include <map>
#include <set>

#include <yaml-cpp/yaml.h>

#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectCopy.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/ResourceText.h"
#include "platform/data/TemplateStore.h"
#include "platform/data/YamlText.h"

namespace grel {
namespace {

// More objects than any hand-made scene or template holds (template copies counted whole): a
// file past it is not ours, and building it would only take minutes and gigabytes.
constexpr std::size_t kMaxObjects = 20000;

// BuildObject refuses a key outside this set, so a misspelt one is an error and not silently
// ignored. A new object key has to be added here as well as read there.
const std::set<std::string> kObjectKeys = {"name", "id", "tag", "layer", "active", "position",
                                           "euler", "scale", "template", "components", "children"};

// Builds the objects of one file and resolves its references once everything exists.
class FileBuilder final : public LoadContext {
 public:
  using Make = std::function<SceneObject*(std::string)>;
  using CopyOf = std::function<SceneObject*(const SceneObject&)>;

  // `make` and `copy` decide where the objects live. The builder holds plain pointers and frees
  // nothing, so after a failure the caller has to discard what Created() lists.
  FileBuilder(Make make, CopyOf copy) : make_(std::move(make)), copy_(std::move(copy)) {}

  void ResolveObject(const YAML::Node& node, std::function<bool(SceneObject*)> bind) override {
    // The target may not exist yet, so the reference waits. A YAML::Node is a handle on shared
    // data, so the kept copy still has its mark for a later error.
    pending_.push_back({node, std::move(bind)});
  }

  // Starts from a template copy or a bare object, lays the given keys over it, then recurses into
  // the children. Keys left out keep the value the copy or new object came with.
  SceneObject* BuildObject(const YAML::Node& n, Transform* parent, const std::string& parentPath) {
    if (!n.IsMap()) FailAt(n, "expected an object (a map with name, components, children ...)");
    for (const auto& kv : n) {
      const std::string key = ReadScalar<std::string>(kv.first, "a key");
      if (!kObjectKeys.count(key)) FailAt(kv.first, "unknown object key " + QuotedValue(key));
    }
    SceneObject* go;
    if (n["template"]) {
      std::string path = ReadScalar<std::string>(n["template"], "a template path");
      SceneObject* source = TemplateStore::Load(path);
      if (!source) FailAt(n["template"], "no usable template " + QuotedValue(path));
      // Counted before the copy is made, so the excess is never built. After 19,990 objects a
      // template of 10 still fits (20,000) and one of 11 is refused.
      CountObjects(n, source->FindAllInChildren<Transform>(true).size());
      go = copy_(*source);
    } else {
      CountObjects(n, 1);
      go = make_("SceneObject");
    }
    // Listed before the remaining keys are read, so that cleanup finds the object whichever of
    // them fails. Of a template copy only the top object is listed.
    created_.push_back(go);
    if (n["name"]) go->SetName(ReadScalar<std::string>(n["name"], "a name"));
    if (n["tag"]) go->SetTag(ReadScalar<std::string>(n["tag"], "a tag"));
    if (n["layer"]) go->SetLayer(ReadLayer(n["layer"]));
    if (n["active"]) go->SetActive(ReadScalar<bool>(n["active"], "true or false"));
    Transform& t = go->GetTransform();
    if (parent) t.SetParent(parent, false);
    Vec3 v;
    if (n["position"]) {
      ReadFloats(n["position"], &v.x, 3, 3, "[x, y, z]");
      t.SetLocalPosition(v);
    }
    if (n["euler"]) {
      ReadFloats(n["euler"], &v.x, 3, 3, "[x, y, z] in degrees");
      t.SetLocalEuler(v);
    }
    if (n["scale"]) {
      ReadFloats(n["scale"], &v.x, 3, 3, "[x, y, z]");
      t.SetLocalScale(v);
    }
    // Taken after the name is set, so a renamed template copy is found under its new name. Objects
    // that came inside the copy are not entered, so {object: path} cannot reach them.
    std::string path = parentPath.empty() ? go->Name() : parentPath + "/" + go->Name();
    paths_.emplace(path, go);  // the first object of a path wins
    if (n["id"]) {
      std::string id = ReadScalar<std::string>(n["id"], "an id");
      if (!ids_.emplace(id, go).second) FailAt(n["id"], "the id " + QuotedValue(id) + " is used twice");
    }
    if (const YAML::Node comps = n["components"]) {
      if (!comps.IsSequence()) FailAt(comps, "expected a list of components");
      // A second entry of a type would read into the same component again, over references
      // still waiting to be bound: refused.
      std::map<const TypeInfo*, int> listed;
      for (const auto& c : comps) BuildComponent(*go, c, listed);
    }
    if (const YAML::Node kids = n["children"]) {
      if (!kids.IsSequence()) FailAt(kids, "expected a list of children");
      for (const auto& k : kids) BuildObject(k, &t, path);
    }
    return go;
  }

  // Runs once the whole tree exists, so a reference may point forward in the file. A bind must not
  // call ResolveObject, which would grow pending_ under this loop.
  void ResolvePending() {
    for (auto& p : pending_) {
      SceneObject* target = Lookup(p.node);
      if (!p.bind(target))
        FailAt(p.node, QuotedValue(target->Name()) + " does not fit here (no component of the needed kind or method)");
    }
  }

  const std::vector<SceneObject*>& Created() const { return created_; }

 private:
  struct Pending {
    YAML::Node node;
    std::function<bool(SceneObject*)> bind;
  };

  static int ReadLayer(const YAML::Node& n) {
    std::string text = ReadScalar<std::string>(n, "a layer name or number");
    int named = Layers::NameToLayer(text);
    if (named >= 0) return named;
    try {
      std::size_t used = 0;
      // stoi stops at the first character it cannot use and throws when there is no number. "12"
      // uses both characters and gives 12; "12a" uses 2 of 3 and "32" is out of range, so both are
      // refused.
      int number = std::stoi(text, &used);
      if (used == text.size() && number >= 0 && number < 32) return number;
    } catch (...) {
    }
    FailAt(n, "unknown layer " + QuotedValue(text));
  }

  void CountObjects(const YAML::Node& at, std::size_t count) {
    objects_ += count;
    if (objects_ > kMaxObjects) FailAt(at, "more than " + std::to_string(kMaxObjects) + " objects in one file");
  }

  // Reads one entry of `components:`; `listed` holds the types read so far and their lines.
  void BuildComponent(SceneObject& go, const YAML::Node& c, std::map<const TypeInfo*, int>& listed) {
    if (!c.IsMap() || !c["type"]) FailAt(c, "a component needs a type");
    std::string typeName = ReadScalar<std::string>(c["type"], "a component type");
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type) FailAt(c["type"], "unknown component type " + QuotedValue(typeName));
    const int line = c.Mark().line + 1;
    if (const auto [it, fresh] = listed.emplace(type, line); !fresh)
      FailAt(c, "the component " + QuotedValue(typeName) + " is given twice on this object (lines " +
                    std::to_string(it->second) + " and " + std::to_string(line) + ")");
    Component* target = nullptr;
    if (type->type == typeid(Transform)) {
      target = &go.GetTransform();
    } else {
      // On a template copy, an entry overrides the copy's component of that type.
      for (const auto& existing : go.Components())
        if (existing->Type() == type) {
          target = existing.get();
          break;
        }
      if (!target) {
        // Reached only when the object has no component of exactly this type, so a type without
        // `create` can still be overridden on a template copy that has it.
        if (!type->create) FailAt(c["type"], QuotedValue(typeName) + " cannot be created from a file");
        target = go.AddComponent(type->create());
      }
    }
    for (const auto& kv : c) {
      const std::string key = ReadScalar<std::string>(kv.first, "a field name");
      // `type` and `enabled` are taken before the field lookup, so a component field with either
      // name could not be set from a file.
      if (key == "type") continue;
      if (key == "enabled") {
        if (auto* b = dynamic_cast<Behaviour*>(target)) b->SetEnabled(ReadScalar<bool>(kv.second, "true or false"));
        else FailAt(kv.first, QuotedValue(typeName) + " cannot be disabled");
        continue;
      }
      const FieldInfo* field = type->FindField(key);
      if (!field) FailAt(kv.first, QuotedValue(typeName) + " has no field " + QuotedValue(key));
      // The builder is passed as the context, so a field that refers to an object can queue itself
      // through ResolveObject.
      field->read(*target, kv.second, *this);
    }
  }

  // An id is tried before a path, so an id equal to another object's path hides that path. For
  // {template: path} no copy is made, unlike in BuildObject.
  SceneObject* Lookup(const YAML::Node& n) {
    if (!n.IsMap()) FailAt(n, "expected {object: path} or {template: path}");
    if (const YAML::Node o = n["object"]) {
      std::string key = ReadScalar<std::string>(o, "an object id or path");
      if (auto it = ids_.find(key); it != ids_.end()) return it->second;
      if (auto it = paths_.find(key); it != paths_.end()) return it->second;
      FailAt(o, "no object " + QuotedValue(key) + " in this file");
    }
    if (const YAML::Node t = n["template"]) {
      std::string path = ReadScalar<std::string>(t, "a template path");
      SceneObject* found = TemplateStore::Load(path);
      if (!found) FailAt(t, "no usable template " + QuotedValue(path));
      return found;
    }
    FailAt(n, "expected {object: path} or {template: path}");
  }

  Make make_;
  CopyOf copy_;
  std::vector<Pending> pending_;
  std::vector<SceneObject*> created_;
  std::map<std::string, SceneObject*> ids_;
  std::map<std::string, SceneObject*> paths_;
  std::size_t objects_ = 0;
};

void Report(std::string_view where, const LoadError& e) { Log::Error(e.Describe(where)); }

// Runs one reading step, turning a stray yaml-cpp exception into a refusal at its place.
template <class Step>
void Guarded(Step&& step) {
  try {
    step();
  } catch (const YAML::Exception& e) {
    // `msg` is the bare reason; what() of a YAML::Exception already holds a line and column, which
    // Describe would then give a second time.
    throw LoadError(e.msg, e.mark.line >= 0 ? e.mark.line + 1 : 0, e.mark.line >= 0 ? e.mark.column + 1 : 0);
  }
}

// Names objects of the tree being written by their path, templates by resource path.
class TreeNamer final : public SaveContext {
 public:
  explicit TreeNamer(const SceneObject& root) { Walk(root, ""); }
  YAML::Node NameObject(const SceneObject* object) override {
    YAML::Node n;
    if (!object) return YAML::Node(YAML::NodeType::Null);
    // The constructor has walked the whole tree, so objects not yet written have their paths too.
    // The tree is asked before the store, so a template's links to its own objects stay inside its
    // file. An object found in neither becomes null.
    if (auto it = paths_.find(object); it != paths_.end()) {
      n["object"] = it->second;
      return n;
    }
    std::string tmpl = TemplateStore::PathOf(object);
    if (!tmpl.empty()) {
      n["template"] = tmpl;
      return n;
    }
    return YAML::Node(YAML::NodeType::Null);
  }

 private:
  void Walk(const SceneObject& go, const std::string& parent) {
    std::string path = parent.empty() ? go.Name() : parent + "/" + go.Name();
    paths_.emplace(&go, path);
    for (Transform* c : go.GetTransform().Children()) Walk(c->GetSceneObject(), path);
  }
  std::map<const SceneObject*, std::string> paths_;
};

// Writes the object in full: a part that came from another template is written as plain objects,
// with no `template` key. Ids are not written either, since TreeNamer refers by path.
YAML::Node WriteObject(const SceneObject& go, SaveContext& ctx) {
  YAML::Node n;
  n["name"] = go.Name();
  n["tag"] = go.Tag();
  n["layer"] = go.Layer();
  n["active"] = go.ActiveFlag();
  const Transform& t = go.GetTransform();
  YAML::Node p, e, s;
  FieldCodec<Vec3>::Write(t.LocalPosition(), p, ctx);
  FieldCodec<Vec3>::Write(t.LocalEuler(), e, ctx);
  FieldCodec<Vec3>::Write(t.LocalScale(), s, ctx);
  n["position"] = p;
  n["euler"] = e;
  n["scale"] = s;
  YAML::Node comps(YAML::NodeType::Sequence);
  for (const auto& c : go.Components()) {
    // The Transform is already written as position, euler and scale, and a component without a
    // TypeInfo has no type name to be read back by.
    if (dynamic_cast<const Transform*>(c.get()) || !c->Type()) continue;
    YAML::Node cn;
    cn["type"] = c->Type()->name;
    if (auto* b = dynamic_cast<const Behaviour*>(c.get()); b && !b->IsEnabled()) cn["enabled"] = false;
    for (const auto& f : c->Type()->fields) {
      YAML::Node value;
      f.write(*c, value, ctx);
      cn[f.name] = value;
    }
    comps.push_back(cn);
  }
  if (comps.size() > 0) n["components"] = comps;
  YAML::Node kids(YAML::NodeType::Sequence);
  for (Transform* child : t.Children()) kids.push_back(WriteObject(child->GetSceneObject(), ctx));
  if (kids.size() > 0) n["children"] = kids;
  return n;
}

}  // namespace

bool SceneFile::LoadScene(World& world, const std::string& sceneName) {
  std::string path = "Scenes/" + sceneName;
  auto file = ResourceText::Locate(path);
  if (!file) {
    Log::Error("Scene file " + QuotedValue(path) + " not found");
    return false;
  }
  auto text = ResourceText::Load(path);
  return text && BuildScene(world, *text, file->string());
}

bool SceneFile::BuildScene(World& world, std::string_view text, std::string_view where) {
  world.BeginBuild();
  FileBuilder builder([&world](std::string name) { return world.CreateObject(std::move(name)); },
                      [&world](const SceneObject& source) { return world.Copy(source); });
  std::vector<SceneObject*> roots;
  try {
    Guarded([&] {
      YAML::Node doc = YamlText::Parse(text);
      if (!doc.IsMap() || !doc["objects"] || !doc["objects"].IsSequence())
        FailAt(doc, "a scene file needs a list `objects:`");
      for (const auto& n : doc["objects"]) roots.push_back(builder.BuildObject(n, nullptr, ""));
      builder.ResolvePending();
    });
  } catch (const LoadError& e) {
    Report(where, e);
    // Nothing half-loaded is used: the whole file goes, before anything wakes up.
    for (SceneObject* go : builder.Created()) world.Destroy(go);
    world.EndBuild({});
    return false;
  }
  world.EndBuild(roots);
  return true;
}

SceneObject* SceneFile::BuildTemplate(std::string_view text, std::string_view where) {
  auto make = [](std::string name) { return TemplateStore::NewObject(std::move(name)); };
  // Copies go through the same `make`, so objects of a nested template are also made by
  // TemplateStore, which Discard below relies on.
  FileBuilder builder(make, [make](const SceneObject& source) { return CopyObjectTree(source, make); });
  try {
    SceneObject* root = nullptr;
    Guarded([&] {
      YAML::Node doc = YamlText::Parse(text);
      if (!doc.IsMap() || !doc["object"] || !doc["object"].IsMap())
        FailAt(doc, "a template file needs one `object:`");
      root = builder.BuildObject(doc["object"], nullptr, "");
      builder.ResolvePending();
    });
    return root;
  } catch (const LoadError& e) {
    Report(where, e);
    std::vector<SceneObject*> all;
    // Created() lists only the top object of a template copy, so each tree is walked to reach the
    // rest. An object can be met again under its ancestors and so be listed more than once.
    for (SceneObject* go : builder.Created())
      for (Transform* t : go->FindAllInChildren<Transform>(true)) all.push_back(&t->GetSceneObject());
    TemplateStore::Discard(all);
    return nullptr;
  }
}

std::string SceneFile::WriteTemplate(const SceneObject& root) {
  TreeNamer namer(root);
  YAML::Node doc;
  doc["object"] = WriteObject(root, namer);
  YAML::Emitter out;
  out << doc;
  return std::string(out.c_str()) + "\n";
}

std::vector<std::string> SceneFile::LoadBuildList() {
  const std::string path = "Scenes/build";
  auto file = ResourceText::Locate(path);
  if (!file) {
    Log::Error("Build list \"" + path + "\" not found");
    return {};
  }
  auto text = ResourceText::Load(path);
  // An empty result means a missing or refused list as well as one with no scenes; only the log
  // tells them apart.
  return text ? ParseBuildList(*text, file->string()) : std::vector<std::string>{};
}

std::vector<std::string> SceneFile::ParseBuildList(std::string_view text, std::string_view where) {
  std::vector<std::string> names;
  try {
    Guarded([&] {
      YAML::Node doc = YamlText::Parse(text);
      if (!doc.IsMap() || !doc["scenes"] || !doc["scenes"].IsSequence()) FailAt(doc, "expected `scenes: [...]`");
      std::map<std::string, int> lines;
      for (const auto& n : doc["scenes"]) {
        std::string name = ReadScalar<std::string>(n, "a scene name");
        if (name.empty()) FailAt(n, "a scene name must not be empty");
        const auto [it, fresh] = lines.emplace(name, n.Mark().line + 1);
        if (!fresh)
          FailAt(n, "the scene " + QuotedValue(name) + " is listed twice (lines " + std::to_string(it->second) + " and " +
                        std::to_string(n.Mark().line + 1) + ")");
        names.push_back(std::move(name));
      }
    });
  } catch (const LoadError& e) {
    Report(where, e);
    // One bad entry refuses the whole list, so the caller does not get just the scenes before it.
    names.clear();
  }
  return names;
}

}  // namespace grel
