/*
 * Feeds pattern texts to the reader and checks the template tree it builds, or the file, line,
 * column and reason it gives when it refuses. Set-up writes small templates and a shared legend
 * into temporary resources and fixes the board at 3 cells across, so a valid grid here has three
 * lines. `Read` then fills `layout` on success or `error` on refusal, and the tests look into
 * those two. Later tests add a dressing file or replace the shared legend to see how the shared
 * files affect a pattern.
 */
#include <gtest/gtest.h>

#include <string>

#include "patterns/Pattern.h"
#include "patterns/PatternFile.h"
#include "patterns/PatternTypes.h"
#include "platform/core/Log.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/TemplateStore.h"
#include "support/TempResources.h"
#include "tileworld/LevelTiles.h"
#include "tileworld/PatternSettings.h"
#include "tileworld/TileWorldTypes.h"

namespace grel {
namespace {

// A tile setting of every shape the legend can give: a number, one cell, a list of cells.
class Wiring : public Behaviour {
 public:
  int count = 0;
  Ref<Transform> one;
  std::vector<Ref<Transform>> targets;
};

// The pattern settings, the log and the registered types are global, so set-up brings them to a
// known state before each test, and tear-down resets the settings and turns the log's echo back
// on.
class PatternFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTileWorldTypes();
    RegisterPatternTypes();
    // Legend settings are matched against registered field names, so a field left out here could
    // not be set from a pattern text.
    TypeRegistry::Register<Wiring>("Wiring")
        .Field("count", &Wiring::count)
        .Field("one", &Wiring::one)
        .Field("targets", &Wiring::targets);
    Log::SetEcho(false);
    Log::ClearCapture();
    PatternSettings::ResetForTest();
    // Cells lie 2 units apart and characters stand 1 unit above them; the positions expected below
    // follow from these numbers.
    PatternSettings::tiledSize = 2;
    PatternSettings::gridX = 3;
    PatternSettings::playerYOffset = 1;
    res.Write("Templates/Tiles/Ground.yaml", "object:\n  name: Ground\n  components: [{type: LevelTiles}]\n");
    // Switch carries a Wiring and Ground does not, so settings such as `count` are tried on
    // Switch.
    res.Write("Templates/Tiles/Switch.yaml",
              "object:\n  name: Switch\n  components: [{type: LevelTiles}, {type: Wiring}]\n");
    res.Write("Templates/Characters/Foe.yaml", "object:\n  name: Foe\n  components: [{type: Wiring}]\n");
    // The shared legend knows two characters: "." is a hole and "#" is Ground. Any other character
    // has to come from the pattern's own legend.
    res.Write("PatternLegend.yaml", "legend:\n  \".\": none\n  \"#\": Ground\n");
  }
  void TearDown() override {
    PatternSettings::ResetForTest();
    Log::SetEcho(true);
  }
  // The text is handed over directly and not written to disk; the name given here becomes the
  // root's name, "Bridge", and the file named in errors.
  bool Read(const std::string& text) { return PatternFile::Read(text, "Bridge.yaml", layout, error); }

  test::TempResources res;
  PatternLayout layout;
  PatternError error;
};

