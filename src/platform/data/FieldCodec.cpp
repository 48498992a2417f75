/*
 * Converts colours, layer masks and event listeners between YAML nodes and their in-memory values,
 * and retargets listeners when an object tree is copied. Input of the wrong shape is reported
 * through FailAt with the node at hand, and floats go through ReadFiniteFloat or an equal check.
 * Listener targets are the one part that may be filled in after a reader has returned:
 * ReadListeners gives the context a callback that binds into the output vector, so that vector
 * must stay in place until the context has resolved its references.
 */
#include "platform/data/FieldCodec.h"

#include <cmath>
#include <cstdio>

namespace grel {

float ReadFiniteFloat(const YAML::Node& n) {
  const float v = ReadScalar<float>(n, "a number");
  if (!std::isfinite(v)) FailAt(n, "expected a finite number, found " + QuotedValue(n.Scalar()));
  return v;
}

// Writes to consecutive floats, so out must have room for max of them; callers pass &v.x to fill a
// vector in place. Entries past n.size() keep what the caller put there.
void ReadFloats(const YAML::Node& n, float* out, std::size_t min, std::size_t max, const char* what) {
  if (!n.IsSequence() || n.size() < min || n.size() > max) FailAt(n, std::string("expected ") + what);
  for (std::size_t i = 0; i < n.size(); ++i) out[i] = ReadFiniteFloat(n[i]);
}

void FieldCodec<Color>::Read(Color& v, const YAML::Node& n, LoadContext&) {
  if (n.IsScalar()) {
    const std::string text = n.Scalar();
    unsigned r = 0, g = 0, b = 0, a = 255;
    int read = 0;
    bool ok = text.size() == 7 || text.size() == 9;
    if (ok && text[0] == '#') {
      // The count of pairs read must match the length: "#FF8000" gives 3 pairs (255, 128, 0) and
      // leaves a at 255, while the nine-character form must give 4.
      read = std::sscanf(text.c_str() + 1, "%02x%02x%02x%02x", &r, &g, &b, &a);
      ok = read == (text.size() == 7 ? 3 : 4);
    } else {
      ok = false;
    }
    if (!ok) FailAt(n, "expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]");
    v = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    return;
  }
  // The preset 1 is the alpha when the list has only three numbers.
  float c[4] = {1, 1, 1, 1};
  ReadFloats(n, c, 3, 4, "[r, g, b] or [r, g, b, a]");
  v = {c[0], c[1], c[2], c[3]};
}

void FieldCodec<Color>::Write(const Color& v, YAML::Node& n, SaveContext&) {
  n = YAML::Node(YAML::NodeType::Sequence);
  n.push_back(v.r);
  n.push_back(v.g);
  n.push_back(v.b);
  n.push_back(v.a);
  n.SetStyle(YAML::EmitterStyle::Flow);
}

namespace {
std::uint32_t LayerBit(const YAML::Node& n) {
  std::string name = ReadScalar<std::string>(n, "a layer name");
  int layer = Layers::NameToLayer(name);
  if (layer < 0) FailAt(n, "unknown layer " + QuotedValue(name));
  return 1u << layer;
}
}  // namespace

void FieldCodec<LayerMask>::Read(LayerMask& v, const YAML::Node& n, LoadContext&) {
  v.value = 0;
  if (n.IsNull()) return;
  if (n.IsSequence()) {
    for (const auto& item : n) v.value |= LayerBit(item);
    return;
  }
  // A number is tried first and must use up the whole text, so "12" is a mask with bits 2 and 3,
  // while "12a" falls through to the name lookup, as does text that makes stoull throw.
  try {
    std::size_t used = 0;
    unsigned long long number = std::stoull(n.Scalar(), &used);
    if (used == n.Scalar().size() && number <= 0xFFFFFFFFull) {
      v.value = std::uint32_t(number);
      return;
    }
  } catch (...) {
  }
  v.value = LayerBit(n);
}

void FieldCodec<LayerMask>::Write(const LayerMask& v, YAML::Node& n, SaveContext&) {
  n = YAML::Node(YAML::NodeType::Sequence);
  for (int layer = 0; layer < 32; ++layer)
    if (v.Contains(layer)) {
      const std::string& name = Layers::LayerToName(layer);
      if (name.empty()) {
        // The number holds the whole mask, so it replaces any names gathered so far: layers 0 and
        // 2 with 2 unnamed are written as 5.
        n = v.value;  // an unnamed layer: keep the number
        return;
      }
      n.push_back(name);
    }
  n.SetStyle(YAML::EmitterStyle::Flow);
}

namespace {
MethodArg ReadArg(const YAML::Node& n) {
  if (n.IsSequence() && n.size() == 3) {
    Vec3 v;
    ReadFloats(n, &v.x, 3, 3, "[x, y, z]");
    return v;
  }
  if (!n.IsScalar()) FailAt(n, "expected a constant argument");
  const std::string& s = n.Scalar();
  // A quoted constant ("7") stays a string; a plain one is read as bool, int or float.
  if (n.Tag() != "!") {
    if (s == "true") return true;
    if (s == "false") return false;
    // Int goes before float because stof would also accept "3". "3.5" stops stoi after one
    // character and "3000000000" overflows it, so both go on to the float attempt.
    try {
      std::size_t used = 0;
      int i = std::stoi(s, &used);
      if (used == s.size()) return i;
    } catch (...) {
    }
    // Only the logic errors that stof throws are caught: FailAt is called inside this try, and a
    // catch-all would swallow its error and let "nan" through as a string.
    try {
      std::size_t used = 0;
      float f = std::stof(s, &used);
      if (used == s.size()) {
        if (!std::isfinite(f)) FailAt(n, "expected a finite number, found " + QuotedValue(s));
        return f;
      }
    } catch (const std::logic_error&) {
    }
  }
  return s;
}

YAML::Node WriteArg(const MethodArg& a) {
  YAML::Node n;
  std::visit(
      [&n](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::monostate>) n = YAML::Node(YAML::NodeType::Null);
        else if constexpr (std::is_same_v<V, Vec3>) {
          n.push_back(v.x);
          n.push_back(v.y);
          n.push_back(v.z);
          n.SetStyle(YAML::EmitterStyle::Flow);
        } else n = v;
      },
      a);
  return n;
}
}  // namespace

