/*
 * Turns the text of a pattern file into a tree of scene objects plus a layout that ties each grid
 * cell to its place in the text. PatternFile::Read hands the text to a Reader that lives for that
 * one call. Build takes the steps in a fixed order: pattern fields, grid, legend, dressing, one
 * build per cell, ledges and pits, then per-cell settings, which need the finished cells. Problems
 * travel as exceptions up to Run, which turns them into a PatternError and discards the objects
 * made so far. Errors in a shared file are wrapped in a Refusal so that they keep that file's
 * name.
 */
#include "patterns/PatternFile.h"

#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include <yaml-cpp/yaml.h>

#include "patterns/Pattern.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectCopy.h"
#include "platform/data/YamlText.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/ResourceText.h"
#include "platform/data/TemplateStore.h"
#include "tileworld/PatternSettings.h"

namespace grel {
namespace {

const std::set<std::string> kFileKeys = {"pattern", "legend", "grid"};

// A legend entry as written, with the file it is written in.
struct LegendSource {
  // A yaml-cpp node shares ownership of its document's memory, so it stays valid after the local
  // `doc` it was taken from is gone.
  YAML::Node node;
  std::string file;
};

// What one legend character builds in each of its cells.
struct Entry {
  std::string file;  // where the entry is written, for its errors
  // When true, tile, under and enemy stay null and BuildCell makes nothing.
  bool hole = false;
  SceneObject* tile = nullptr;
  SceneObject* under = nullptr;
  SceneObject* enemy = nullptr;
  std::optional<std::string> name, tag;
  // Kept unread until ApplySettings, because a value may name cells that are not built yet. The
  // key node is kept for its position in error messages.
  std::vector<std::pair<YAML::Node, YAML::Node>> tileFields;   // key node, value node
  std::vector<std::pair<YAML::Node, YAML::Node>> enemyFields;
};

// A problem found while reading `file`.
struct Refusal {
  // Overrides the Reader's own file name in Run. It is not derived from LoadError, so an inner
  // `catch (const LoadError&)` lets it pass without wrapping it twice.
  std::string file;
  LoadError error;
};

// Keys that are maps, keys given twice and runaway aliases are refused by the shared reader.
YAML::Node Parse(std::string_view text) { return YamlText::Parse(text); }

// A key that is a map or list comes back as an empty string, which then fails the known-key checks
// instead of throwing here.
std::string ScalarKey(const YAML::Node& key) { return key.IsScalar() ? key.Scalar() : std::string(); }

// Holds the state of one reading. `legend_` fills first, `entries_` grows as cells meet new
// characters, `byKey_` maps built tiles for later references, and `created_` records what must go
// if the reading fails. It is also the LoadContext given to the field readers, which is how they
// reach ResolveObject.
class Reader final : public LoadContext {
 public:
  Reader(std::string_view text, std::string file) : text_(text), file_(std::move(file)) {}

  // On failure `layout` may be half filled and point at discarded objects, so the caller has to
  // reset it, as PatternFile::Read does.
  bool Run(PatternLayout& layout, PatternError& error) {
    try {
      Build(layout);
      return true;
    } catch (const Refusal& r) {
      Fail(r.file, r.error, error);
    } catch (const LoadError& e) {
      Fail(file_, e, error);
    } catch (const YAML::Exception& e) {
      // yaml-cpp counts lines and columns from 0, so one is added. Its null mark is -1, which
      // becomes 0, the value PatternError uses for an unknown place.
      Fail(file_, LoadError(e.msg, e.mark.line + 1, e.mark.column + 1), error);
    }
    return false;
  }

  // References written in per-cell settings: cells of this pattern (rewritten to {object: key})
  // and templates.
  void ResolveObject(const YAML::Node& node, std::function<bool(SceneObject*)> bind) override {
    SceneObject* target = nullptr;
    if (node.IsMap() && node["object"] && node["object"].IsScalar()) {
      // Keys have the form CellKey writes, such as "cell 2 5". An unknown key leaves `target` null
      // and ends in the general refusal below. While the pattern block is being read the map is
      // still empty, so fields there can refer to templates only.
      auto it = byKey_.find(node["object"].Scalar());
      if (it != byKey_.end()) target = it->second;
    } else if (node.IsMap() && node["template"]) {
      // The path is used exactly as written; the default folders that TemplateAt adds to bare
      // names do not apply here.
      std::string path = ReadScalar<std::string>(node["template"], "a template path");
      target = TemplateStore::Load(path);
      if (!target) FailAt(node["template"], "no usable template " + QuotedValue(path));
    }
    if (!target) FailAt(node, "expected {cell: c}, {cells: cd} or {template: path}");
    if (!bind(target)) FailAt(node, QuotedValue(target->Name()) + " does not fit here (it lacks the component this field needs)");
  }