TEST_F(PatternFileTest, TheGridBecomesTilesWhereTheBoardShowsThem) {
  ASSERT_TRUE(Read("pattern:\n"
                   "  type: Enemy\n"
                   "  enemyType: Medium_Boss\n"
                   "  enemyCount: 1\n"
                   "  gridZ: 4\n"
                   "  bottomEntrances: [0, 2]\n"
                   "  topEntrances: 2\n"
                   "legend:\n"
                   "  e: {tile: Ground, enemy: Foe, name: Spot, tag: Marked}\n"
                   "grid: |\n"
                   "  ##.#\n"
                   "  .e##\n"
                   "  ####\n"))
      << error.Text();
  ASSERT_NE(layout.root, nullptr);
  EXPECT_EQ(layout.root->Name(), "Bridge");
  EXPECT_TRUE(layout.root->IsTemplate());
  const Pattern* p = layout.root->GetComponent<Pattern>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->type, Pattern::Type::Enemy);
  EXPECT_EQ(p->enemyType, Pattern::EnemyType::Medium_Boss);
  EXPECT_EQ(p->enemyCount, 1);
  // Cells 0 and 2 set bits 0 and 2, which makes 0b101. The plain number 2 below is taken as the
  // mask itself, so it means cell 1.
  EXPECT_EQ(p->bottomEntrances, 0b101) << "a list of cells across";
  EXPECT_EQ(p->topEntrances, 2) << "a number as it stands";
  EXPECT_EQ(layout.width, 3);
  EXPECT_EQ(layout.length, 4);

  // Line 0 is the -x edge, character 0 the far end (-z); the origin is the middle cell.
  const PatternCell& corner = layout.At(0, 0);
  ASSERT_NE(corner.tile, nullptr);
  // With 3 cells across and 4 along, the middle cell is (1, 2). Cell (0, 0) is one cell and two
  // cells away from it, which at 2 units each gives x -2 and z -4.
  EXPECT_EQ(corner.tile->GetTransform().LocalPosition(), Vec3(-2, 0, -4));
  EXPECT_EQ(corner.tile->GetTransform().Parent(), &layout.root->GetTransform());
  EXPECT_EQ(layout.At(2, 3).tile->GetTransform().LocalPosition(), Vec3(2, 0, 2));
  EXPECT_EQ(layout.At(0, 2).tile, nullptr) << "a hole";
  // Places count from 1 in the whole text: ten lines come before the first grid line, and the
  // block's two spaces of indent put its first cell in column 3.
  EXPECT_EQ(corner.line, 11);
  EXPECT_EQ(corner.column, 3);
  EXPECT_EQ(layout.At(1, 3).column, 6);

  const PatternCell& spot = layout.At(1, 1);
  EXPECT_EQ(spot.tile->Name(), "Spot");
  EXPECT_EQ(spot.tile->Tag(), "Marked");
  ASSERT_NE(spot.enemy, nullptr);
  EXPECT_EQ(spot.enemy->Name(), "Foe");
  EXPECT_EQ(spot.enemy->GetTransform().LocalPosition(), Vec3(0, 1, -2)) << "stood playerYOffset above its cell";
  // Twelve cells less two holes give 10 tiles. The enemy is the eleventh child, beside the tiles
  // and not under its own.
  EXPECT_EQ(layout.root->GetTransform().ChildCount(), 10 + 1);
}

TEST_F(PatternFileTest, CellSettingsReachTheTileAndReferToOtherCells) {
  // The legend shows each form of reference: `cell` names a single tile, `cells` gathers every
  // tile drawn with the given characters, and a list joins several of these. `Wiring.targets`
  // names the component as well as the field. The enemy `f` has a setting of its own, and `on`
  // lays a second tile beneath the first.
  ASSERT_TRUE(Read("pattern: {gridZ: 3}\n"
                   "legend:\n"
                   "  d: Ground\n"
                   "  e: Ground\n"
                   "  w: {tile: Switch, count: 3, one: {cell: e}, targets: {cells: d}}\n"
                   "  v: {tile: Switch, Wiring.targets: [{cell: e}, {cells: dw}]}\n"
                   "  f: {tile: Ground, enemy: {template: Foe, count: 9}, on: Ground}\n"
                   "grid: |\n"
                   "  dwd\n"
                   "  #e#\n"
                   "  vf.\n"))
      << error.Text();
  const Wiring* w = layout.At(0, 1).tile->GetComponent<Wiring>();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->count, 3);
  EXPECT_EQ(w->one.Get(), &layout.At(1, 1).tile->GetTransform()) << "a reference inside the template";
  ASSERT_EQ(w->targets.size(), 2u);
  EXPECT_EQ(w->targets[0].Get(), &layout.At(0, 0).tile->GetTransform());
  EXPECT_EQ(w->targets[1].Get(), &layout.At(0, 2).tile->GetTransform());
  const Wiring* v = layout.At(2, 0).tile->GetComponent<Wiring>();
  ASSERT_EQ(v->targets.size(), 4u) << "the cell e, then every d, then every w";
  EXPECT_EQ(v->targets[0].Get(), &layout.At(1, 1).tile->GetTransform());
  // The order follows the characters in "dw", not the grid: both d tiles come before the w that is
  // drawn between them. In grid order the w would be at index 2.
  EXPECT_EQ(v->targets[3].Get(), &layout.At(0, 1).tile->GetTransform());

  const PatternCell& f = layout.At(2, 1);
  ASSERT_NE(f.enemy, nullptr);
  EXPECT_EQ(f.enemy->GetComponent<Wiring>()->count, 9);
  ASSERT_NE(f.under, nullptr);
  // The tile underneath shares the cell's position; nothing is shifted to make room for it.
  EXPECT_EQ(f.under->GetTransform().LocalPosition(), f.tile->GetTransform().LocalPosition());
}

