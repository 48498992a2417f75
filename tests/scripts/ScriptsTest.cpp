// The setup scripts run against stand-ins for the system's commands (apt-get, sudo, cmake, ...)
// on a PATH of their own: what they call, as whom, and what the user sees.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace grel {
namespace {
namespace fs = std::filesystem;

// The path is worked out from the resource directory given at build time. lexically_normal drops
// the ".." by text alone, without looking at the disk.
const fs::path kScripts = (fs::path(GREL_RESOURCE_DIR) / ".." / "scripts").lexically_normal();

class ScriptsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test's name and the process id keep tests that run at the same time out of each other's
    // directories.
    root = fs::temp_directory_path() / ("grel-scripts-" + std::string(test->name()) + "-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "bin");
    // The real tools the scripts lean on; everything else on the PATH is a stand-in.
    std::string links;
    // Links the real tools, found through the usual PATH, into "bin". The links are chained with
    // &&, so one that fails ends the test here; the closing "true" completes the chain.
    for (const char* tool : {"grep", "mktemp", "seq", "tee", "rm", "sleep", "cat", "dirname", "env"})
      links += std::string("ln -s \"$(command -v ") + tool + ")\" '" + (root / "bin" / tool).string() + "' && ";
    ASSERT_EQ(std::system((links + "true").c_str()), 0);
    StandIn("id", "echo \"$FAKE_UID\"");
    // Answers the same for whichever package is asked about: installed when FAKE_INSTALLED is 1,
    // otherwise nothing.
    StandIn("dpkg-query", "[ \"$FAKE_INSTALLED\" = 1 ] && echo 'install ok installed'; exit 0");
    StandIn("apt-get", "echo \"apt-get $*\" >> \"$CALLS\"; echo 'Reading package lists... 100%'");
    StandIn("locale", "echo de_DE.utf8");
    // Fixes the processor count, so the default job count is 3 on any machine.
    StandIn("nproc", "echo 3");
    StandIn("cmake", "echo \"cmake $*\" >> \"$CALLS\"");
  }
  void TearDown() override { fs::remove_all(root); }

  void StandIn(const std::string& name, const std::string& body) {
    const fs::path file = root / "bin" / name;
    std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(file, fs::perms::owner_all);
  }
  // Logs itself and then becomes the command it was given, so "sudo apt-get" leaves two lines:
  // sudo's first, then apt-get's own.
  void StandInSudo() { StandIn("sudo", "echo \"sudo $*\" >> \"$CALLS\"; exec \"$@\""); }

