#include "platform/data/PersistentStore.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/Log.h"

namespace grel {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// Number of captured errors that mention every one of the fragments.
int ErrorsMentioning(std::initializer_list<std::string> fragments) {
  int count = 0;
  for (const auto& entry : Log::Captured()) {
    if (entry.level != LogLevel::Error) continue;
    bool all = true;
    for (const auto& f : fragments) all = all && entry.text.find(f) != std::string::npos;
    count += all;
  }
  return count;
}

int ErrorCount() {
  int count = 0;
  for (const auto& entry : Log::Captured()) count += entry.level == LogLevel::Error;
  return count;
}

class PersistentStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("grel-store-") + info->test_suite_name() + "-" + info->name() + "-" +
                       std::to_string(::getpid());
    for (char& c : name)
      if (c == '/') c = '_';
    dir = fs::temp_directory_path() / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    file = dir / "store.txt";
    Log::SetEcho(false);
    Log::ClearCapture();
    PersistentStore::SetWriteFaultForTest({});
    PersistentStore::SetFile(file);
  }

  void TearDown() override {
    PersistentStore::SetWriteFaultForTest({});
    PersistentStore::SetFile({});
    Log::ClearCapture();
    Log::SetEcho(true);
    fs::remove_all(dir);
  }

  fs::path dir;
  fs::path file;
};