TEST_F(PatternFileTest, AFileLegendTakesPrecedenceOverTheSharedOne) {
  // The two legends are merged by character: "#" is taken from the pattern's own legend, while "."
  // still comes from the shared one.
  ASSERT_TRUE(Read("pattern: {gridZ: 1}\nlegend:\n  \"#\": Switch\ngrid: |\n  #\n  .\n  #\n")) << error.Text();
  EXPECT_EQ(layout.At(0, 0).tile->Name(), "Switch");
  EXPECT_EQ(layout.At(1, 0).tile, nullptr) << "the shared hole still stands";
}

TEST_F(PatternFileTest, TheTemplateStoreReadsPatternFilesAndSkipsABrokenOne) {
  res.Write("Patterns/Good.yaml", "pattern: {type: Hard, gridZ: 2}\ngrid: |\n  ##\n  #.\n  ##\n");
  res.Write("Patterns/Broken.yaml", "pattern: {gridZ: 2}\ngrid: |\n  ##\n  #Q\n  ##\n");
  res.Write("Patterns/Plain.yaml", "object: {name: Plain}\n");
  // One bad file costs just itself: the load goes on, leaves it out of the result and logs the
  // place as file, line and column.
  auto all = TemplateStore::LoadAll("Patterns");
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]->Name(), "Good");
  ASSERT_NE(all[0]->GetComponent<Pattern>(), nullptr);
  EXPECT_EQ(all[0]->GetComponent<Pattern>()->type, Pattern::Type::Hard);
  // Three lines of two cells with one hole leave 5 tiles.
  EXPECT_EQ(all[0]->GetTransform().ChildCount(), 5);
  EXPECT_EQ(all[1]->Name(), "Plain") << "ordinary templates still load beside pattern files";
  EXPECT_TRUE(Log::Contains("Broken.yaml:4:4: no legend entry for 'Q'", LogLevel::Error));
}

// One refused text and the error expected for it. `line` and `column` count from 1; `reason` and
// `file` need only be contained in what is reported. `file` comes last with a default so that a
// row can leave it out.
struct Malformed {
  const char* name;
  const char* text;
  int line, column;
  const char* reason;
  const char* file = "Bridge.yaml";
};
// GoogleTest finds this overload through the namespace of Malformed and prints the case's name;
// without it a failure would show the raw bytes of the struct.
void PrintTo(const Malformed& m, std::ostream* os) { *os << m.name; }

class PatternFileMalformedTest : public PatternFileTest, public ::testing::WithParamInterface<Malformed> {};

TEST_P(PatternFileMalformedTest, IsRefusedWithItsPlaceAndReason) {
  const Malformed& m = GetParam();
  // This template exists but names a type that is not registered, so the BrokenTemplate case meets
  // a file that fails to load, where MissingTemplate meets none at all.
  res.Write("Templates/Tiles/Bad.yaml", "object: {name: Bad, components: [{type: Nowhere}]}\n");
  EXPECT_FALSE(Read(m.text));
  EXPECT_EQ(layout.root, nullptr) << "nothing is kept";
  EXPECT_NE(error.file.find(m.file), std::string::npos) << error.Text();
  EXPECT_EQ(error.line, m.line) << error.Text();
  EXPECT_EQ(error.column, m.column) << error.Text();
  EXPECT_NE(error.reason.find(m.reason), std::string::npos) << error.Text();
}

