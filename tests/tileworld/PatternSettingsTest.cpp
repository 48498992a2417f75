/*
 * Checks how the board settings are read from an XML record and what stays in force when that
 * fails. Each test writes a record into a folder of its own, calls PatternSettingsLoad, and
 * compares the static PatternSettings values and the captured log with what it expects. Those
 * values, the log and the resource root are shared by the whole process, so SetUp resets them and
 * TearDown puts them back. The tables of cases reset the settings and the log again for each
 * entry.
 */
#include "tileworld/PatternSettings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/data/ResourceText.h"
#include "tileworld/PatternSettingsContainer.h"

namespace grel {
namespace {

namespace fs = std::filesystem;

// The cases fill this by position, so the order of the fields matters: {"P", "T/L", 2.5f, 9,
// -0.75f} is pattern path, tile path, cell size, board width, player height.
struct Values {
  std::string patternPath;
  std::string levelTilePath;
  float tiledSize;
  int gridX;
  float playerYOffset;
};

// Uses EXPECT throughout, so one wrong value does not hide the others.
void ExpectSettings(const Values& v) {
  EXPECT_EQ(PatternSettings::patternPath, v.patternPath);
  EXPECT_EQ(PatternSettings::levelTilePath, v.levelTilePath);
  EXPECT_FLOAT_EQ(PatternSettings::tiledSize, v.tiledSize);
  EXPECT_EQ(PatternSettings::gridX, v.gridX);
  EXPECT_FLOAT_EQ(PatternSettings::playerYOffset, v.playerYOffset);
}

// What the game plays with until a record loads, and whenever one is refused: the shipped values.
const Values kDefaults{"Patterns", "Templates/Tiles", 2, 7, 1};

// Looks at everything captured since the last ClearCapture, so the log must be cleared before the
// load that is being judged.
bool HasError() {
  for (const auto& e : Log::Captured())
    if (e.level == LogLevel::Error) return true;
  return false;
}

// Each test gets its own resource folder, so a fixture record never meets the real one.
class PatternSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps test processes that run at the same time out of each other's folders.
    std::string name = std::string("grel-settings-") + info->name() + "-" + std::to_string(::getpid());
    // Names of parameterised tests contain a slash, which would turn the folder name into a nested
    // path.
    for (char& c : name)
      if (c == '/') c = '_';
    root = fs::temp_directory_path() / name;
    // Clears what an interrupted run with the same name and process id may have left, so that
    // MissingResourceIsAnError really finds no record.
    fs::remove_all(root);
    fs::create_directories(root / "XML");
    oldRoot = ResourceText::Root();
    ResourceText::SetRoot(root);
    PatternSettings::ResetForTest();
    Log::SetEcho(false);
    Log::ClearCapture();
  }

  void TearDown() override {
    // The root goes back first, so it never points at the folder removed below.
    ResourceText::SetRoot(oldRoot);
    PatternSettings::ResetForTest();
    Log::ClearCapture();
    Log::SetEcho(true);
    fs::remove_all(root);
  }

  // Replaces the record written before it. Binary mode keeps line ends and zero bytes as given,
  // which the cases with CRLF and garbage need, and the stream closes on return, so a load right
  // after sees the whole text. The XML folder must already exist; SetUp makes it.
  void WriteRecord(const std::string& text) {
    std::ofstream out(root / "XML" / "patternSettings.xml", std::ios::binary | std::ios::trunc);
    out << text;
  }

  fs::path root;
  fs::path oldRoot;
};

TEST_F(PatternSettingsTest, GameResourceLoads) {
  ResourceText::SetRoot(GREL_RESOURCE_DIR);
  PatternSettings::PatternSettingsLoad();
  ExpectSettings({"Patterns", "Templates/Tiles", 2.0f, 7, 1.0f});
  // The shipped values equal the defaults, so the comparison alone would also pass after a refused
  // load. The missing error is what tells the two apart.
  EXPECT_FALSE(HasError());
}

TEST_F(PatternSettingsTest, SettingsAreTheDefaultsBeforeLoading) { ExpectSettings(kDefaults); }

