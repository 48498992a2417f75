/*
 * Runs the key-value store against real files in a temporary folder and checks what is in memory,
 * on disk, in the log and in the player's notice. The store is process-wide and reads its file on
 * the first access after SetFile, so the tests write the file first, or call SetFile again to
 * stand for a new start of the game. Two disks derived from StoreDisk make chosen steps fail or
 * stop, to show that a failed save or a half-finished recovery never costs the data already on
 * disk.
 */
#include "platform/data/PersistentStore.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <climits>
#include <functional>
#include <optional>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/data/StoreDisk.h"
#include "platform/data/StoreFile.h"

namespace grel {
namespace {

namespace fs = std::filesystem;

// Reads in binary, so comparisons are byte for byte and line ends stay as written. A missing file
// reads as an empty string.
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
    // An entry adds one only if it holds all the fragments, so a result of 1 also proves that the
    // message was not logged twice.
    count += all;
  }
  return count;
}

int ErrorCount() {
  int count = 0;
  for (const auto& entry : Log::Captured()) count += entry.level == LogLevel::Error;
  return count;
}

// Gives each test its own empty folder and a store pointed at a file in it that does not exist
// yet. Log echo is off while a test runs, since errors are expected, and the captured entries are
// what the tests inspect.
class PersistentStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test's name and the process id keep test programs running at the same time out of each
    // other's folders.
    std::string name = std::string("grel-store-") + info->test_suite_name() + "-" + info->name() + "-" +
                       std::to_string(::getpid());
    // Parameterised tests have a '/' in their names, which would be taken for a subfolder.
    for (char& c : name)
      if (c == '/') c = '_';
    dir = fs::temp_directory_path() / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    file = dir / "store.txt";
    Log::SetEcho(false);
    Log::ClearCapture();
    // Disk and file are state of the whole process, so both are set afresh before each test.
    PersistentStore::SetDisk(nullptr);
    PersistentStore::SetFile(file);
  }

  void TearDown() override {
    // The disks the tests install are local variables, already gone by now, so the pointer has to
    // be dropped before the store is used again.
    PersistentStore::SetDisk(nullptr);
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
  PersistentStore::SetInt("end 2 00000000", 6);  // reads like the end line, but for its '='
  // 256 characters is the longest key accepted; 257 are refused in a later test.
  PersistentStore::SetInt(std::string(256, '~'), 7);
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
  EXPECT_EQ(PersistentStore::GetInt("end 2 00000000"), 6);
  EXPECT_EQ(PersistentStore::GetInt(std::string(256, '~')), 7);
  EXPECT_FALSE(PersistentStore::HasKey("unsaved"));

  // A deletion is stored too, and a fresh start on the same file (a new run) sees the same.
  PersistentStore::DeleteKey("Level");
  ASSERT_TRUE(PersistentStore::Save());
  // Setting the same file again forgets the values in memory, so the next read has to come from
  // disk.
  PersistentStore::SetFile(file);
  EXPECT_FALSE(PersistentStore::HasKey("Level"));
  EXPECT_EQ(PersistentStore::GetInt("Highscore"), 12);
  // A save writes this temporary file and then renames it over the store, so none may remain after
  // success.
  EXPECT_FALSE(fs::exists(dir / "store.txt.tmp"));
  EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(PersistentStoreTest, FileIsHeaderThenSortedKeyValueLinesThenCountAndChecksum) {
  PersistentStore::SetInt("b", -2);
  PersistentStore::SetInt("A", 1);
  PersistentStore::SetInt("a", 30);
  ASSERT_TRUE(PersistentStore::Save());
  // Keys are sorted by byte value, which puts "A" before "a". The last line holds the number of
  // entries and a checksum of eight hex digits.
  EXPECT_EQ(ReadFile(file), "grel-store 2\nA=1\na=30\nb=-2\nend 3 c8b94586\n");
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
  // Written after SetFile: a store that had read the file at once would have found none and would
  // return the default 1. The older header, without an end line, is still accepted.
  WriteFile(file, "grel-store 1\nLevel=8\n");
  EXPECT_EQ(PersistentStore::GetInt("Level", 1), 8);
}

TEST_F(PersistentStoreTest, SaveBeforeAnyAccessKeepsWhatTheFileHolds) {
  WriteFile(file, "grel-store 1\nHighscore=5\n");
  PersistentStore::SetFile(file);
  // Nothing has been read yet, so Save has to load the file first; writing the empty memory would
  // wipe out Highscore. It also brings the file to the current format.
  ASSERT_TRUE(PersistentStore::Save());
  EXPECT_EQ(ReadFile(file), "grel-store 2\nHighscore=5\nend 1 f4cfa072\n");
}

TEST_F(PersistentStoreTest, KeysThatWouldBreakTheFileAreRefused) {
  // '=' separates key from value and a line break ends the entry, so neither can be part of a key.
  // The others are empty, too long, or hold bytes outside 0x20 to 0x7e. The explicit length 5
  // keeps the NUL and the character after it in the string.
  const std::string badKeys[] = {"", "a=b", "=", "two\nlines", "cr\r", "tab\tkey", std::string("nul\0x", 5),
                                 "\x7f", "caf\xc3\xa9", std::string(257, 'k')};
  PersistentStore::SetInt("good", 1);
  for (const auto& key : badKeys) {
    SCOPED_TRACE(::testing::PrintToString(key));
    Log::ClearCapture();
    PersistentStore::SetInt(key, 7);
    EXPECT_TRUE(Log::Contains("refused", LogLevel::Warning));
    // A refused key must not stay in memory either, where it would seem to work until the next
    // start.
    EXPECT_FALSE(PersistentStore::HasKey(key));
    EXPECT_EQ(PersistentStore::GetInt(key, -1), -1);
  }
  ASSERT_TRUE(PersistentStore::Save());
  Log::ClearCapture();
  PersistentStore::Reload();
  EXPECT_EQ(ErrorCount(), 0);
  EXPECT_EQ(ReadFile(file), "grel-store 2\ngood=1\nend 1 de3143f6\n");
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

// The real disk, whose writes fail as a full disk's do once `failAt` bytes have been written
// through it since it was armed.
class FillingDisk : public StoreDisk {
 public:
  // Counts from zero again, so the limit applies to the bytes written after this call. SIZE_MAX in
  // effect switches the fault off.
  void Arm(std::size_t at) {
    failAt = at;
    written = 0;
    fired = false;
  }
  std::size_t failAt = SIZE_MAX;
  std::size_t written = 0;
  bool fired = false;

 protected:
  // The limit is tested before a write, so the write that crosses it still goes through and the
  // next one fails. With a limit of 0 nothing is written; with 1 the first piece reaches the disk
  // and the second fails, which leaves a partly written file. errno is set as a real write would
  // set it, because the store's message is made from it.
  ssize_t WriteSome(int fd, std::string_view bytes) override {
    if (written >= failAt) {
      fired = true;
      errno = ENOSPC;
      return -1;
    }
    const ssize_t n = StoreDisk::WriteSome(fd, bytes);
    if (n > 0) written += std::size_t(n);
    return n;
  }
};

TEST_F(PersistentStoreTest, WriteCutShortKeepsTheOldFile) {
  struct Case {
    const char* name;
    std::size_t failAt;  // the first write at or after this many bytes fails
  };
  const Case cases[] = {{"before the first byte", 0}, {"part-way", 1}};
  FillingDisk disk;
  PersistentStore::SetDisk(&disk);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PersistentStore::SetFile(file);
    // SetFile has not read anything yet, so removing the file here makes the store start empty in
    // each case.
    fs::remove(file);
    disk.Arm(SIZE_MAX);
    PersistentStore::SetInt("Highscore", 3);
    ASSERT_TRUE(PersistentStore::Save());
    const std::string before = ReadFile(file);

    FillMany();
    PersistentStore::SetInt("Highscore", 4);
    disk.Arm(c.failAt);
    Log::ClearCapture();
    EXPECT_FALSE(PersistentStore::Save());
    // Without this the part-way case could pass for the wrong reason, if the whole file went out
    // in a single write.
    ASSERT_TRUE(disk.fired);
    EXPECT_GE(disk.written, c.failAt);
    EXPECT_EQ(ErrorsMentioning({file.string(), "No space left on device", "the previous file is kept"}), 1);
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_FALSE(fs::exists(dir / "store.txt.tmp")) << "a failed write leaves no temporary file behind";

    // Nothing in memory was lost: once the disk works again the same values are saved.
    EXPECT_EQ(PersistentStore::GetInt("Highscore"), 4);
    // The failed save must leave the values ready to be saved again, so the same Save succeeds
    // without setting anything anew.
    disk.Arm(SIZE_MAX);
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
  // The message has to say what the player still has: here no earlier file exists, so it must not
  // claim that one was kept.
  EXPECT_EQ(ErrorsMentioning({nowhere.string(), "there is no earlier file, so nothing is kept on disk"}), 1);
  EXPECT_FALSE(Log::Contains("the previous file is kept", LogLevel::Error));
  EXPECT_EQ(PersistentStore::GetInt("Level"), 2);
}

TEST_F(PersistentStoreTest, StoreWithoutFileKeepsValuesInMemoryButCannotSave) {
  PersistentStore::SetFile({});
  PersistentStore::SetInt("Level", 2);
  EXPECT_EQ(PersistentStore::GetInt("Level"), 2);
  EXPECT_FALSE(PersistentStore::Save());
  EXPECT_TRUE(Log::Contains("no store file", LogLevel::Error));
}

// The files beside the store that hold a damaged one, oldest name first.
std::vector<fs::path> SetAside(const fs::path& dir) {
  std::vector<fs::path> found;
  // Matches on the start of the name only, so it finds numbered copies and folders that were moved
  // aside as well.
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().rfind("store.damaged-", 0) == 0) found.push_back(entry.path());
  std::sort(found.begin(), found.end());
  return found;
}

const std::string kStored = StoreFile::Write({{"A", 1}, {"B", 2}, {"C", 3}});  // A, B, C on lines 2 to 4

// Changes the first occurrence only. If the text is not found, replace throws std::out_of_range,
// so a case that no longer fits the format stops the test instead of running undamaged.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  return text.replace(text.find(from), from.size(), to);
}