// Three lines of two cells, which fit a board 3 wide with gridZ 2. Where a row says gridZ 2, the
// grid itself is in order and the refusal must come from the text in front of it. As a macro it
// joins the neighbouring string literals.
#define GRID3 "grid: |\n  ##\n  ##\n  ##\n"
// The place expected is that of the smallest part at fault: for `topEntrances: [1, 31]` it is
// column 21, where the 31 stands, not the start of the list. OneCellOfMany counts five "#" because
// the w takes one of the six cells. TooWide has 32 lines, one more than the 31 cells a mask can
// name (0 to 30); it must be refused for that and not for differing from the board's 3, so the
// limit is checked first.
const Malformed kMalformed[] = {
    {"YamlSyntax", "pattern: {gridZ: [2}\n", 1, 20, "illegal flow end"},
    {"NoPatternBlock", "grid: |\n  ##\n", 1, 1, "needs a `pattern:` block"},
    {"UnknownTopKey", "pattern: {gridZ: 2}\ntiles: 3\n" GRID3, 2, 1, "unknown key \"tiles\""},
    {"UnknownPatternField", "pattern:\n  gridZ: 2\n  width: 3\n" GRID3, 3, 3, "Pattern has no field \"width\""},
    {"UnknownKind", "pattern:\n  type: Tricky\n  gridZ: 2\n" GRID3, 2, 9, "unknown value \"Tricky\""},
    {"MaskCellOutOfRange", "pattern:\n  gridZ: 2\n  topEntrances: [1, 31]\n" GRID3, 3, 21, "from 0 to 30"},
    {"NoGrid", "pattern: {gridZ: 2}\n", 1, 1, "needs a `grid: |` block"},
    {"GridNotABlock", "pattern: {gridZ: 2}\ngrid: \"##\"\n", 2, 7, "must be a `|` block"},
    {"RaggedLine", "pattern: {gridZ: 2}\ngrid: |\n  ##\n  #\n  ##\n", 4, 4, "grid line 2 is 1 cells long"},
    {"BlankLine", "pattern: {gridZ: 2}\ngrid: |\n  ##\n\n  ##\n", 4, 1, "an empty grid line"},
    {"LengthNotGridZ", "pattern: {gridZ: 3}\n" GRID3, 3, 3, "2 cells long, gridZ is 3"},
    {"WidthNotGridX", "pattern: {gridZ: 2}\ngrid: |\n  ##\n  ##\n", 3, 3, "2 lines, the board is 3 cells wide"},
    {"UnknownCharacter", "pattern: {gridZ: 2}\ngrid: |\n  ##\n  #Z\n  ##\n", 4, 4, "no legend entry for 'Z'"},
    {"LongLegendKey", "pattern: {gridZ: 2}\nlegend:\n  ab: Ground\n" GRID3, 3, 3, "one character, not \"ab\""},
    {"NullLegendKey", "pattern: {gridZ: 2}\nlegend:\n  ~: Ground\n" GRID3, 3, 3, "write ~ in quotes"},
    {"MissingTemplate", "pattern: {gridZ: 2}\nlegend:\n  \"#\": Marble\n" GRID3, 3, 8,
     "no usable template \"Templates/Tiles/Marble\""},
    {"BrokenTemplate", "pattern: {gridZ: 2}\nlegend:\n  \"#\": Bad\n" GRID3, 3, 8, "no usable template"},
    {"EntryWithoutTile", "pattern: {gridZ: 2}\nlegend:\n  \"#\": {on: Ground}\n" GRID3, 3, 8, "needs its `tile`"},
    {"UnknownSetting", "pattern: {gridZ: 2}\nlegend:\n  \"#\": {tile: Switch, colour: 3}\n" GRID3, 3, 23,
     "no component of \"Switch\" has a field \"colour\""},
    {"BadSettingValue", "pattern: {gridZ: 2}\nlegend:\n  \"#\": {tile: Switch, count: lots}\n" GRID3, 3, 30,
     "expected an integer, found \"lots\""},
    {"OneCellOfMany", "pattern: {gridZ: 2}\nlegend:\n  w: {tile: Switch, one: {cell: \"#\"}}\ngrid: |\n  ##\n  w#\n  ##\n",
     3, 33, "needs exactly one such cell; there are 5"},
    {"CellsNotInTheGrid", "pattern: {gridZ: 2}\nlegend:\n  w: {tile: Switch, targets: {cells: q}}\ngrid: |\n  ##\n  w#\n  ##\n",
     3, 38, "no tile in the grid is drawn with 'q'"},
    {"TooWide", "pattern: {gridZ: 1}\ngrid: |\n" 
     "  #\n  #\n  #\n  #\n  #\n  #\n  #\n  #\n  #\n  #\n  #\n  #\n  #\n  #\n  #\n  #\n"
     "  #\n  #\n  #\n  #\n  #\n  #\n  #\n  #\n  #\n  #\n  #\n  #\n  #\n  #\n  #\n  #\n", 2, 7, "at most 31"},
};
// The row's name becomes part of the test's name, so it must be unique in the table and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, PatternFileMalformedTest, ::testing::ValuesIn(kMalformed),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PatternFileTest, AFileTooLargeToBeAPatternIsRefusedUnread) {
  // The long last line starts with "#" in column 1, outside the grid block, which makes it a YAML
  // comment. The pattern before it is well formed, so its size is the one reason to refuse it.
  std::string text = "pattern: {gridZ: 1}\ngrid: |\n  #\n  #\n  #\n#" + std::string(PatternFile::kMaxBytes, ' ') + "\n";
  EXPECT_FALSE(Read(text));
  EXPECT_NE(error.reason.find("too large"), std::string::npos) << error.Text();
}