void ReadListeners(std::vector<EventListener>& out, const YAML::Node& n, LoadContext& ctx) {
  out.clear();
  if (n.IsNull()) return;
  if (!n.IsSequence()) FailAt(n, "expected a list of listeners");
  // Sized once before the loop because the callbacks below hold references to the elements;
  // growing the vector later would leave them dangling.
  out.resize(n.size());
  for (std::size_t i = 0; i < n.size(); ++i) {
    const YAML::Node item = n[i];
    if (!item.IsMap() || !item["target"] || !item["method"])
      FailAt(item, "a listener needs a target and a method");
    EventListener& l = out[i];
    l.method = ReadScalar<std::string>(item["method"], "a method name");
    // A present but null arg still enters here and is refused by ReadArg; leave the key out for a
    // listener without a constant.
    if (item["arg"]) {
      l.hasConstant = true;
      l.constant = ReadArg(item["arg"]);
    }
    std::string method = l.method;
    ctx.ResolveObject(item["target"], [&l, method](SceneObject* go) {
      // A binding to a method no component of the target has is refused at load time.
      if (!go || !FindMethodOwner(*go, method)) return false;
      l.target = Ref<SceneObject>(go);
      return true;
    });
  }
}

void WriteListeners(const std::vector<EventListener>& in, YAML::Node& n, SaveContext& ctx) {
  n = YAML::Node(YAML::NodeType::Sequence);
  for (const auto& l : in) {
    YAML::Node item;
    item["target"] = ctx.NameObject(l.target.Get());
    item["method"] = l.method;
    if (l.hasConstant) item["arg"] = WriteArg(l.constant);
    n.push_back(item);
  }
}

// Targets inside the copied tree move to their copies; targets the map does not know, and empty
// ones, stay as they were. Methods and constants are copied unchanged.
void CopyListeners(const std::vector<EventListener>& from, std::vector<EventListener>& to, const CopyMap& map) {
  to = from;
  for (auto& l : to)
    if (SceneObject* t = l.target.Get())
      if (Object* mapped = map.Find(t)) l.target = Ref<SceneObject>(static_cast<SceneObject*>(mapped));
}

}  // namespace grel
