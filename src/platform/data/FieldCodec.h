#pragma once
// How each kind of field is read from a scene file, written back, and copied into a template
// copy; and the builder through which component types register their fields and methods.
//
// In files: bool, int, float, string as scalars; enums by name; 2- and 3-vectors as [x, y(, z)];
// colours as [r, g, b(, a)] or "#RRGGBB(AA)"; lists as sequences; references as
// {object: "Path/To/Object"} (an object of the same file, by id or by path of names) or
// {template: "Templates/Pot"}; assets by name; event lists as sequences of
// {target: {object: ...}, method: Name, arg: value}.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "platform/core/Behaviour.h"
#include "platform/core/Events.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Math.h"
#include "platform/data/AssetLibrary.h"
#include "platform/data/LoadError.h"
#include "platform/core/TypeRegistry.h"

namespace grel {

// What a field reader needs from the file being loaded.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  // Resolves an {object: ...} or {template: ...} node, now or once the whole file is built, and
  // passes the object to `bind`; `bind` returns false when the object does not fit (no component
  // of the field's kind), which is an error at that node.
  virtual void ResolveObject(const YAML::Node& node, std::function<bool(SceneObject*)> bind) = 0;
};

// What a field writer needs: how to name an object in the file being written.
class SaveContext {
 public:
  virtual ~SaveContext() = default;
  // {object: path} for objects of the file, {template: path} for templates, null otherwise.
  virtual YAML::Node NameObject(const SceneObject* object) = 0;
};

// ---- enums by name ----
template <class E>
struct EnumNames {
  static std::vector<std::pair<E, std::string>>& Table() {
    static std::vector<std::pair<E, std::string>> table;
    return table;
  }
};
template <class E>
void RegisterEnum(std::vector<std::pair<E, std::string>> names) {
  EnumNames<E>::Table() = std::move(names);
}

// ---- codecs ----
template <class M, class = void>
struct FieldCodec;

template <class M>
M ReadScalar(const YAML::Node& n, const char* what) {
  if (!n.IsScalar()) FailAt(n, std::string("expected ") + what);
  try {
    return n.as<M>();
  } catch (const YAML::Exception&) {
    FailAt(n, std::string("expected ") + what + ", found " + QuotedValue(n.Scalar()));
  }
}

template <class M>
struct ValueCopy {
  static void Copy(const M& from, M& to, const CopyMap&) { to = from; }
};

template <>
struct FieldCodec<bool> : ValueCopy<bool> {
  static void Read(bool& v, const YAML::Node& n, LoadContext&) { v = ReadScalar<bool>(n, "true or false"); }
  static void Write(const bool& v, YAML::Node& n, SaveContext&) { n = v; }
};
template <>
struct FieldCodec<int> : ValueCopy<int> {
  static void Read(int& v, const YAML::Node& n, LoadContext&) { v = ReadScalar<int>(n, "an integer"); }
  static void Write(const int& v, YAML::Node& n, SaveContext&) { n = v; }
};
// NaN and infinities are refused: they would spread through the physics and the camera.
float ReadFiniteFloat(const YAML::Node& n);