struct DamagedCase {
  const char* name;
  std::string content;
  // What the store must hold after recovery; a key not listed here has to read as missing.
  std::map<std::string, int> kept;
  int line;  // of the first fault named in the error, 0 for none
  const char* reason;
};

TEST_F(PersistentStoreTest, ADamagedFileKeepsEveryReadableEntryAndIsCopiedAsideOnce) {
  const DamagedCase cases[] = {
      {"a bad line among good ones", Replaced(kStored, "B=2\n", "B=2\nnoequals\n"), {{"A", 1}, {"B", 2}, {"C", 3}}, 4,
       "expected key=value"},
      {"a bad value among good ones in an old file", "grel-store 1\nA=1\nB=two\nC=3\n", {{"A", 1}, {"C", 3}}, 3,
       "value is not an integer"},
      {"a value cut short", kStored.substr(0, kStored.find("C=3") + 2), {{"A", 1}, {"B", 2}}, 4, "the last line is cut short"},
      {"a value cut short in an old file", "grel-store 1\nA=1\nB=25", {{"A", 1}}, 3, "the last line is cut short"},
      {"a file cut at a line end", kStored.substr(0, kStored.find("end")), {{"A", 1}, {"B", 2}, {"C", 3}}, 5,
       "the end line is missing"},
      {"a missing trailer", "grel-store 2\nA=1\nB=2\n", {{"A", 1}, {"B", 2}}, 4, "the end line is missing"},
      {"a wrong checksum", Replaced(kStored, "B=2", "B=9"), {{"A", 1}, {"B", 9}, {"C", 3}}, 5, "the checksum does not match"},
      {"a line taken out", Replaced(kStored, "B=2\n", ""), {{"A", 1}, {"C", 3}}, 4, "the end line counts 3 entries, the file holds 2"},
      {"a key given twice", "grel-store 1\nA=1\nA=2\n", {{"A", 1}}, 3, "the key is given twice (lines 2 and 3)"},
      {"no header", "A=1\nB=2\n", {{"A", 1}, {"B", 2}}, 1, "expected the header"},
      {"an empty file", "", {}, 1, "empty file"},
      {"binary junk", std::string("\x89PNG\r\n\x1a\n\0\0", 10), {}, 1, "expected the header"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Copies from the case before would spoil the count of one below, and would take the plain
    // dated name that the pattern expects.
    for (const fs::path& old : SetAside(dir)) fs::remove_all(old);
    WriteFile(file, c.content);
    Log::ClearCapture();
    PersistentStore::SetFile(file);

    for (const char* key : {"A", "B", "C"}) {
      const auto it = c.kept.find(key);
      // -7 occurs in none of the files, so it can only be the default for a key that was not
      // recovered.
      EXPECT_EQ(PersistentStore::GetInt(key, -7), it == c.kept.end() ? -7 : it->second) << key;
    }
    EXPECT_EQ(ErrorCount(), 1) << "reported once, not on every access";
    EXPECT_EQ(ErrorsMentioning({file.string(), "line " + std::to_string(c.line) + ": " + c.reason}), 1)
        << Log::Captured().back().text;

    const auto aside = SetAside(dir);
    ASSERT_EQ(aside.size(), 1u);
    // The first copy of a day has no number after the date; further ones get "-2" and so on.
    EXPECT_TRUE(std::regex_match(aside[0].filename().string(), std::regex(R"(store\.damaged-\d{4}-\d{2}-\d{2}\.txt)")))
        << aside[0];
    EXPECT_EQ(ReadFile(aside[0]), c.content) << "the damaged file is kept as it was";
    EXPECT_TRUE(ErrorsMentioning({aside[0].string()}));

    const auto notice = PersistentStore::TakeNotice();
    ASSERT_TRUE(notice);
    EXPECT_NE(notice->find(aside[0].filename().string()), std::string::npos) << *notice;
    EXPECT_FALSE(PersistentStore::TakeNotice()) << "the player is told once";

    // What was recovered is written at once, in a sound file.
    Log::ClearCapture();
    // Save was never called, so a reload without errors shows that the recovery itself had
    // replaced the damaged file.
    PersistentStore::Reload();
    EXPECT_EQ(ErrorCount(), 0);
    EXPECT_EQ(ReadFile(file), StoreFile::Write({c.kept.begin(), c.kept.end()}));
  }
}

// The real disk, step by step: before every step that changes files it calls `check`; it fails
// every step of the kind `failing`, and stops dead after `stopAfter` steps that changed files,
// leaving the files as a process killed there would.
class StepDisk : public StoreDisk {
 public:
  enum class Step { Read, Write, Copy, Rename, Remove };
  std::optional<Step> failing;
  // The errno value that a failing step returns, and from which the store makes the text of its
  // message.
  int failError = ENOSPC;
  int stopAfter = INT_MAX;
  std::function<void()> check;
  // Counts steps that were really carried out and may change files. Reads and steps made to fail
  // are left out, so stopAfter = 1 means that the process dies just after the copy.
  int changed = 0;

  int Read(const fs::path& f, std::size_t maxBytes, std::string& bytes) override {
    return Do(Step::Read, [&] { return StoreDisk::Read(f, maxBytes, bytes); });
  }
  int Write(const fs::path& f, std::string_view bytes) override {
    return Do(Step::Write, [&] { return StoreDisk::Write(f, bytes); });
  }
  int Copy(const fs::path& from, const fs::path& to) override {
    return Do(Step::Copy, [&] { return StoreDisk::Copy(from, to); });
  }
  int Rename(const fs::path& from, const fs::path& to) override {
    return Do(Step::Rename, [&] { return StoreDisk::Rename(from, to); });
  }
  int Remove(const fs::path& f) override {
    return Do(Step::Remove, [&] { return StoreDisk::Remove(f); });
  }
  // Returns nothing and so does not go through Do: it is neither counted nor made to fail, but it
  // does stop once the process is dead.
  void SyncFolder(const fs::path& folder) override {
    if (changed < stopAfter) StoreDisk::SyncFolder(folder);
  }
  bool Dead() const { return changed >= stopAfter; }

 private:
  template <class F>
  int Do(Step step, F real) {
    // The order matters: a dead process does nothing at all, not even the check, while a step
    // about to fail is still checked first. An empty `failing` equals no step, so then each one
    // goes to the real disk.
    if (Dead()) return EIO;  // nothing happens any more
    if (step != Step::Read && check) check();
    if (failing == step) return failError;
    const int result = real();
    if (step != Step::Read) ++changed;
    return result;
  }
};

TEST_F(PersistentStoreTest, RecoveryLeavesAWholeStoreFileAtEveryStepWhateverFailsOrWhereverTheProcessDies) {
  using Step = StepDisk::Step;
  const std::string damaged = "grel-store 1\nA=1\nB=2\nB=oops\n";
  const std::string recovered = StoreFile::Write({{"A", 1}, {"B", 2}});
  struct Case {
    const char* name;
    std::optional<Step> failing;
    int error;
    int stopAfter;           // steps that change files before the process dies
    bool recoveredWritten;   // the store file holds the recovered entries afterwards
    std::size_t copies;      // damaged copies beside it afterwards
    std::vector<const char*> said;  // in the one error of the recovery
    std::size_t copiesAtTheEnd;     // after the disk works again and the game saves, or a new start
  };
  // Recovery copies the damaged file aside, writes the temporary file and renames it, so stopping
  // after 1, 2 or 3 steps falls between these. A process that dies before the rename leaves the
  // damaged file in place, and the next start makes a second copy of it. If only the copy failed,
  // the next save makes it, so one copy is there at the end.
  const Case cases[] = {
      {"nothing fails", {}, 0, INT_MAX, true, 1, {"copied aside as", "and the recovered entries replace it"}, 1},
      {"the copy fails", Step::Copy, ENOSPC, INT_MAX, false, 0,
       {"the damaged file cannot be copied aside (No space left on device) and is not written over"}, 1},
      {"writing the recovered store fails", Step::Write, ENOSPC, INT_MAX, false, 1,
       {"copied aside as", "the recovered entries could not be written (writing", "No space left on device",
        "so the damaged file stays in place until the next save"},
       1},
      {"the rename fails", Step::Rename, EIO, INT_MAX, false, 1,
       {"copied aside as", "the recovered entries could not be written (renaming", "Input/output error",
        "so the damaged file stays in place until the next save"},
       1},
      {"the process dies after the copy", {}, 0, 1, false, 1, {}, 2},
      {"the process dies between writing and the rename", {}, 0, 2, false, 1, {}, 2},
      {"the process dies after the rename", {}, 0, 3, true, 1, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const fs::path& old : SetAside(dir)) fs::remove_all(old);
    // A process that died between the write and the rename in an earlier case leaves this file
    // behind.
    fs::remove(dir / "store.txt.tmp");
    WriteFile(file, damaged);
    StepDisk disk;
    disk.failing = c.failing;
    disk.failError = c.error;
    disk.stopAfter = c.stopAfter;
    int checked = 0;
    // Runs before each step that changes files and reads the store file directly, not through the
    // disk under test. At each such moment the file must be wholly the old one or wholly the
    // recovered one, never missing or half written.
    disk.check = [&] {
      ++checked;
      const std::string now = ReadFile(file);
      EXPECT_TRUE(now == damaged || now == recovered) << "before step " << disk.changed + 1 << " the store file holds:\n"
                                                      << now;
    };
    PersistentStore::SetDisk(&disk);
    Log::ClearCapture();
    PersistentStore::SetFile(file);
    // This first access starts the recovery. The value must be there whatever happens on disk,
    // since the entries were read before any file is changed.
    EXPECT_EQ(PersistentStore::GetInt("B"), 2);
    // Shows that the check really ran, as its expectations would otherwise count for nothing.
    EXPECT_GE(checked, 1);

    EXPECT_EQ(ReadFile(file), c.recoveredWritten ? recovered : damaged);
    const auto copies = SetAside(dir);
    ASSERT_EQ(copies.size(), c.copies);
    for (const fs::path& copy : copies) EXPECT_EQ(ReadFile(copy), damaged) << copy;
    // A dead process can neither clean up nor report, so these checks are only for runs that go on
    // after the failure.
    if (!disk.Dead()) {
      EXPECT_FALSE(fs::exists(dir / "store.txt.tmp")) << "no temporary file is left behind";
      EXPECT_EQ(ErrorCount(), 1) << "what happened is said once";
      std::vector<std::string> fragments{file.string(), "2 entries could be read and are kept"};
      for (const char* f : c.said) fragments.push_back(f);
      for (const fs::path& copy : copies) fragments.push_back(copy.string());
      std::string all;
      for (const LogEntry& e : Log::Captured()) all += e.text + "\n";
      for (const std::string& f : fragments) EXPECT_NE(all.find(f), std::string::npos) << f << " in:\n" << all;
      EXPECT_TRUE(PersistentStore::TakeNotice());

      // The disk works again: the next save keeps what it has to and writes the recovered store.
      disk.failing.reset();
      EXPECT_TRUE(PersistentStore::Save());
      EXPECT_EQ(ReadFile(file), recovered);
    }

    // A new start, on the real disk, finds the recovered entries in a sound file; one whose
    // process died before the store file was replaced recovers it again, and says so.
    const bool recoversAgain = disk.Dead() && !c.recoveredWritten;
    // Takes the store off this disk before the disk goes out of scope at the end of the loop body.
    PersistentStore::SetDisk(nullptr);
    Log::ClearCapture();
    PersistentStore::SetFile(file);
    EXPECT_EQ(PersistentStore::GetInt("A"), 1);
    EXPECT_EQ(PersistentStore::GetInt("B"), 2);
    EXPECT_EQ(ErrorCount(), recoversAgain ? 1 : 0);
    EXPECT_EQ(Log::Contains("and the recovered entries replace it", LogLevel::Error), recoversAgain);
    EXPECT_EQ(ReadFile(file), recovered);
    EXPECT_EQ(SetAside(dir).size(), c.copiesAtTheEnd);
    for (const fs::path& copy : SetAside(dir)) EXPECT_EQ(ReadFile(copy), damaged) << copy;
    // Also holds where the earlier process died with its temporary file written: the new start
    // leaves none.
    EXPECT_FALSE(fs::exists(dir / "store.txt.tmp"));
  }
}

TEST_F(PersistentStoreTest, AFailedSaveSaysWhatIsLeftOnDisk) {
  const std::string damaged = "grel-store 1\nA=1\nA=2\n";
  struct Case {
    const char* name;
    std::optional<std::string> before;  // the store file before the start
    bool failFromTheStart;              // or only for the save
    const char* said;
  };
  const Case cases[] = {
      {"no earlier file", std::nullopt, false, "there is no earlier file, so nothing is kept on disk"},
      {"an earlier file", StoreFile::Write({{"A", 1}}), false, "the previous file is kept"},
      {"a damaged file whose recovery could not be written", damaged, true,
       "the damaged file stays in place, a copy of it kept as '"},
      {"a damaged file the recovery replaced", damaged, false, "the previous file is kept"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const fs::path& old : SetAside(dir)) fs::remove_all(old);
    fs::remove(file);
    if (c.before) WriteFile(file, *c.before);
    StepDisk disk;
    // Only the writing of the recovered store fails, not the copy, so the damaged file stays in
    // place with a copy beside it.
    if (c.failFromTheStart) disk.failing = StepDisk::Step::Write;
    PersistentStore::SetDisk(&disk);
    PersistentStore::SetFile(file);
    // The first access since SetFile, so any recovery happens here, before the state on disk is
    // noted.
    PersistentStore::SetInt("A", 7);
    const std::string onDisk = fs::exists(file) ? ReadFile(file) : "";
    disk.failing = StepDisk::Step::Write;
    // Drops the error of the recovery, so the count below sees only what the save reports.
    Log::ClearCapture();
    EXPECT_FALSE(PersistentStore::Save());
    EXPECT_EQ(ErrorsMentioning({"cannot save '" + file.string() + "'", "No space left on device", c.said}), 1)
        << Log::Captured().back().text;
    EXPECT_EQ(fs::exists(file) ? ReadFile(file) : "", onDisk);
  }
}

TEST_F(PersistentStoreTest, AFileThatCannotBeReadIsMovedAsideAndAnEmptyStoreTakesItsPlace) {
  WriteFile(file, StoreFile::Write({{"A", 1}}));
  StepDisk disk;
  // The file is sound but reading it fails, so nothing can be recovered from it. It is renamed
  // rather than copied, which needs no reading.
  disk.failing = StepDisk::Step::Read;
  disk.failError = EIO;
  PersistentStore::SetDisk(&disk);
  PersistentStore::SetFile(file);
  EXPECT_EQ(PersistentStore::GetInt("A", -7), -7);
  const auto aside = SetAside(dir);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadFile(aside[0]), StoreFile::Write({{"A", 1}})) << "kept as it was";
  EXPECT_EQ(ErrorsMentioning({file.string(), "cannot be read (Input/output error)", "moved aside as '" + aside[0].string(),
                              "and the recovered entries take its place"}),
            1);
  // The new store is a proper file with no entries, not a missing or empty one.
  EXPECT_EQ(ReadFile(file), StoreFile::Write({}));
}