 private:
  void Fail(const std::string& file, const LoadError& e, PatternError& error) {
    error = PatternError{file, e.line, e.column, e.what()};
    // Covers objects made through Make only. Templates fetched with TemplateStore::Load are not in
    // the list and stay in the store. Clearing it afterwards leaves no pointers to discarded
    // objects.
    TemplateStore::Discard(created_);
    created_.clear();
  }

  // New objects must be made here, since an object missing from `created_` would outlive a failed
  // reading.
  SceneObject* Make(std::string name) {
    SceneObject* o = TemplateStore::NewObject(std::move(name));
    created_.push_back(o);
    return o;
  }
  SceneObject* CopyOf(const SceneObject& source, Transform& parent) {
    // The copier asks for its objects through Make, so those of a copied tree are recorded as
    // well.
    SceneObject* copy = CopyObjectTree(source, [this](std::string n) { return Make(std::move(n)); });
    copy->GetTransform().SetParent(&parent, false);
    return copy;
  }

  void Build(PatternLayout& layout) {
    // Checked before parsing, so an oversized text costs no YAML work. Line and column 0 make the
    // message carry the file name alone.
    if (text_.size() > PatternFile::kMaxBytes)
      throw LoadError("the file is over " + std::to_string(PatternFile::kMaxBytes / 1024) + " KB, too large for a pattern", 0, 0);
    YAML::Node doc = Parse(text_);
    if (!doc.IsMap() || !doc["pattern"]) FailAt(doc, "a pattern file needs a `pattern:` block");
    for (const auto& kv : doc)
      if (!kFileKeys.count(ScalarKey(kv.first)))
        FailAt(kv.first, "unknown key " + QuotedValue(ScalarKey(kv.first)) + " (a pattern file has pattern, legend and grid)");

    // Drops whatever the caller's layout held before; everything below fills a fresh one.
    layout = PatternLayout{};
    layout.file = file_;
    layout.line = doc["pattern"].Mark().line + 1;
    layout.column = doc["pattern"].Mark().column + 1;
    // The root is named after the file without folder or extension: "Patterns/Bridge.yaml" gives
    // "Bridge".
    SceneObject* root = Make(std::filesystem::path(file_).stem().string());
    layout.root = root;
    Pattern* pattern = root->AddComponent<Pattern>();
    ReadPatternFields(*pattern, doc["pattern"]);

    // Both sizes come from the grid itself. ReadGrid refuses an empty grid and empty lines, so
    // `grid[0]` exists and both sizes are at least 1.
    std::vector<std::string> grid = ReadGrid(doc["grid"], doc, layout);
    layout.width = int(grid.size());
    layout.length = int(grid[0].size());
    CheckSize(*pattern, layout);

    ReadLegend(doc["legend"]);
    // Loaded before any cell is built, so a bad dressing file is refused even when this grid has
    // no holes.
    ReadDressing();
    for (int a = 0; a < layout.width; ++a)
      for (int c = 0; c < layout.length; ++c) {
        PatternCell& cell = layout.cells[std::size_t(a * layout.length + c)];
        cell.symbol = grid[std::size_t(a)][std::size_t(c)];
        BuildCell(cell, a, c, layout, *root);
      }
    // Must follow the cell loop, because a cell counts as a hole when its tile is still null.
    Dress(layout, *root);
    // Settings last: they may refer to any cell.
    for (int a = 0; a < layout.width; ++a)
      for (int c = 0; c < layout.length; ++c) ApplySettings(layout.At(a, c), layout);
  }