template <>
struct FieldCodec<float> : ValueCopy<float> {
  static void Read(float& v, const YAML::Node& n, LoadContext&) { v = ReadFiniteFloat(n); }
  static void Write(const float& v, YAML::Node& n, SaveContext&) { n = v; }
};
template <>
struct FieldCodec<std::string> : ValueCopy<std::string> {
  static void Read(std::string& v, const YAML::Node& n, LoadContext&) {
    v = n.IsNull() ? std::string() : ReadScalar<std::string>(n, "a string");
  }
  static void Write(const std::string& v, YAML::Node& n, SaveContext&) { n = v; }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> : ValueCopy<E> {
  static void Read(E& v, const YAML::Node& n, LoadContext&) {
    std::string name = ReadScalar<std::string>(n, "a name");
    std::string known;
    for (const auto& [value, text] : EnumNames<E>::Table()) {
      if (text == name) {
        v = value;
        return;
      }
      known += (known.empty() ? "" : ", ") + text;
    }
    FailAt(n, "unknown value " + QuotedValue(name) + " (one of: " + known + ")");
  }
  static void Write(const E& v, YAML::Node& n, SaveContext&) {
    for (const auto& [value, text] : EnumNames<E>::Table())
      if (value == v) {
        n = text;
        return;
      }
    n = int(v);
  }
};

void ReadFloats(const YAML::Node& n, float* out, std::size_t min, std::size_t max, const char* what);

template <>
struct FieldCodec<Vec2> : ValueCopy<Vec2> {
  static void Read(Vec2& v, const YAML::Node& n, LoadContext&) { ReadFloats(n, &v.x, 2, 2, "[x, y]"); }
  static void Write(const Vec2& v, YAML::Node& n, SaveContext&) {
    n = YAML::Node(YAML::NodeType::Sequence);
    n.push_back(v.x);
    n.push_back(v.y);
    n.SetStyle(YAML::EmitterStyle::Flow);
  }
};
template <>
struct FieldCodec<Vec3> : ValueCopy<Vec3> {
  static void Read(Vec3& v, const YAML::Node& n, LoadContext&) { ReadFloats(n, &v.x, 3, 3, "[x, y, z]"); }
  static void Write(const Vec3& v, YAML::Node& n, SaveContext&) {
    n = YAML::Node(YAML::NodeType::Sequence);
    n.push_back(v.x);
    n.push_back(v.y);
    n.push_back(v.z);
    n.SetStyle(YAML::EmitterStyle::Flow);
  }
};
template <>
struct FieldCodec<Color> : ValueCopy<Color> {
  static void Read(Color& v, const YAML::Node& n, LoadContext&);
  static void Write(const Color& v, YAML::Node& n, SaveContext&);
};

// A list of layer names ([Ground, Barrier]), one name, or the mask as a number.
template <>
struct FieldCodec<LayerMask> : ValueCopy<LayerMask> {
  static void Read(LayerMask& v, const YAML::Node& n, LoadContext&);
  static void Write(const LayerMask& v, YAML::Node& n, SaveContext&);
};

template <class M>
struct FieldCodec<std::vector<M>> {
  static void Read(std::vector<M>& v, const YAML::Node& n, LoadContext& ctx) {
    if (n.IsNull()) {
      v.clear();
      return;
    }
    if (!n.IsSequence()) FailAt(n, "expected a list");
    // Deferred references bind into elements, so the storage must not move afterwards.
    v.clear();
    v.resize(n.size());
    for (std::size_t i = 0; i < n.size(); ++i) FieldCodec<M>::Read(v[i], n[i], ctx);
  }
  static void Write(const std::vector<M>& v, YAML::Node& n, SaveContext& ctx) {
    n = YAML::Node(YAML::NodeType::Sequence);
    for (const auto& e : v) {
      YAML::Node item;
      FieldCodec<M>::Write(e, item, ctx);
      n.push_back(item);
    }
  }
  static void Copy(const std::vector<M>& from, std::vector<M>& to, const CopyMap& map) {
    to.resize(from.size());
    for (std::size_t i = 0; i < from.size(); ++i) FieldCodec<M>::Copy(from[i], to[i], map);
  }
};

template <class M, std::size_t N>
struct FieldCodec<std::array<M, N>> {
  static void Read(std::array<M, N>& v, const YAML::Node& n, LoadContext& ctx) {
    if (!n.IsSequence() || n.size() != N) FailAt(n, "expected a list of " + std::to_string(N));
    for (std::size_t i = 0; i < N; ++i) FieldCodec<M>::Read(v[i], n[i], ctx);
  }
  static void Write(const std::array<M, N>& v, YAML::Node& n, SaveContext& ctx) {
    n = YAML::Node(YAML::NodeType::Sequence);
    for (const auto& e : v) {
      YAML::Node item;
      FieldCodec<M>::Write(e, item, ctx);
      n.push_back(item);
    }
  }
  static void Copy(const std::array<M, N>& from, std::array<M, N>& to, const CopyMap& map) {
    for (std::size_t i = 0; i < N; ++i) FieldCodec<M>::Copy(from[i], to[i], map);
  }
};

// The part of an object that a reference of kind T points at.
template <class T>
T* PickFrom(SceneObject* go) {
  if (!go) return nullptr;
  if constexpr (std::is_same_v<T, SceneObject>) return go;
  else if constexpr (std::is_same_v<T, Transform>) return &go->GetTransform();
  else return go->GetComponent<T>();
}
template <class T>
SceneObject* OwnerOf(T* p) {
  if (!p) return nullptr;
  if constexpr (std::is_same_v<T, SceneObject>) return p;
  else if constexpr (std::is_base_of_v<Component, T>) return &p->GetSceneObject();
  else return &dynamic_cast<Component&>(*p).GetSceneObject();
}

template <class T>
struct FieldCodec<Ref<T>> {
  static void Read(Ref<T>& v, const YAML::Node& n, LoadContext& ctx) {
    v.Reset();
    if (n.IsNull()) return;
    ctx.ResolveObject(n, [&v](SceneObject* go) {
      T* picked = PickFrom<T>(go);
      v = Ref<T>(picked);
      return picked != nullptr;
    });
  }
  static void Write(const Ref<T>& v, YAML::Node& n, SaveContext& ctx) { n = ctx.NameObject(OwnerOf(v.Get())); }
  static void Copy(const Ref<T>& from, Ref<T>& to, const CopyMap& map) {
    T* p = from.Get();
    if (!p) {
      to.Reset();
      return;
    }
    // A reference into the copied tree follows the copy; one outside it stays as it is.
    if constexpr (std::is_base_of_v<Object, T>) {
      Object* mapped = map.Find(p);
      to = mapped ? Ref<T>(static_cast<T*>(mapped)) : from;
    } else {
      Object* mapped = map.Find(&dynamic_cast<const Object&>(*p));
      to = mapped ? Ref<T>(dynamic_cast<T*>(mapped)) : from;
    }
  }
};

template <class A>
struct FieldCodec<std::shared_ptr<A>> : ValueCopy<std::shared_ptr<A>> {
  static void Read(std::shared_ptr<A>& v, const YAML::Node& n, LoadContext&) {
    if (n.IsNull()) {
      v.reset();
      return;
    }
    std::string name = ReadScalar<std::string>(n, "an asset name");
    v = AssetLibrary<A>::Find(name);
    if (!v) FailAt(n, "no " + std::string(AssetLibrary<A>::KindName()) + " asset named " + QuotedValue(name));
  }
  static void Write(const std::shared_ptr<A>& v, YAML::Node& n, SaveContext&) {
    if (v) n = AssetLibrary<A>::NameOf(v.get());
    else n = YAML::Node(YAML::NodeType::Null);
  }
};

void ReadListeners(std::vector<EventListener>& out, const YAML::Node& n, LoadContext& ctx);
void WriteListeners(const std::vector<EventListener>& in, YAML::Node& n, SaveContext& ctx);
void CopyListeners(const std::vector<EventListener>& from, std::vector<EventListener>& to, const CopyMap& map);

template <class... Args>
struct FieldCodec<EventList<Args...>> {
  static void Read(EventList<Args...>& v, const YAML::Node& n, LoadContext& ctx) {
    ReadListeners(v.MutableListeners(), n, ctx);
  }
  static void Write(const EventList<Args...>& v, YAML::Node& n, SaveContext& ctx) {
    WriteListeners(v.Listeners(), n, ctx);
  }
  static void Copy(const EventList<Args...>& from, EventList<Args...>& to, const CopyMap& map) {
    CopyListeners(from.Listeners(), to.MutableListeners(), map);
  }
};

// ---- registration ----

template <class A>
constexpr ArgKind ArgKindOf() {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, bool>) return ArgKind::Bool;
  else if constexpr (std::is_same_v<D, int>) return ArgKind::Int;
  else if constexpr (std::is_same_v<D, float>) return ArgKind::Float;
  else if constexpr (std::is_same_v<D, std::string>) return ArgKind::String;
  else if constexpr (std::is_same_v<D, Vec3>) return ArgKind::Vec3;
  else static_assert(sizeof(A) == 0, "methods called by name take bool, int, float, string or Vec3");
}

