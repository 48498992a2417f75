#pragma once
// Named shared assets of one kind (materials, meshes, sound clips), so scene files can refer
// to them by name.
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace grel {

template <class A>
class AssetLibrary {
 public:
  static void Add(std::string name, std::shared_ptr<A> asset) { Items()[std::move(name)] = std::move(asset); }
  static std::shared_ptr<A> Find(std::string_view name) {
    auto it = Items().find(name);
    return it == Items().end() ? nullptr : it->second;
  }
  static std::string NameOf(const A* asset) {
    for (const auto& [name, a] : Items())
      if (a.get() == asset) return name;
    return {};
  }
  static void Clear() { Items().clear(); }
  static const char* KindName() { return A::kAssetKind; }

 private:
  static std::map<std::string, std::shared_ptr<A>, std::less<>>& Items() {
    static std::map<std::string, std::shared_ptr<A>, std::less<>> items;
    return items;
  }
};

}  // namespace grel
