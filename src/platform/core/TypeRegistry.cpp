/*
 * Keeps one description per component type, found by name or by C++ type, and calls component
 * methods by name. Add fills two tables kept in a function-local static, so registration can run
 * before this unit's own statics would be set up. Invoke follows the path from a component to its
 * description, finds the method, fits the argument to the declared kind and then makes the call; a
 * failure at either check is logged and returned as false.
 */
#include "platform/core/TypeRegistry.h"

#include <map>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Log.h"

namespace grel {
namespace {
// byName owns the descriptions and byType points at the same ones, so pointers handed out stay
// valid while the maps grow. The transparent std::less<> lets a string_view be looked up without
// building a string.
struct Tables {
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName;
  std::unordered_map<std::type_index, TypeInfo*> byType;
};
Tables& GetTables() {
  static Tables tables;
  return tables;
}
}  // namespace

const char* ArgKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None: return "none";
    case ArgKind::Bool: return "bool";
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::String: return "string";
    case ArgKind::Vec3: return "vector3";
  }
  return "?";
}

// Float to int drops the fraction, so 2.9 gives 2 and -2.9 gives -2. Kind None accepts any
// argument and discards it. Strings are not parsed as numbers, and out is left untouched on
// failure.
bool CoerceArg(const MethodArg& arg, ArgKind kind, MethodArg& out) {
  switch (kind) {
    case ArgKind::None: out = std::monostate{}; return true;
    case ArgKind::Bool:
      if (auto* b = std::get_if<bool>(&arg)) { out = *b; return true; }
      return false;
    case ArgKind::Int:
      if (auto* i = std::get_if<int>(&arg)) { out = *i; return true; }
      if (auto* f = std::get_if<float>(&arg)) { out = int(*f); return true; }
      return false;
    case ArgKind::Float:
      if (auto* f = std::get_if<float>(&arg)) { out = *f; return true; }
      if (auto* i = std::get_if<int>(&arg)) { out = float(*i); return true; }
      return false;
    case ArgKind::String:
      if (auto* s = std::get_if<std::string>(&arg)) { out = *s; return true; }
      return false;
    case ArgKind::Vec3:
      if (auto* v = std::get_if<Vec3>(&arg)) { out = *v; return true; }
      return false;
  }
  return false;
}

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
  for (const auto& f : fields)
    if (f.name == field) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
  for (const auto& m : methods)
    if (m.name == method) return &m;
  return nullptr;
}

TypeInfo& TypeRegistry::Add(std::string name, std::type_index type) {
  auto& t = GetTables();
  auto it = t.byName.find(name);
  // The description is reset in place, so pointers to the TypeInfo itself survive, but pointers to
  // its fields and methods do not.
  if (it != t.byName.end()) {
    // Registering again (a second world in tests) starts the description afresh.
    *it->second = TypeInfo{};
    it->second->name = name;
    it->second->type = type;
    t.byType[type] = it->second.get();
    return *it->second;
  }
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  info->type = type;
  TypeInfo* raw = info.get();
  t.byName.emplace(std::move(name), std::move(info));
  t.byType[type] = raw;
  return *raw;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  auto& t = GetTables();
  auto it = t.byName.find(name);
  return it == t.byName.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
  auto& t = GetTables();
  auto it = t.byType.find(type);
  return it == t.byType.end() ? nullptr : it->second;
}

// The result is sorted by type name, because it follows the order of the map.
std::vector<const TypeInfo*> TypeRegistry::All() {
  std::vector<const TypeInfo*> out;
  for (auto& [name, info] : GetTables().byName) out.push_back(info.get());
  return out;
}

bool TypeRegistry::Invoke(Component& component, std::string_view method, const MethodArg& arg) {
  const TypeInfo* type = component.Type();
  const MethodInfo* m = type ? type->FindMethod(method) : nullptr;
  if (!m) {
    Log::Error("No method \"" + std::string(method) + "\" on " + (type ? type->name : "an unregistered component") +
               " of \"" + component.GetSceneObject().Name() + "\"");
    return false;
  }
  // The stored function receives the fitted copy, so it can rely on the variant holding the
  // declared kind.
  MethodArg fitted;
  if (!CoerceArg(arg, m->arg, fitted)) {
    Log::Error("Method \"" + m->name + "\" of " + type->name + " takes " + ArgKindName(m->arg));
    return false;
  }
  m->call(component, fitted);
  return true;
}

}  // namespace grel
