#pragma once
// The registry of component types: how to create each one, its fields (for scene files and
// template copies) and its methods that may be called by name (scheduled calls, event lists,
// buttons, messages from the host). An unknown name is an error where it is first used.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/core/Math.h"

namespace YAML {
class Node;
}

namespace grel {

class Component;
class Object;
class LoadContext;
class SaveContext;

// The argument of a method called by name.
using MethodArg = std::variant<std::monostate, bool, int, float, std::string, Vec3>;
enum class ArgKind { None, Bool, Int, Float, String, Vec3 };
const char* ArgKindName(ArgKind kind);
// Converts `arg` to what a method of `kind` takes (int and float convert both ways);
// false when it cannot.
bool CoerceArg(const MethodArg& arg, ArgKind kind, MethodArg& out);

// Source object to copy, for a template copy.
struct CopyMap {
  std::unordered_map<const Object*, Object*> map;
  Object* Find(const Object* source) const {
    auto it = map.find(source);
    return it == map.end() ? nullptr : it->second;
  }
};

struct FieldInfo {
  std::string name;
  std::function<void(Component&, const YAML::Node&, LoadContext&)> read;
  std::function<void(const Component&, YAML::Node&, SaveContext&)> write;
  std::function<void(const Component& from, Component& to, const CopyMap&)> copy;
};

struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const MethodArg&)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;

  const FieldInfo* FindField(std::string_view field) const;
  const MethodInfo* FindMethod(std::string_view method) const;
};

class TypeRegistry {
 public:
  template <class T>
  class Builder;

  template <class T>
  static Builder<T> Register(std::string name);

  static const TypeInfo* Find(std::string_view name);
  static const TypeInfo* Find(std::type_index type);
  static std::vector<const TypeInfo*> All();

  // Calls a registered method of the component's type; logs an error and returns false when
  // the method is unknown or the argument does not fit.
  static bool Invoke(Component& component, std::string_view method, const MethodArg& arg = {});

 private:
  static TypeInfo& Add(std::string name, std::type_index type);
};

}  // namespace grel