  void ReadPatternFields(Pattern& pattern, const YAML::Node& block) {
    if (!block.IsMap()) FailAt(block, "expected the Pattern fields (type, gridZ, topEntrances ...)");
    const TypeInfo* type = TypeRegistry::Find(typeid(Pattern));
    if (!type) FailAt(block, "the Pattern component is not registered");
    for (const auto& kv : block) {
      std::string key = ScalarKey(kv.first);
      // The two masks are taken out before the registry lookup because they may be written as
      // lists, which ReadMask folds into a number.
      if (key == "topEntrances" || key == "bottomEntrances") {
        (key == "topEntrances" ? pattern.topEntrances : pattern.bottomEntrances) = ReadMask(kv.second);
        continue;
      }
      const FieldInfo* field = type->FindField(key);
      if (!field) FailAt(kv.first, "Pattern has no field " + QuotedValue(key));
      field->read(pattern, kv.second, *this);
    }
  }

  static int ReadMask(const YAML::Node& n) {
    if (n.IsScalar()) return ReadScalar<int>(n, "a mask: a number or a list of cells across");
    if (!n.IsSequence()) FailAt(n, "expected a mask: a number or a list of cells across");
    int mask = 0;
    for (const auto& bit : n) {
      int i = ReadScalar<int>(bit, "a cell across (0 to 30)");
      // Stopping at bit 30 keeps a listed mask out of the sign bit of a 32-bit int, and matches
      // the 31 lines a grid may have.
      if (i < 0 || i > 30) FailAt(bit, "a cell across counts from 0 to 30");
      // OR makes order and repeats irrelevant: [0, 2] and [2, 0, 2] both give 1 | 4 = 5.
      mask |= 1 << i;
    }
    return mask;
  }

  // The grid's lines, and where each cell is written in the file.
  std::vector<std::string> ReadGrid(const YAML::Node& node, const YAML::Node& doc, PatternLayout& layout) {
    if (!node) FailAt(doc, "a pattern file needs a `grid: |` block");
    const YAML::Mark mark = node.Mark();
    std::vector<std::string> raw = RawLines();
    // A parsed scalar does not tell how it was written, so the character at the node's mark is
    // looked up in the raw text. Quoted, plain and folded (`>`) grids fail here, since their rows
    // would not map one to one onto file lines.
    bool block = node.IsScalar() && mark.line >= 0 && std::size_t(mark.line) < raw.size() &&
                 std::size_t(mark.column) < raw[std::size_t(mark.line)].size() &&
                 raw[std::size_t(mark.line)][std::size_t(mark.column)] == '|';
    if (!block) FailAt(node, "the grid must be a `|` block of lines");
    std::vector<std::string> lines;
    std::string text = node.Scalar();
    std::size_t start = 0;
    // The usual final newline adds no extra row, because the loop stops once `start` reaches the
    // end. A blank line between rows does become an empty row and is refused below.
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      lines.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    if (lines.empty()) FailAt(node, "the grid is empty");
    if (int(lines.size()) > PatternFile::kMaxWidth)
      FailAt(node, "the grid has " + std::to_string(lines.size()) + " lines; at most " +
                       std::to_string(PatternFile::kMaxWidth) + " fit in an entrance mask");
    std::size_t length = lines[0].size();
    if (length > std::size_t(PatternFile::kMaxLength))
      FailAt(node, "grid lines of " + std::to_string(length) + " cells; at most " +
                       std::to_string(PatternFile::kMaxLength));
    // Sized from the first line. The loop below refuses a line of another length before writing
    // its cells, so the indexes stay in range.
    layout.cells.assign(lines.size() * length, PatternCell{});
    for (std::size_t a = 0; a < lines.size(); ++a) {
      // The block's lines follow the `|` line; find each one's indentation to place its cells.
      int rawLine = mark.line + 1 + int(a);
      int indent = 0;
      if (std::size_t(rawLine) < raw.size()) {
        const std::string& r = raw[std::size_t(rawLine)];
        std::size_t first = r.find_first_not_of(' ');
        // The indentation counts only when the row's text really stands there. Otherwise it stays
        // 0, which affects reported columns but not the cells' contents.
        if (first != std::string::npos && r.compare(first, lines[a].size(), lines[a]) == 0) indent = int(first);
      }
      // Converts to counting from 1: with an indentation of 2, character 3 is reported at column 2
      // + 3 + 1 = 6.
      auto place = [&](std::size_t c) { return std::pair<int, int>(rawLine + 1, indent + int(c) + 1); };
      if (lines[a].empty()) Throw(place(0), "an empty grid line");
      // Points at the first surplus character, or just past the end of a short line. If the first
      // line has 7 cells, a line of 9 is reported at its eighth character and a line of 5 right
      // after its fifth.
      if (lines[a].size() != length)
        Throw(place(std::min(lines[a].size(), length)),
              "grid line " + std::to_string(a + 1) + " is " + std::to_string(lines[a].size()) +
                  " cells long, the first " + std::to_string(length));
      for (std::size_t c = 0; c < length; ++c) {
        PatternCell& cell = layout.cells[a * length + c];
        std::tie(cell.line, cell.column) = place(c);
      }
    }
    return lines;
  }