template <class T>
class TypeRegistry::Builder {
 public:
  explicit Builder(TypeInfo& info) : info_(info) {}

  template <class M, class C>
  Builder& Field(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    FieldInfo f;
    f.name = std::move(name);
    f.read = [member](Component& c, const YAML::Node& n, LoadContext& ctx) {
      FieldCodec<M>::Read(static_cast<T&>(c).*member, n, ctx);
    };
    f.write = [member](const Component& c, YAML::Node& n, SaveContext& ctx) {
      FieldCodec<M>::Write(static_cast<const T&>(c).*member, n, ctx);
    };
    f.copy = [member](const Component& from, Component& to, const CopyMap& map) {
      FieldCodec<M>::Copy(static_cast<const T&>(from).*member, static_cast<T&>(to).*member, map);
    };
    Replace(info_.fields, std::move(f));
    return *this;
  }

  template <class C>
  Builder& Method(std::string name, void (C::*fn)()) {
    static_assert(std::is_base_of_v<C, T>);
    Replace(info_.methods, MethodInfo{std::move(name), ArgKind::None,
                                      [fn](Component& c, const MethodArg&) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }
  template <class C, class A>
  Builder& Method(std::string name, void (C::*fn)(A)) {
    static_assert(std::is_base_of_v<C, T>);
    using D = std::decay_t<A>;
    Replace(info_.methods, MethodInfo{std::move(name), ArgKindOf<A>(), [fn](Component& c, const MethodArg& a) {
                                        (static_cast<T&>(c).*fn)(std::get<D>(a));
                                      }});
    return *this;
  }

  // Takes over the fields and methods of a registered base type (register bases first).
  template <class Base>
  Builder& Inherits() {
    static_assert(std::is_base_of_v<Base, T>);
    if (const TypeInfo* base = TypeRegistry::Find(typeid(Base))) {
      for (const auto& f : base->fields) Replace(info_.fields, f);
      for (const auto& m : base->methods) Replace(info_.methods, m);
    }
    return *this;
  }

 private:
  template <class I>
  static void Replace(std::vector<I>& list, I item) {
    for (auto& existing : list)
      if (existing.name == item.name) {
        existing = std::move(item);
        return;
      }
    list.push_back(std::move(item));
  }
  TypeInfo& info_;
};

template <class T>
TypeRegistry::Builder<T> TypeRegistry::Register(std::string name) {
  TypeInfo& info = Add(std::move(name), typeid(T));
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
    info.create = [] { return std::unique_ptr<Component>(ComponentFactory::Make<T>()); };
  return Builder<T>(info);
}

}  // namespace grel
