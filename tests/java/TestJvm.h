#pragma once
// The one Java VM of the Java test process, started from the test with JNI_CreateJavaVM, with
// our stand-in classes (standins/) on its class path and -Xcheck:jni, which makes the VM print a
// warning for every JNI rule broken: a call made with an exception pending, an exception not
// checked, local references piling up past their capacity. The VM's output is kept, and every
// test that uses the VM expects it to stay free of warnings.
//
// The helpers talk to the stand-ins through raw JNI, not through the bridge under test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace grel::test {

class TestJvm {
 public:
  // Starts the VM once and installs it in the engine's bridge; false, with the reason, when
  // there is none to start (no JDK at build time, the stand-ins missing, the VM refusing).
  static bool Start(std::string& whyNot);
  // Lines the VM printed since the last call.
  static std::vector<std::string> TakeVmOutput();

  // The stand-ins afresh: no calls recorded, nothing told to fail or answer, a new host
  // activity in the player class's currentActivity.
  static void ResetStandIns();
  static void RemoveActivity();
  // Every call the game made into the stand-ins since the last take, as "method(arg, arg)".
  static std::vector<std::string> TakeCalls();
  static void FailNext(const std::string& method);
  // Ad requests are answered with `text` from a new Java thread each.
  static void ReplyWith(const std::string& text);
  // Waits for every answer sent so far to reach the game.
  static void JoinReplies();
  // Live Java threads of that name.
  static int ThreadsNamed(const std::string& name);
  // Calls the player class's deliverToScene from Java, on the calling thread.
  static void DeliverFromJava(const std::string& object, const std::string& method, const std::string& text);
};

// A test that needs the VM: skipped, with the reason, when there is none; fails if the VM
// printed a warning while it ran.
class JvmTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

 private:
  bool started_ = false;
};

}  // namespace grel::test