  void CheckSize(const Pattern& pattern, const PatternLayout& layout) {
    const PatternCell& first = layout.cells.front();
    if (layout.length != pattern.gridZ)
      Throw({first.line, first.column}, "the grid lines are " + std::to_string(layout.length) +
                                            " cells long, gridZ is " + std::to_string(pattern.gridZ));
    // A gridX of 0 skips this check, so patterns can be read without board settings.
    if (PatternSettings::gridX > 0 && layout.width != PatternSettings::gridX)
      Throw({first.line, first.column}, "the grid has " + std::to_string(layout.width) +
                                            " lines, the board is " + std::to_string(PatternSettings::gridX) +
                                            " cells wide (gridX)");
  }

  [[noreturn]] static void Throw(std::pair<int, int> place, const std::string& reason) {
    throw LoadError(reason, place.first, place.second);
  }

  std::vector<std::string> RawLines() const {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text_.size()) {
      std::size_t end = text_.find('\n', start);
      if (end == std::string_view::npos) end = text_.size();
      std::string line(text_.substr(start, end - start));
      // Strips the carriage return of Windows line endings, which YAML does not pass on in the
      // scalar's rows.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(std::move(line));
      start = end + 1;
    }
    return lines;
  }

  void ReadLegend(const YAML::Node& own) {
    std::string shared = PatternFile::kSharedLegend;
    // The shared legend is optional: without it, the file's own entries must cover each character
    // in the grid.
    if (auto text = ResourceText::Load(shared)) {
      auto located = ResourceText::Locate(shared);
      std::string file = located ? located->string() : shared;
      try {
        YAML::Node doc = Parse(*text);
        if (!doc.IsMap() || !doc["legend"]) FailAt(doc, "the shared legend needs a `legend:` map");
        AddLegend(doc["legend"], file);
      } catch (const LoadError& e) {
        throw Refusal{file, e};
      }
    }
    // Comes second on purpose, since AddLegend overwrites: an entry here replaces the shared one
    // for the same character.
    if (own) AddLegend(own, file_);
  }

  void AddLegend(const YAML::Node& map, const std::string& file) {
    try {
      if (!map.IsMap()) FailAt(map, "expected a legend: a map from characters to tiles");
      for (const auto& kv : map) {
        std::string key = ScalarKey(kv.first);
        if (kv.first.IsNull()) FailAt(kv.first, "a legend key that YAML reads as nothing: write it in quotes (\"~\")");
        // size() counts bytes, so a character that takes several bytes in UTF-8 is refused too.
        // This is what lets the grid be indexed by `char`.
        if (key.size() != 1 || key == " " || key == "\t")
          FailAt(kv.first, "a legend key is one character, not " + QuotedValue(key));
        // Stores the entry unparsed. EntryFor parses it when the grid first uses the character, so
        // a bad entry for an unused character does not refuse the pattern.
        legend_[key[0]] = LegendSource{kv.second, file};
      }
    } catch (const LoadError& e) {
      throw Refusal{file, e};
    }
  }

  // The shared dressing, when there is one: every key known, every template usable.
  void ReadDressing() {
    const std::string shared = PatternFile::kSharedDressing;
    auto text = ResourceText::Load(shared);
    if (!text) return;
    auto located = ResourceText::Locate(shared);
    const std::string file = located ? located->string() : shared;
    try {
      YAML::Node doc = Parse(*text);
      if (!doc.IsMap() || !doc["dressing"]) FailAt(doc, "the dressing file needs a `dressing:` map");
      for (const auto& kv : doc)
        if (ScalarKey(kv.first) != "dressing") FailAt(kv.first, "unknown key " + QuotedValue(ScalarKey(kv.first)) + " (the file has dressing)");
      const YAML::Node map = doc["dressing"];
      if (!map.IsMap()) FailAt(map, "expected the dressing: ledge, pit");
      for (const auto& kv : map) {
        const std::string key = ScalarKey(kv.first);
        // Either key may be left out; its pointer then stays null and Dress skips that part.
        if (key == "ledge") ledge_ = TemplateAt(kv.second, "Templates/Dungeon");
        else if (key == "pit") pit_ = TemplateAt(kv.second, "Templates/Dungeon");
        else FailAt(kv.first, "unknown key " + QuotedValue(key) + " (the dressing has ledge and pit)");
      }
    } catch (const LoadError& e) {
      throw Refusal{file, e};
    }
  }