TEST_F(PersistentStoreTest, ValuesSurviveSaveAndReload) {
  PersistentStore::SetInt("Highscore", 12);
  PersistentStore::SetInt("Level", 3);
  PersistentStore::SetInt("min", INT_MIN);
  PersistentStore::SetInt("max", INT_MAX);
  PersistentStore::SetInt("with space & punctuation!", -5);
  PersistentStore::SetInt("Level", 4);  // overwrite
  ASSERT_TRUE(PersistentStore::Save());

  // Unsaved changes are dropped by a reload.
  PersistentStore::SetInt("Highscore", 99);
  PersistentStore::SetInt("unsaved", 1);
  PersistentStore::Reload();
  EXPECT_EQ(PersistentStore::GetInt("Highscore"), 12);
  EXPECT_EQ(PersistentStore::GetInt("Level"), 4);
  EXPECT_EQ(PersistentStore::GetInt("min"), INT_MIN);
  EXPECT_EQ(PersistentStore::GetInt("max"), INT_MAX);
  EXPECT_EQ(PersistentStore::GetInt("with space & punctuation!"), -5);
  EXPECT_FALSE(PersistentStore::HasKey("unsaved"));

  // A deletion is stored too, and a fresh start on the same file (a new run) sees the same.
  PersistentStore::DeleteKey("Level");
  ASSERT_TRUE(PersistentStore::Save());
  PersistentStore::SetFile(file);
  EXPECT_FALSE(PersistentStore::HasKey("Level"));
  EXPECT_EQ(PersistentStore::GetInt("Highscore"), 12);
  EXPECT_FALSE(fs::exists(dir / "store.txt.tmp"));
  EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(PersistentStoreTest, FileIsHeaderThenSortedKeyValueLines) {
  PersistentStore::SetInt("b", -2);
  PersistentStore::SetInt("A", 1);
  PersistentStore::SetInt("a", 30);
  ASSERT_TRUE(PersistentStore::Save());
  EXPECT_EQ(ReadFile(file), "grel-store 1\nA=1\na=30\nb=-2\n");
}

TEST_F(PersistentStoreTest, MissingFileGivesDefaultsWithoutError) {
  EXPECT_EQ(PersistentStore::GetInt("Highscore"), 0);
  EXPECT_EQ(PersistentStore::GetInt("Level", 1), 1);
  EXPECT_FALSE(PersistentStore::HasKey("Level"));
  PersistentStore::DeleteKey("Level");
  EXPECT_FALSE(fs::exists(file)) << "reading must not create the file";
  EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(PersistentStoreTest, FileIsReadOnFirstAccessNotAtSetFile) {
  PersistentStore::SetFile(file);
  WriteFile(file, "grel-store 1\nLevel=8\n");
  EXPECT_EQ(PersistentStore::GetInt("Level", 1), 8);
}

TEST_F(PersistentStoreTest, SaveBeforeAnyAccessKeepsWhatTheFileHolds) {
  WriteFile(file, "grel-store 1\nHighscore=5\n");
  PersistentStore::SetFile(file);
  ASSERT_TRUE(PersistentStore::Save());
  EXPECT_EQ(ReadFile(file), "grel-store 1\nHighscore=5\n");
}

TEST_F(PersistentStoreTest, KeysThatWouldBreakTheFileAreRefused) {
  const std::string badKeys[] = {"", "a=b", "=", "two\nlines", "cr\r", "tab\tkey", std::string("nul\0x", 5),
                                 "\x7f", "caf\xc3\xa9"};
  PersistentStore::SetInt("good", 1);
  for (const auto& key : badKeys) {
    SCOPED_TRACE(::testing::PrintToString(key));
    Log::ClearCapture();
    PersistentStore::SetInt(key, 7);
    EXPECT_TRUE(Log::Contains("refused", LogLevel::Warning));
    EXPECT_FALSE(PersistentStore::HasKey(key));
    EXPECT_EQ(PersistentStore::GetInt(key, -1), -1);
  }
  ASSERT_TRUE(PersistentStore::Save());
  Log::ClearCapture();
  PersistentStore::Reload();
  EXPECT_EQ(ErrorCount(), 0);
  EXPECT_EQ(ReadFile(file), "grel-store 1\ngood=1\n");
}

TEST_F(PersistentStoreTest, TheEdgeKeyCharactersAreAccepted) {
  // Space (0x20) and tilde (0x7e) are the first and last characters a key may hold.
  const std::string keys[] = {" ", "~", " padded ", "~tilde~"};
  for (int i = 0; i < 4; ++i) PersistentStore::SetInt(keys[i], i + 1);
  ASSERT_TRUE(PersistentStore::Save());
  PersistentStore::Reload();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(PersistentStore::GetInt(keys[i], -1), i + 1) << "'" << keys[i] << "'";
  EXPECT_EQ(ErrorCount(), 0);
  EXPECT_FALSE(Log::Contains("refused", LogLevel::Warning));
}

// Enough entries that the file takes several writes, so a fault can strike in the middle.
void FillMany() {
  for (int i = 0; i < 1000; ++i) PersistentStore::SetInt("key" + std::to_string(i), i * 1000);
}

TEST_F(PersistentStoreTest, WriteCutShortKeepsTheOldFile) {
  struct Case {
    const char* name;
    std::size_t failAt;  // the first write at or after this many bytes fails
  };
  const Case cases[] = {{"before the first byte", 0}, {"part-way", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PersistentStore::SetFile(file);
    fs::remove(file);
    PersistentStore::SetInt("Highscore", 3);
    ASSERT_TRUE(PersistentStore::Save());
    const std::string before = ReadFile(file);

    FillMany();
    PersistentStore::SetInt("Highscore", 4);
    std::size_t failedAt = 0;
    bool fired = false;
    PersistentStore::SetWriteFaultForTest([&](std::size_t written) {
      if (written < c.failAt) return false;
      fired = true;
      failedAt = written;
      return true;
    });
    Log::ClearCapture();
    EXPECT_FALSE(PersistentStore::Save());
    ASSERT_TRUE(fired);
    EXPECT_GE(failedAt, c.failAt);
    EXPECT_EQ(ErrorsMentioning({file.string()}), 1);
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_FALSE(fs::exists(dir / "store.txt.tmp")) << "a failed write leaves no temporary file behind";

    // Nothing in memory was lost: once the disk works again the same values are saved.
    EXPECT_EQ(PersistentStore::GetInt("Highscore"), 4);
    PersistentStore::SetWriteFaultForTest({});
    ASSERT_TRUE(PersistentStore::Save());
    PersistentStore::Reload();
    EXPECT_EQ(PersistentStore::GetInt("Highscore"), 4);
    EXPECT_EQ(PersistentStore::GetInt("key999"), 999000);
  }
}

TEST_F(PersistentStoreTest, SaveIntoMissingFolderFailsWithError) {
  const fs::path nowhere = dir / "missing" / "store.txt";
  PersistentStore::SetFile(nowhere);
  PersistentStore::SetInt("Level", 2);
  EXPECT_FALSE(PersistentStore::Save());
  EXPECT_EQ(ErrorsMentioning({nowhere.string()}), 1);
  EXPECT_EQ(PersistentStore::GetInt("Level"), 2);
}

TEST_F(PersistentStoreTest, StoreWithoutFileKeepsValuesInMemoryButCannotSave) {
  PersistentStore::SetFile({});
  PersistentStore::SetInt("Level", 2);
  EXPECT_EQ(PersistentStore::GetInt("Level"), 2);
  EXPECT_FALSE(PersistentStore::Save());
  EXPECT_TRUE(Log::Contains("no store file", LogLevel::Error));
}

TEST_F(PersistentStoreTest, DamagedFileIsReportedOnceReadAsEmptyAndRepairedBySave) {
  struct Case {
    const char* name;
    std::string content;
    int line;
  };
  const Case cases[] = {
      {"empty file", "", 1},
      {"no header", "A=1\n", 1},
      {"other version", "grel-store 2\nA=1\n", 1},
      {"header with trailing text", "grel-store 1 extra\nA=1\n", 1},
      {"line without '='", "grel-store 1\nA=1\nnoequals\n", 3},
      {"blank line", "grel-store 1\nA=1\n\nB=2\n", 3},
      {"empty key", "grel-store 1\n=5\n", 2},
      {"control character in key", "grel-store 1\nA\x01=1\n", 2},
      {"word as value", "grel-store 1\nA=abc\n", 2},
      {"empty value", "grel-store 1\nA=\n", 2},
      {"trailing garbage", "grel-store 1\nA=12x\n", 2},
      {"space before value", "grel-store 1\nA= 1\n", 2},
      {"decimal value", "grel-store 1\nA=1.5\n", 2},
      {"above int range", "grel-store 1\nA=2147483648\n", 2},
      {"below int range", "grel-store 1\nB=0\nA=-2147483649\n", 3},
      {"duplicate key", "grel-store 1\nA=1\nA=2\n", 3},
      {"binary junk", std::string("\x89PNG\r\n\x1a\n\0\0", 10), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(file, c.content);
    Log::ClearCapture();
    PersistentStore::SetFile(file);

    EXPECT_EQ(PersistentStore::GetInt("A", -7), -7);
    EXPECT_FALSE(PersistentStore::HasKey("A"));
    EXPECT_FALSE(PersistentStore::HasKey("B"));
    EXPECT_EQ(PersistentStore::GetInt("B", -7), -7);
    EXPECT_EQ(ErrorsMentioning({file.string(), "line " + std::to_string(c.line) + ":"}), 1);
    EXPECT_EQ(ErrorCount(), 1) << "reported once, not on every access";

    PersistentStore::SetInt("C", 4);
    ASSERT_TRUE(PersistentStore::Save());
    Log::ClearCapture();
    PersistentStore::Reload();
    EXPECT_EQ(ErrorCount(), 0);
    EXPECT_EQ(PersistentStore::GetInt("C"), 4);
  }
}

TEST_F(PersistentStoreTest, FileWithWindowsLineEndsIsRead) {
  WriteFile(file, "grel-store 1\r\nLevel=6\r\n");
  EXPECT_EQ(PersistentStore::GetInt("Level"), 6);
  EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(PersistentStoreTest, DefaultFileIsInTheGivenFolderAndCreatesIt) {
  const fs::path folder = dir / "data" / "nested";
  EXPECT_EQ(PersistentStore::DefaultFile(folder), folder / "store.txt");
  EXPECT_TRUE(fs::is_directory(folder));
}

TEST_F(PersistentStoreTest, DefaultFileWithoutFolderIsInThePerUserDataFolder) {
  // SDL finds the per-user folder through XDG_DATA_HOME on Linux; point it into the test folder.
  const char* old = std::getenv("XDG_DATA_HOME");
  const std::string saved = old ? old : "";
  ::setenv("XDG_DATA_HOME", dir.c_str(), 1);
  const fs::path got = PersistentStore::DefaultFile(std::nullopt);
  if (old) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else ::unsetenv("XDG_DATA_HOME");

  EXPECT_EQ(got.lexically_normal(), (dir / "grel" / "arcade" / "store.txt").lexically_normal());
  EXPECT_TRUE(fs::is_directory(got.parent_path()));
}

}  // namespace
}  // namespace grel