TEST_F(PersistentStoreTest, AFolderWhereTheFileShouldBeIsMovedAsideAndSavingWorks) {
  // Made after SetUp has set the file, but before the store's first access, which is when it finds
  // a folder there.
  fs::create_directories(file / "inside");
  WriteFile(file / "inside" / "note.txt", "kept");
  EXPECT_EQ(PersistentStore::GetInt("A", -7), -7);
  EXPECT_EQ(ErrorsMentioning({file.string(), "not a regular file"}), 1);
  const auto aside = SetAside(dir);
  ASSERT_EQ(aside.size(), 1u);
  // The folder is renamed as a whole, so whatever it held goes with it and the name is free for a
  // real store file.
  EXPECT_EQ(ReadFile(aside[0] / "inside" / "note.txt"), "kept");
  EXPECT_TRUE(PersistentStore::TakeNotice());

  PersistentStore::SetInt("A", 5);
  ASSERT_TRUE(PersistentStore::Save());
  PersistentStore::SetFile(file);
  EXPECT_EQ(PersistentStore::GetInt("A"), 5);
}

TEST_F(PersistentStoreTest, ASecondStartAfterADamagedOneKeepsTheRecoveredValues) {
  WriteFile(file, "grel-store 1\nHighscore=14\nLevel=3\nLevel=oops\n");
  EXPECT_EQ(PersistentStore::GetInt("Highscore"), 14);  // the first start, which never saves

  Log::ClearCapture();
  PersistentStore::SetFile(file);  // the second start
  EXPECT_EQ(PersistentStore::GetInt("Highscore"), 14);
  EXPECT_EQ(PersistentStore::GetInt("Level"), 3);
  EXPECT_EQ(ErrorCount(), 0);
  // The notice of the first start was never taken; setting the file again drops it, so the player
  // is not told about damage that is already repaired.
  EXPECT_FALSE(PersistentStore::TakeNotice());
  EXPECT_EQ(SetAside(dir).size(), 1u) << "nothing more is kept aside";
}