  // Runs the script with a bare environment plus `env`; the exit code.
  int RunScript(const std::string& script, const std::string& args, const std::string& env) {
    // env -i drops the caller's environment, so a script sees only what is passed here. bash is
    // named by its full path because it is not in "bin". `env` and `args` are left unquoted so
    // that the shell splits them into separate words.
    const std::string command = "cd '" + root.string() + "' && /usr/bin/env -i PATH='" + (root / "bin").string() +
                                "' CALLS='" + (root / "calls").string() + "' " + env + " /bin/bash '" +
                                (kScripts / script).string() + "' " + args + " > '" + (root / "out").string() +
                                "' 2>&1";
    const int status = std::system(command.c_str());
    // The exit code is valid only after a normal exit. A script ended by a signal gives -1, which
    // no case expects.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // A file that does not exist reads as empty text, so a script that called nothing compares equal
  // to "".
  std::string Read(const char* name) const {
    std::ifstream in(root / name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  fs::path root;
};

TEST_F(ScriptsTest, InstallingCallsSudoOnlyWhenNotRootAndShowsAptsProgress) {
  struct Case {
    const char* who;
    bool root, sudo, installed;
    int exit;
    const char* calls;  // what reached the stand-ins, in order
    const char* shows;  // a line the user sees
  };
  const Case cases[] = {
      {"root with sudo at hand", true, true, false, 0, "apt-get -o DPkg::Lock::Timeout=600 update\n", "Reading package lists... 100%"},
      {"root with no sudo", true, false, false, 0, "apt-get -o DPkg::Lock::Timeout=600 update\n", "Reading package lists... 100%"},
      {"a user with sudo", false, true, false, 0, "sudo apt-get -o DPkg::Lock::Timeout=600 update\n", "Installing"},
      {"a user with nothing missing", false, false, true, 0, "", ""},
      {"a user with no sudo", false, false, false, 1, "", "needs root, and there is no sudo here"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.who);
    // An earlier case may have left a sudo or a call log behind, and either would change this
    // case's result.
    fs::remove(root / "bin" / "sudo");
    fs::remove(root / "calls");
    if (c.sudo) StandInSudo();
    const int code = RunScript("install-deps.sh", "",
                               std::string("FAKE_UID=") + (c.root ? "0" : "1000") + " FAKE_INSTALLED=" + (c.installed ? "1" : "0"));
    EXPECT_EQ(code, c.exit) << Read("out");
    const std::string calls = Read("calls");
    // Takes the first line with its line break. With no calls, npos + 1 wraps to 0 and the result
    // is empty, as the last two cases expect.
    EXPECT_EQ(calls.substr(0, calls.find('\n') + 1), c.calls) << calls;
    if (c.root) {
      EXPECT_EQ(calls.find("sudo"), std::string::npos) << calls;
    }
    // An empty `shows` is found in any text, so such a case makes no demand on the output.
    EXPECT_NE(Read("out").find(c.shows), std::string::npos) << Read("out");
    if (c.exit == 0 && !c.installed) {
      EXPECT_NE(calls.find("install -y --no-install-recommends build-essential"), std::string::npos) << calls;
    }
  }
}

// The browser build's script installs its own packages through the same checks and waits.
TEST_F(ScriptsTest, InstallingOnlyNamedPackagesLeavesTheGamesOwnAlone) {
  fs::remove(root / "calls");
  EXPECT_EQ(RunScript("install-deps.sh", "--only emscripten chromium", "FAKE_UID=0 FAKE_INSTALLED=0"), 0) << Read("out");
  const std::string calls = Read("calls");
  // The line break in the expected text proves that no package follows the named ones.
  EXPECT_NE(calls.find("install -y --no-install-recommends emscripten chromium\n"), std::string::npos) << calls;
  EXPECT_EQ(calls.find("build-essential"), std::string::npos) << calls;
}

TEST_F(ScriptsTest, BuildingTakesAJobCountFromTheCommandLineOrTheEnvironment) {
  struct Case {
    const char* args;
    const char* env;
    int exit;
    const char* build;  // the building call
  };
  // Without a count the build uses nproc's 3. JOBS replaces that, and -j wins over JOBS, so "-j 6"
  // with JOBS=4 builds with 6. Zero or a word gives exit code 2 and no building call.
  const Case cases[] = {
      {"", "", 0, "cmake --build build -j 3\n"},
      {"-j 2", "", 0, "cmake --build build -j 2\n"},
      {"-j5 build-asan -DGREL_SANITIZE=ON", "", 0, "cmake --build build-asan -j 5\n"},
      {"", "JOBS=4", 0, "cmake --build build -j 4\n"},
      {"-j 6", "JOBS=4", 0, "cmake --build build -j 6\n"},
      {"-j 0", "", 2, ""},
      {"-j many", "", 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.args) + " " + c.env);
    fs::remove(root / "calls");
    EXPECT_EQ(RunScript("build.sh", c.args, c.env), c.exit) << Read("out");
    const std::string calls = Read("calls");
    // Skips the first logged call and compares everything after it. With an empty log, `second`
    // wraps to 0, and taking the text from its end gives "" instead of the whole log.
    const std::size_t second = calls.find('\n') + 1;
    EXPECT_EQ(calls.substr(second == 0 ? calls.size() : second), c.build) << calls;
  }
}

}  // namespace
}  // namespace grel