// Once a record loads, an element it leaves out becomes empty or 0 and does not fall back to the
// default: without gridX the width is 0, not 7. tiledSize is the one element that must be there,
// so every case has it.
TEST_F(PatternSettingsTest, RecordsThatLoad) {
  struct Case {
    const char* name;
    std::string xml;
    Values expected;
  };
  // Only direct children of the root with the exact name and no namespace count: of the widths 99,
  // 98, 97, 4 and 96 in the third case, 4 is taken. Spaces around numbers are dropped, so " 2.5e1
  // " reads as 25, but spaces in paths are kept. The limits themselves are accepted: 100 for cell
  // size and width, -100 and 100 for the height.
  const std::vector<Case> cases = {
      {"all five elements",
       "<PatternSettingsContainer><patternPath>P</patternPath><levelTilePath>T/L</levelTilePath>"
       "<tiledSize>2.5</tiledSize><gridX>9</gridX><playerYOffset>-0.75</playerYOffset></PatternSettingsContainer>",
       {"P", "T/L", 2.5f, 9, -0.75f}},
      {"gridX missing keeps 0, the rest is set",
       "<?xml version=\"1.0\"?>\n<PatternSettingsContainer>\n  <patternPath>Patterns</patternPath>\n"
       "  <levelTilePath>Templates/Tiles</levelTilePath>\n  <tiledSize>2</tiledSize>\n"
       "  <playerYOffset>1.5</playerYOffset>\n</PatternSettingsContainer>\n",
       {"Patterns", "Templates/Tiles", 2.0f, 0, 1.5f}},
      {"unknown, differently cased and namespaced elements are ignored",
       "<PatternSettingsContainer xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
       "<!-- note --><author>someone</author><GridX>99</GridX><gridX xmlns=\"urn:other\">98</gridX>"
       "<x:gridX xmlns:x=\"urn:other\">97</x:gridX><gridX>4</gridX><extra><gridX>96</gridX></extra>"
       "<tiledSize>3</tiledSize></PatternSettingsContainer>",
       {"", "", 3, 4, 0}},
      {"only a cell size: the rest is empty or zero", "<PatternSettingsContainer><tiledSize>1</tiledSize></PatternSettingsContainer>",
       {"", "", 1, 0, 0}},
      {"numbers with spaces, sign and exponent",
       "<PatternSettingsContainer><tiledSize> 2.5e1 </tiledSize><gridX>\n+7\n</gridX>"
       "<playerYOffset>-.5</playerYOffset></PatternSettingsContainer>",
       {"", "", 25.0f, 7, -0.5f}},
      {"text with entities, CDATA and spaces kept",
       "<PatternSettingsContainer><patternPath> A &amp; B </patternPath>"
       "<levelTilePath><![CDATA[x<y]]></levelTilePath><tiledSize>1</tiledSize></PatternSettingsContainer>",
       {" A & B ", "x<y", 1, 0, 0}},
      {"the largest board width, cell size and heights",
       "<PatternSettingsContainer><tiledSize>100</tiledSize><gridX>100</gridX><playerYOffset>100</playerYOffset>"
       "</PatternSettingsContainer>",
       {"", "", 100.0f, 100, 100}},
      {"the lowest height", "<PatternSettingsContainer><tiledSize>1</tiledSize><playerYOffset>-100</playerYOffset>"
       "</PatternSettingsContainer>",
       {"", "", 1, 0, -100}},
      {"the smallest cell size", "<PatternSettingsContainer><tiledSize>1e-30</tiledSize><gridX>1</gridX></PatternSettingsContainer>",
       {"", "", 1e-30f, 1, 0}},
      {"a repeated element: the last one wins",
       "<PatternSettingsContainer><gridX>3</gridX><gridX>5</gridX><tiledSize>1</tiledSize></PatternSettingsContainer>",
       {"", "", 1, 5, 0}},
      {"byte order mark", "\xEF\xBB\xBF<PatternSettingsContainer><gridX>6</gridX><tiledSize>1</tiledSize></PatternSettingsContainer>",
       {"", "", 1, 6, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp runs once for the whole table, so without this a case could pass on the values of the
    // one before it.
    PatternSettings::ResetForTest();
    Log::ClearCapture();
    WriteRecord(c.xml);
    PatternSettings::PatternSettingsLoad();
    ExpectSettings(c.expected);
    EXPECT_FALSE(HasError());
  }
}

// A whole record, every value other than the defaults, one element a line from line 3 on
// (patternPath 3, levelTilePath 4, tiledSize 5, gridX 6, playerYOffset 7); `element` holds
// `value` instead, or is left out when `value` is null.
std::string FullRecord(const std::string& element = "", const char* value = "") {
  const std::pair<const char*, const char*> fields[] = {
      {"patternPath", "Other"}, {"levelTilePath", "Elsewhere"}, {"tiledSize", "3"}, {"gridX", "9"}, {"playerYOffset", "0.5"}};
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<PatternSettingsContainer>\n";
  for (const auto& [name, good] : fields) {
    const char* text = name == element ? value : good;
    if (text) xml += std::string("  <") + name + ">" + text + "</" + name + ">\n";
  }
  return xml + "</PatternSettingsContainer>\n";
}

// Shows that the unchanged record is accepted, so where a case below alters one element of it, the
// refusal is due to that element.
TEST_F(PatternSettingsTest, ARecordOfOtherValuesLoadsWhole) {
  WriteRecord(FullRecord());
  PatternSettings::PatternSettingsLoad();
  ExpectSettings({"Other", "Elsewhere", 3, 9, 0.5f});
  EXPECT_FALSE(HasError());
}

// A refusal is whole: good values before or after the fault are not used either.
TEST_F(PatternSettingsTest, RecordsThatAreRefusedLeaveEveryDefaultInForce) {
  struct Case {
    const char* name;
    std::string xml;
    std::vector<std::string> inLog;  // each must appear in the one error line
  };
  const std::string full = FullRecord();
  const std::vector<Case> cases = {
      {"cut short in an element", full.substr(0, full.find("<gridX>") + 9), {"line 6", "mismatch"}},
      {"cut short between elements", full.substr(0, full.find("  <gridX>")), {"line 5", "mismatch"}},
      {"garbage bytes", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18), {"line 3", "document element"}},
      {"prose", "these are the settings:\ncell size 2, board width 7\n", {"line 3", "document element"}},
      {"cell size 0", FullRecord("tiledSize", "0"), {"line 5", "'tiledSize' holds '0'", "above 0 and at most 100"}},
      {"cell size below 0", FullRecord("tiledSize", "-3"), {"line 5", "'tiledSize' holds '-3'"}},
      {"cell size past the largest", FullRecord("tiledSize", "100.5"), {"line 5", "'tiledSize' holds '100.5'"}},
      {"cell size not a number", FullRecord("tiledSize", "nan"), {"line 5", "'tiledSize' holds 'nan'"}},
      {"no cell size", FullRecord("tiledSize", nullptr), {"line 2", "no 'tiledSize'"}},
      {"an empty record", "<PatternSettingsContainer/>", {"line 1", "no 'tiledSize'"}},
      {"board width 0", FullRecord("gridX", "0"), {"line 6", "'gridX' holds '0'", "from 1 to 100"}},
      {"board width below 0", FullRecord("gridX", "-9"), {"line 6", "'gridX' holds '-9'"}},
      {"board width past the largest", FullRecord("gridX", "101"), {"line 6", "'gridX' holds '101'"}},
      {"board width past the integers", FullRecord("gridX", "2147483648"), {"line 6", "'gridX' holds '2147483648'"}},
      {"height past the largest", FullRecord("playerYOffset", "100.5"), {"line 7", "'playerYOffset' holds '100.5'", "from -100 to 100"}},
      {"height below the lowest", FullRecord("playerYOffset", "-1e6"), {"line 7", "'playerYOffset' holds '-1e6'"}},
      {"height not finite", FullRecord("playerYOffset", "-inf"), {"line 7", "'playerYOffset' holds '-inf'"}},
      {"wrong root element", "<Settings><gridX>7</gridX></Settings>", {"'Settings'", "PatternSettingsContainer"}},
      {"root in a namespace", "<PatternSettingsContainer xmlns=\"urn:x\"><gridX>7</gridX></PatternSettingsContainer>",
       {"namespace"}},
      {"prefixed root", "<p:PatternSettingsContainer xmlns:p=\"urn:x\"/>", {"'p:PatternSettingsContainer'"}},
      {"mismatched end tag",
       "<PatternSettingsContainer>\n  <patternPath>Patterns</patternPath>\n  <gridX>7</gridY>\n"
       "</PatternSettingsContainer>\n",
       {"line 3, column 13", "mismatch"}},
      {"mismatched end tag after CRLF lines",
       "<PatternSettingsContainer>\r\n\r\n  <gridX>7</gridY>\r\n</PatternSettingsContainer>\r\n",
       {"line 3, column 13"}},
      {"root never closed", "<PatternSettingsContainer>\n<gridX>7</gridX>\n", {"line 2", "mismatch"}},
      {"broken attribute", "<PatternSettingsContainer a=1>\n</PatternSettingsContainer>", {"line 1, column 29"}},
      {"two root elements", "<PatternSettingsContainer/>\n<PatternSettingsContainer/>", {"line 2", "second root"}},
      {"empty text", "", {"line 1, column 1"}},
      {"decimal comma after a good path",
       "<PatternSettingsContainer><patternPath>P</patternPath><tiledSize>2,5</tiledSize></PatternSettingsContainer>",
       {"'tiledSize'", "'2,5'"}},
      {"garbage integer", "<PatternSettingsContainer>\n<gridX>seven</gridX></PatternSettingsContainer>",
       {"line 2", "'gridX'", "'seven'"}},
      {"fractional integer", "<PatternSettingsContainer><gridX>7.5</gridX></PatternSettingsContainer>",
       {"'gridX'", "'7.5'"}},
      {"integer out of range", "<PatternSettingsContainer><gridX>99999999999</gridX></PatternSettingsContainer>",
       {"'gridX'"}},
      {"empty number", "<PatternSettingsContainer><playerYOffset/></PatternSettingsContainer>", {"'playerYOffset'"}},
      {"two numbers", "<PatternSettingsContainer><tiledSize>1 2</tiledSize></PatternSettingsContainer>",
       {"'tiledSize'"}},
      {"float out of range", "<PatternSettingsContainer><tiledSize>1e999</tiledSize></PatternSettingsContainer>",
       {"'tiledSize'"}},
      {"not finite", "<PatternSettingsContainer><playerYOffset>inf</playerYOffset></PatternSettingsContainer>",
       {"'playerYOffset'"}},
      {"hexadecimal", "<PatternSettingsContainer><gridX>0x7</gridX></PatternSettingsContainer>", {"'gridX'"}},
      // Every board formula multiplies or divides by these two.
      {"no board width", "<PatternSettingsContainer>\n<gridX>0</gridX></PatternSettingsContainer>",
       {"line 2", "'gridX' holds '0'", "from 1 to 100"}},
      {"negative board width", "<PatternSettingsContainer><gridX>-7</gridX></PatternSettingsContainer>",
       {"'gridX' holds '-7'", "from 1 to 100"}},
      {"huge board width", "<PatternSettingsContainer><gridX>2147483647</gridX></PatternSettingsContainer>",
       {"'gridX' holds '2147483647'"}},
      {"board width one past the largest", "<PatternSettingsContainer><gridX>101</gridX></PatternSettingsContainer>",
       {"'gridX' holds '101'"}},
      {"no cell size", "<PatternSettingsContainer><patternPath>P</patternPath><tiledSize>0</tiledSize>"
       "</PatternSettingsContainer>", {"'tiledSize' holds '0'", "above 0 and at most 100"}},
      {"negative cell size", "<PatternSettingsContainer><tiledSize>-2</tiledSize></PatternSettingsContainer>",
       {"'tiledSize' holds '-2'"}},
      {"huge cell size", "<PatternSettingsContainer><tiledSize>1e30</tiledSize></PatternSettingsContainer>",
       {"'tiledSize' holds '1e30'"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The reader is called directly first, then the same text goes through the file and the
    // loader. The width 42 is neither the default nor a value from the cases, so any write to the
    // record would be noticed.
    PatternSettingsContainer sentinel;
    sentinel.gridX = 42;
    PatternSettingsContainer out = sentinel;
    std::string error;
    EXPECT_FALSE(PatternSettingsContainer::FromXml(c.xml, out, error));
    EXPECT_EQ(out.gridX, 42) << "a failed read leaves the record untouched";

    PatternSettings::ResetForTest();
    Log::ClearCapture();
    WriteRecord(c.xml);
    PatternSettings::PatternSettingsLoad();
    ExpectSettings(kDefaults);
    const LogEntry* found = nullptr;
    // Takes the last error that names the resource, so other errors in the log are passed over.
    for (const auto& e : Log::Captured())
      if (e.level == LogLevel::Error && e.text.find("XML/patternSettings") != std::string::npos) found = &e;
    // ASSERT, because the lines below read through the pointer. A failure here leaves the test, so
    // the remaining cases do not run.
    ASSERT_NE(found, nullptr);
    for (const auto& fragment : c.inLog) EXPECT_NE(found->text.find(fragment), std::string::npos) << found->text;
    // Both ways read the same bytes, so the reason from the direct call must turn up word for word
    // in the logged line.
    EXPECT_NE(found->text.find(error), std::string::npos) << "the log carries the reader's reason";
  }
}

// SetUp makes the XML folder but no record in it, so the load finds nothing to read.
TEST_F(PatternSettingsTest, MissingResourceIsAnError) {
  PatternSettings::PatternSettingsLoad();
  ExpectSettings(kDefaults);
  EXPECT_TRUE(Log::Contains("'XML/patternSettings' not found", LogLevel::Error));
}

TEST_F(PatternSettingsTest, FailedLoadKeepsEarlierValues) {
  WriteRecord("<PatternSettingsContainer><patternPath>P</patternPath><tiledSize>4</tiledSize><gridX>3</gridX>"
              "</PatternSettingsContainer>");
  PatternSettings::PatternSettingsLoad();
  // The path Q is good and comes before the faulty width, so a reader that stored values as it
  // went would leave Q behind.
  WriteRecord("<PatternSettingsContainer><patternPath>Q</patternPath><gridX>x</gridX></PatternSettingsContainer>");
  PatternSettings::PatternSettingsLoad();
  // These are the first record's values, not the defaults. The empty tile path and the height 0
  // come from the elements which that record left out.
  ExpectSettings({"P", "", 4, 3, 0});
}

TEST_F(PatternSettingsTest, DecimalPointHoldsUnderACommaLocale) {
  // Copied into a string, because a later setlocale call may overwrite the text behind the
  // returned pointer.
  std::string old = std::setlocale(LC_NUMERIC, nullptr);
  const char* comma = nullptr;
  // Locale names differ between systems. setlocale returns null and changes nothing when a name is
  // not installed, so the first one that works stays active.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
    if (std::setlocale(LC_NUMERIC, name)) {
      comma = name;
      break;
    }
  // Nothing has to be put back here, since none of the calls changed the locale.
  if (!comma) GTEST_SKIP() << "no locale with a decimal comma is installed";
  // A parser that follows the locale would stop at the point and read 2, not 2.5.
  WriteRecord("<PatternSettingsContainer><tiledSize>2.5</tiledSize></PatternSettingsContainer>");
  PatternSettings::PatternSettingsLoad();
  // Restored before the check, and nothing between the change and this line leaves the test early,
  // so later tests run under the old locale.
  std::setlocale(LC_NUMERIC, old.c_str());
  EXPECT_FLOAT_EQ(PatternSettings::tiledSize, 2.5f);
}

}  // namespace
}  // namespace grel