TEST_F(PatternFileTest, AnErrorInTheSharedLegendNamesThatFile) {
  res.Write("PatternLegend.yaml", "legend:\n  \"#\": {tile: Switch, count: many}\n");
  EXPECT_FALSE(Read("pattern: {gridZ: 1}\ngrid: |\n  #\n  #\n  #\n"));
  EXPECT_NE(error.file.find("PatternLegend.yaml"), std::string::npos) << error.Text();
  EXPECT_EQ(error.line, 2);
  EXPECT_EQ(error.column, 30);
}

TEST_F(PatternFileTest, WithTheSharedDressingEveryCellAlongHasALedgeOnBothLongEdgesAndEveryHoleAPit) {
  res.Write("Templates/Dungeon/Ledge.yaml", "object: {name: Ledge}\n");
  res.Write("Templates/Dungeon/Pit.yaml", "object: {name: Pit}\n");
  // The two entries show both ways to name a template: a bare name is looked up under
  // Templates/Dungeon, and a full path is used as it stands.
  res.Write("PatternDressing.yaml", "dressing:\n  ledge: Ledge\n  pit: Templates/Dungeon/Pit\n");
  ASSERT_TRUE(Read("pattern: {gridZ: 4}\ngrid: |\n  ##.#\n  .###\n  ####\n")) << error.Text();

  Transform* dressing = layout.root->GetTransform().Find("Dressing");
  ASSERT_NE(dressing, nullptr);
  EXPECT_EQ(layout.root->GetTransform().ChildCount(), 10 + 1) << "the cells, and the dressing beside them";
  std::vector<Transform*> near, far, pits;
  for (Transform* piece : dressing->Children()) {
    const std::string& name = piece->GetSceneObject().Name();
    // Ledges are told apart by the sign of x, as both edges use the same template. The order of
    // the children is kept, so index c in each list should be cell c along.
    if (name == "Pit") pits.push_back(piece);
    else if (name == "Ledge") (piece->LocalPosition().x < 0 ? near : far).push_back(piece);
    else ADD_FAILURE() << "an unexpected piece \"" << name << "\"";
  }
  // Cell (0, 2) on this edge is a hole and still gets its ledge, so the edge runs on without a
  // gap.
  ASSERT_EQ(near.size(), 4u) << "one piece per cell along the -x edge";
  ASSERT_EQ(far.size(), 4u) << "and along the +x edge";
  for (int c = 0; c < 4; ++c) {
    SCOPED_TRACE("cell along " + std::to_string(c));
    // The outer edge is half a cell, 1 unit, beyond the cell's middle: for c = 0 the cell is at x
    // -2 and its ledge at x -3.
    EXPECT_EQ(near[std::size_t(c)]->LocalPosition(), PatternFile::CellPosition(0, c, 3, 4) - Vec3(1, 0, 0))
        << "on the outer edge of the first line";
    EXPECT_EQ(far[std::size_t(c)]->LocalPosition(), PatternFile::CellPosition(2, c, 3, 4) + Vec3(1, 0, 0));
    EXPECT_TRUE(math::NearlyEqual(near[std::size_t(c)]->LocalEuler().y, 0.0f));
    // The same piece serves both edges, so the far one is turned half round to face away from the
    // board.
    EXPECT_TRUE(math::NearlyEqual(far[std::size_t(c)]->LocalEuler().y, 180.0f)) << "standing outwards too";
  }
  ASSERT_EQ(pits.size(), 2u);
  EXPECT_EQ(pits[0]->LocalPosition(), PatternFile::CellPosition(0, 2, 3, 4));
  EXPECT_EQ(pits[1]->LocalPosition(), PatternFile::CellPosition(1, 0, 3, 4));
}