  // The ledge along both long edges, a piece per cell, and a pit under every hole: one child of
  // the root, so that nothing that walks the cells meets them.
  void Dress(const PatternLayout& layout, SceneObject& root) {
    if (!ledge_ && !pit_) return;
    SceneObject* dressing = Make("Dressing");
    dressing->GetTransform().SetParent(&root.GetTransform(), false);
    Transform& under = dressing->GetTransform();
    const Vec3 half(PatternSettings::tiledSize * 0.5f, 0, 0);
    for (int c = 0; c < layout.length && ledge_; ++c) {
      CopyOf(*ledge_, under)->GetTransform().SetLocalPosition(
          PatternFile::CellPosition(0, c, layout.width, layout.length) - half);
      Transform& far = CopyOf(*ledge_, under)->GetTransform();
      far.SetLocalPosition(PatternFile::CellPosition(layout.width - 1, c, layout.width, layout.length) + half);
      far.SetLocalEuler({0, 180, 0});
    }
    for (int a = 0; a < layout.width && pit_; ++a)
      for (int c = 0; c < layout.length; ++c)
        if (!layout.At(a, c).tile)
          CopyOf(*pit_, under)->GetTransform().SetLocalPosition(
              PatternFile::CellPosition(a, c, layout.width, layout.length));
  }

  const Entry& EntryFor(char symbol, const PatternCell& cell) {
    // Each character is parsed once and then shared by its cells. Nodes of a std::map do not move,
    // so the returned reference survives later insertions.
    if (auto it = entries_.find(symbol); it != entries_.end()) return it->second;
    auto src = legend_.find(symbol);
    if (src == legend_.end())
      Throw({cell.line, cell.column}, std::string("no legend entry for '") + symbol + "'");
    Entry entry;
    try {
      entry = ParseEntry(src->second.node);
    } catch (const LoadError& e) {
      // The entry may come from the shared legend, so the error has to carry the file recorded
      // with it.
      throw Refusal{src->second.file, e};
    }
    entry.file = src->second.file;
    return entries_.emplace(symbol, std::move(entry)).first->second;
  }

  static SceneObject* TemplateAt(const YAML::Node& n, const char* folder) {
    std::string path = ReadScalar<std::string>(n, "a template name or path");
    // "Pot" with folder "Templates/Tiles" becomes "Templates/Tiles/Pot"; a path that contains a
    // slash is taken as it stands.
    if (path.find('/') == std::string::npos) path = std::string(folder) + "/" + path;
    SceneObject* t = TemplateStore::Load(path);
    if (!t) FailAt(n, "no usable template " + QuotedValue(path));
    return t;
  }

  static Entry ParseEntry(const YAML::Node& n) {
    Entry e;
    // An empty value, `~` and the word none all mean a hole.
    if (n.IsNull() || (n.IsScalar() && n.Scalar() == "none")) {
      e.hole = true;
      return e;
    }
    if (n.IsScalar()) {
      e.tile = TemplateAt(n, "Templates/Tiles");
      return e;
    }
    if (!n.IsMap()) FailAt(n, "expected none, a tile template or {tile: ..., ...}");
    if (!n["tile"]) FailAt(n, "a legend entry needs its `tile`");
    for (const auto& kv : n) {
      std::string key = ScalarKey(kv.first);
      if (key == "tile") e.tile = TemplateAt(kv.second, "Templates/Tiles");
      else if (key == "on") e.under = TemplateAt(kv.second, "Templates/Tiles");
      else if (key == "name") e.name = ReadScalar<std::string>(kv.second, "a name");
      else if (key == "tag") e.tag = ReadScalar<std::string>(kv.second, "a tag");
      else if (key == "enemy") ParseEnemy(kv.second, e);
      else e.tileFields.emplace_back(kv.first, kv.second);
    }
    return e;
  }