TEST_F(PersistentStoreTest, ADamagedFileThatCannotBeCopiedAsideIsNeverWrittenOver) {
  // Every name it could be moved to is taken.
  std::string taken;
  {
    // A first damaged file is used to learn the name of today's copy, so the test need not work
    // out the date itself.
    WriteFile(file, "x");
    PersistentStore::SetFile(file);
    PersistentStore::GetInt("A");
    taken = SetAside(dir).at(0).filename().string();  // store.damaged-<date>.txt
    const std::string stem = taken.substr(0, taken.size() - 4);
    // Together with the copy already made, this takes the plain name and the numbers 2 to 99,
    // after which the store gives up looking for a free one.
    for (int n = 2; n < 100; ++n) WriteFile(dir / (stem + "-" + std::to_string(n) + ".txt"), "older");
  }
  const std::string damaged = "grel-store 1\nA=4\nB=";
  WriteFile(file, damaged);
  Log::ClearCapture();
  PersistentStore::SetFile(file);
  EXPECT_EQ(PersistentStore::GetInt("A"), 4);
  EXPECT_EQ(ErrorsMentioning({"cannot be copied aside", "is not written over"}), 1);
  PersistentStore::SetInt("A", 5);
  // The damaged file is the only record of what it held, so without a copy even an explicit save
  // must leave it alone. The values stay in memory and are still readable.
  EXPECT_FALSE(PersistentStore::Save());
  EXPECT_EQ(ReadFile(file), damaged);
  const auto notice = PersistentStore::TakeNotice();
  ASSERT_TRUE(notice);
  EXPECT_NE(notice->find("cannot save"), std::string::npos) << *notice;
}