TEST_F(PatternFileTest, WithoutADressingFileAPatternHasItsCellsAlone) {
  // Set-up writes no dressing file, so its absence is a normal case and not an error.
  ASSERT_TRUE(Read("pattern: {gridZ: 2}\n" GRID3)) << error.Text();
  EXPECT_EQ(layout.root->GetTransform().Find("Dressing"), nullptr);
  EXPECT_EQ(layout.root->GetTransform().ChildCount(), 6);
}

TEST_F(PatternFileTest, ABadDressingFileRefusesThePatternNamingThatFile) {
  struct Case {
    const char* name;
    const char* text;
    int line, column;
    const char* reason;
  };
  // An unknown key is reported at the key, a missing template at its value, and a missing
  // `dressing:` map at the start of the file.
  const Case cases[] = {
      {"UnknownPiece", "dressing:\n  ledge: Ledge\n  torch: Ledge\n", 3, 3, "unknown key \"torch\""},
      {"MissingTemplate", "dressing:\n  pit: Chasm\n", 2, 8, "no usable template \"Templates/Dungeon/Chasm\""},
      {"NoDressingMap", "pieces: {}\n", 1, 1, "needs a `dressing:` map"},
      {"NotAMap", "dressing: [Ledge]\n", 1, 11, "expected the dressing"},
  };
  // Ledge has to exist, so that UnknownPiece is refused for its `torch` key and not for the ledge
  // above it.
  res.Write("Templates/Dungeon/Ledge.yaml", "object: {name: Ledge}\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    res.Write("PatternDressing.yaml", c.text);
    // Each round writes a different text to the same path, so the store is emptied to keep one
    // round's loads out of the next.
    TemplateStore::Clear();
    // The pattern is valid in every round; the dressing alone must be enough to refuse it.
    EXPECT_FALSE(Read("pattern: {gridZ: 2}\n" GRID3));
    EXPECT_EQ(layout.root, nullptr) << "nothing is kept";
    EXPECT_NE(error.file.find("PatternDressing.yaml"), std::string::npos) << error.Text();
    EXPECT_EQ(error.line, c.line) << error.Text();
    EXPECT_EQ(error.column, c.column) << error.Text();
    EXPECT_NE(error.reason.find(c.reason), std::string::npos) << error.Text();
  }
}

}  // namespace
}  // namespace grel