  static void ParseEnemy(const YAML::Node& n, Entry& e) {
    if (n.IsScalar()) {
      e.enemy = TemplateAt(n, "Templates/Characters");
      return;
    }
    if (!n.IsMap() || !n["template"]) FailAt(n, "expected an enemy template or {template: ..., ...}");
    for (const auto& kv : n) {
      if (ScalarKey(kv.first) == "template") e.enemy = TemplateAt(kv.second, "Templates/Characters");
      else e.enemyFields.emplace_back(kv.first, kv.second);
    }
  }

  // Fills the cell's object pointers and registers the tile for references. Settings must wait
  // until this has run for the whole grid.
  void BuildCell(PatternCell& cell, int a, int c, const PatternLayout& layout, SceneObject& root) {
    const Entry& entry = EntryFor(cell.symbol, cell);
    if (entry.hole) return;
    Vec3 at = PatternFile::CellPosition(a, c, layout.width, layout.length);
    if (entry.under) {
      cell.under = CopyOf(*entry.under, root.GetTransform());
      cell.under->GetTransform().SetLocalPosition(at);
    }
    cell.tile = CopyOf(*entry.tile, root.GetTransform());
    cell.tile->GetTransform().SetLocalPosition(at);
    if (entry.name) cell.tile->SetName(*entry.name);
    if (entry.tag) cell.tile->SetTag(*entry.tag);
    // References reach the tile alone; the object beneath it and the enemy have no key.
    byKey_[CellKey(a, c)] = cell.tile;
    if (entry.enemy) {
      cell.enemy = CopyOf(*entry.enemy, root.GetTransform());
      cell.enemy->GetTransform().SetLocalPosition(at + Vec3(0, PatternSettings::playerYOffset, 0));
      // Facing -z, the way a board runs.
      cell.enemy->GetTransform().SetLocalEuler({0, 180, 0});
    }
  }

  // Must give the same text wherever it is used: BuildCell stores tiles under it and
  // CellsDrawnWith writes it into references.
  static std::string CellKey(int a, int c) { return "cell " + std::to_string(a) + " " + std::to_string(c); }

  void ApplySettings(const PatternCell& cell, const PatternLayout& layout) {
    if (!cell.tile) return;
    // at() finds the entry, because a cell with a tile went through EntryFor in BuildCell.
    const Entry& entry = entries_.at(cell.symbol);
    try {
      for (const auto& [key, value] : entry.tileFields) SetField(*cell.tile, key, value, layout);
      if (cell.enemy)
        for (const auto& [key, value] : entry.enemyFields) SetField(*cell.enemy, key, value, layout);
    } catch (const LoadError& e) {
      throw Refusal{entry.file, e};
    }
  }

  // Finds the one component that has the field, rewrites the cell references in the value, then
  // lets the field's reader bind them through ResolveObject.
  void SetField(SceneObject& target, const YAML::Node& key, const YAML::Node& value, const PatternLayout& layout) {
    std::string name = ScalarKey(key);
    std::string typeName;
    // "Door.speed" splits at the first dot into component "Door" and field "speed". Without a dot,
    // all components of the target are searched.
    if (auto dot = name.find('.'); dot != std::string::npos) {
      typeName = name.substr(0, dot);
      name = name.substr(dot + 1);
    }
    Component* owner = nullptr;
    const FieldInfo* field = nullptr;
    for (const auto& c : target.Components()) {
      const TypeInfo* type = c->Type();
      if (!type || (!typeName.empty() && type->name != typeName)) continue;
      const FieldInfo* f = type->FindField(name);
      if (!f) continue;
      // A second match is refused rather than letting component order decide which one gets the
      // value.
      if (field)
        FailAt(key, "both " + owner->Type()->name + " and " + type->name + " have a field \"" + name +
                        "\": write " + type->name + "." + name);
      owner = c.get();
      field = f;
    }
    if (!field) FailAt(key, "no component of " + QuotedValue(target.Name()) + " has a field " + QuotedValue(ScalarKey(key)));
    YAML::Node rewritten = Rewrite(value, layout);
    try {
      field->read(*owner, rewritten, *this);
    } catch (const LoadError& e) {
      // Errors on the rewritten nodes have no place of their own: give the value's.
      if (e.line > 0) throw;
      FailAt(value, e.what());
    }
  }