TEST_F(PersistentStoreTest, AStoreOfAMillionKeysIsReadOnlyAsFarAsAGameCouldHaveWritten) {
  std::string text = "grel-store 1\n";
  for (int i = 0; i < 1000000; ++i) text += "key" + std::to_string(i) + "=" + std::to_string(i) + "\n";
  WriteFile(file, text);
  // The keys count from 0, so key9999 is the 10000th entry and the last one read.
  EXPECT_EQ(PersistentStore::GetInt("key9999", -1), 9999);
  EXPECT_EQ(PersistentStore::GetInt("key10000", -1), -1);
  EXPECT_EQ(ErrorsMentioning({"more than 10000 entries"}), 1);
  EXPECT_EQ(SetAside(dir).size(), 1u);

  PersistentStore::SetInt("key9999", 1);
  // Cleared after the change to an existing key, so the warning checked below can only come from
  // the new one.
  Log::ClearCapture();
  PersistentStore::SetInt("one more", 1);
  EXPECT_FALSE(PersistentStore::HasKey("one more"));
  EXPECT_TRUE(Log::Contains("holds 10000 keys already", LogLevel::Warning));
}

TEST_F(PersistentStoreTest, FileWithWindowsLineEndsIsRead) {
  // If the '\r' were left on, the value would be "6\r", which is not an integer, and the file
  // would count as damaged.
  WriteFile(file, "grel-store 1\r\nLevel=6\r\n");
  EXPECT_EQ(PersistentStore::GetInt("Level"), 6);
  EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(PersistentStoreTest, DefaultFileIsInTheGivenFolderAndCreatesIt) {
  const fs::path folder = dir / "data" / "nested";
  // The file itself is only named; both missing levels of the folder are created.
  EXPECT_EQ(PersistentStore::DefaultFile(folder), folder / "store.txt");
  EXPECT_TRUE(fs::is_directory(folder));
}

TEST_F(PersistentStoreTest, DefaultFileWithoutFolderIsInThePerUserDataFolder) {
  // SDL finds the per-user folder through XDG_DATA_HOME on Linux; point it into the test folder.
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copied at once, because setenv may invalidate the pointer that getenv returned.
  const std::string saved = old ? old : "";
  ::setenv("XDG_DATA_HOME", dir.c_str(), 1);
  const fs::path got = PersistentStore::DefaultFile(std::nullopt);
  // Restored before the checks, so a failure cannot leave later tests with the changed folder. A
  // variable that was not set is removed again rather than left empty.
  if (old) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else ::unsetenv("XDG_DATA_HOME");

  // Both sides are normalised, so a doubled separator in the folder's path makes no difference.
  EXPECT_EQ(got.lexically_normal(), (dir / "grel" / "arcade" / "store.txt").lexically_normal());
  EXPECT_TRUE(fs::is_directory(got.parent_path()));
}

}  // namespace
}  // namespace grel
