/*
 * Loads object trees from resource files on demand and keeps them, with one process-wide store
 * owning the objects and a map from path to root. A load looks in the map first, then lets the
 * first registered format that claims the text build the tree, or the scene file builder when none
 * does. Builders create their objects through NewObject and hand back a plain pointer, which stays
 * valid until Discard or Clear frees the object.
 */
#include "platform/data/TemplateStore.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "platform/core/Log.h"
#include "platform/data/LoadError.h"
#include "platform/data/ResourceText.h"
#include "platform/data/SceneFile.h"

namespace grel {
namespace {
struct Store {
  std::vector<std::unique_ptr<SceneObject>> objects;
  std::map<std::string, SceneObject*, std::less<>> byPath;  // null: tried and failed
  // Paths whose build is under way; meeting one again inside Load means a template that contains
  // itself.
  std::set<std::string, std::less<>> loading;
};
struct Format {
  std::string name;
  TemplateStore::FormatClaims claims;
  TemplateStore::FormatReader read;
};
// A local static is built on first use, so AddFormat also works from the initialisers of other
// globals.
std::vector<Format>& Formats() {
  static std::vector<Format> formats;
  return formats;
}
Store& GetStore() {
  static Store store;
  return store;
}
}  // namespace

SceneObject* TemplateStore::NewObject(std::string name) {
  auto object = SceneObject::CreateDetached(std::move(name));
  SceneObject* raw = object.get();
  GetStore().objects.push_back(std::move(object));
  return raw;
}

// The path map is not touched, so no root that Load has already recorded may be passed. Objects
// that stay keep their addresses, as only their owning pointers move.
void TemplateStore::Discard(const std::vector<SceneObject*>& objects) {
  auto& all = GetStore().objects;
  std::set<const SceneObject*> gone(objects.begin(), objects.end());
  // Unlink first so that no transform points at a freed one.
  for (SceneObject* go : objects) {
    go->GetTransform().SetParent(nullptr, false);
  }
  all.erase(std::remove_if(all.begin(), all.end(), [&](const auto& o) { return gone.count(o.get()) > 0; }),
            all.end());
}

SceneObject* TemplateStore::Load(std::string_view resourcePath) {
  Store& store = GetStore();
  if (auto it = store.byPath.find(resourcePath); it != store.byPath.end()) return it->second;
  std::string path(resourcePath);
  if (store.loading.count(path)) {
    Log::Error("Template " + QuotedValue(path) + " refers to itself");
    return nullptr;
  }
  auto file = ResourceText::Locate(path);
  if (!file) Log::Error("Template " + QuotedValue(path) + " not found");
  auto text = file ? ResourceText::Load(path) : std::nullopt;
  if (!text) {
    // Failures are remembered too: later calls return null without reading the file again, until
    // Clear.
    store.byPath[path] = nullptr;
    return nullptr;
  }
  // Must come before the build, which may call Load for nested templates. The result is recorded
  // only afterwards.
  store.loading.insert(path);
  SceneObject* root = nullptr;
  auto format = std::find_if(Formats().begin(), Formats().end(), [&](const Format& f) { return f.claims(*text); });
  if (format != Formats().end()) root = format->read(*text, file->string());
  else root = SceneFile::BuildTemplate(*text, file->string());
  store.loading.erase(path);
  store.byPath[path] = root;
  return root;
}

std::vector<SceneObject*> TemplateStore::LoadAll(std::string_view folder) {
  std::vector<SceneObject*> out;
  for (const auto& p : ListAll(folder))
    if (SceneObject* t = Load(p)) out.push_back(t);
  return out;
}

std::vector<std::string> TemplateStore::ListAll(std::string_view folder) {
  std::filesystem::path dir = ResourceText::Root() / std::filesystem::path(folder);
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    Log::Warning("No template folder \"" + std::string(folder) + "\"");
    return {};
  }
  std::vector<std::string> paths;
  for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (ec) break;
    if (!it->is_regular_file() || it->path().extension() != ".yaml") continue;
    // Relative to the resource root, not to the folder, and without the extension, so that the
    // result can go straight to Load: Templates/Pot.yaml becomes 'Templates/Pot'.
    std::filesystem::path rel = std::filesystem::relative(it->path(), ResourceText::Root(), ec);
    rel.replace_extension();
    paths.push_back(rel.generic_string());
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

std::string TemplateStore::PathOf(const SceneObject* templateRoot) {
  // Failed paths hold null, so without the null test a null argument would match one of them.
  for (const auto& [path, root] : GetStore().byPath)
    if (root && root == templateRoot) return path;
  return {};
}

void TemplateStore::AddFormat(std::string name, FormatClaims claims, FormatReader read) {
  // A replaced format keeps its place in the order in which Load asks. Templates already loaded
  // are not rebuilt.
  for (Format& f : Formats())
    if (f.name == name) {
      f.claims = std::move(claims);
      f.read = std::move(read);
      return;
    }
  Formats().push_back({std::move(name), std::move(claims), std::move(read)});
}

// Every template pointer handed out earlier dangles after this. Registered formats stay.
void TemplateStore::Clear() {
  Store& store = GetStore();
  store.byPath.clear();
  store.objects.clear();
}

}  // namespace grel