  // {cell: d} becomes a reference to that cell's tile, {cells: de} a list of them; the rest is
  // copied as it stands.
  YAML::Node Rewrite(const YAML::Node& n, const PatternLayout& layout) {
    if (n.IsMap() && n.size() == 1 && (n["cell"] || n["cells"])) {
      bool many = bool(n["cells"]);
      const YAML::Node symbols = many ? n["cells"] : n["cell"];
      std::vector<std::string> keys = CellsDrawnWith(symbols, layout);
      if (!many && keys.size() != 1)
        FailAt(symbols, "{cell: " + symbols.Scalar() + "} needs exactly one such cell; there are " +
                            std::to_string(keys.size()) + " (use {cells: ...} for a list)");
      // `keys` holds exactly one element here, thanks to the check above.
      if (!many) return ObjectNode(keys[0]);
      YAML::Node list(YAML::NodeType::Sequence);
      for (const auto& k : keys) list.push_back(ObjectNode(k));
      return list;
    }
    if (n.IsSequence()) {
      YAML::Node list(YAML::NodeType::Sequence);
      for (const auto& item : n) {
        bool cells = item.IsMap() && item.size() == 1 && item["cells"];
        bool cell = item.IsMap() && item.size() == 1 && item["cell"];
        if (cells)
          for (const auto& k : Rewrite(item, layout)) list.push_back(k);
        else
          list.push_back(cell ? Rewrite(item, layout) : YAML::Node(item));
      }
      return list;
    }
    return n;
  }

  static YAML::Node ObjectNode(const std::string& key) {
    YAML::Node o;
    o["object"] = key;
    return o;
  }

  // Results are ordered by the characters as written, then by grid line, then along the line. A
  // character written twice lists its cells twice.
  std::vector<std::string> CellsDrawnWith(const YAML::Node& symbols, const PatternLayout& layout) {
    std::string chars = ReadScalar<std::string>(symbols, "legend characters");
    if (chars.empty()) FailAt(symbols, "expected legend characters");
    std::vector<std::string> keys;
    for (char s : chars) {
      bool found = false;
      for (int a = 0; a < layout.width; ++a)
        for (int c = 0; c < layout.length; ++c)
          if (layout.At(a, c).symbol == s && layout.At(a, c).tile) {
            keys.push_back(CellKey(a, c));
            found = true;
          }
      // Reported for each character, so a non-empty result covers them all. A character that draws
      // holes also ends here, since holes have no tile to refer to.
      if (!found) FailAt(symbols, std::string("no tile in the grid is drawn with '") + s + "'");
    }
    return keys;
  }

  // A view, not a copy: the caller's text must outlive the Reader.
  std::string_view text_;
  std::string file_;
  std::vector<SceneObject*> created_;
  std::map<char, LegendSource> legend_;
  std::map<char, Entry> entries_;
  std::map<std::string, SceneObject*> byKey_;
  SceneObject* ledge_ = nullptr;
  SceneObject* pit_ = nullptr;
};

}  // namespace

std::string PatternError::Text() const {
  std::string place = file;
  if (line > 0) place += ":" + std::to_string(line) + ":" + std::to_string(column);
  return place + ": " + reason;
}

bool PatternFile::Read(std::string_view text, std::string_view file, PatternLayout& layout, PatternError& error) {
  Reader reader(text, std::string(file));
  if (reader.Run(layout, error)) return true;
  // Clears pointers to objects that Run has already discarded.
  layout = PatternLayout{};
  return false;
}

SceneObject* PatternFile::ReadTemplate(std::string_view text, std::string_view file) {
  PatternLayout layout;
  PatternError error;
  if (!Read(text, file, layout, error)) {
    Log::Error(error.Text());
    return nullptr;
  }
  return layout.root;
}

// A plain scan of line starts without parsing, cheap enough for telling file kinds apart. An
// indented or quoted key does not count, and neither does `pattern :` with a space before the
// colon.
bool PatternFile::Claims(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size()) {
    if (text.compare(start, 8, "pattern:") == 0) return true;
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return false;
}

Vec3 PatternFile::CellPosition(int across, int along, int width, int length) {
  const float size = PatternSettings::tiledSize;
  // The halves are integer divisions made before the conversion to float, so cells sit on whole
  // multiples of the tile size. Width 7 puts lines at -3 to 3 tiles, width 4 at -2 to 1.
  return {float(across - width / 2) * size, 0, float(along - length / 2) * size};
}

}  // namespace grel
