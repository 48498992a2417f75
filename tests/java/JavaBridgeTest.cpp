// The engine's Java bridge against a real Java VM and our stand-in classes.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "TestJvm.h"
#include "platform/core/Log.h"
#include "platform/java/Java.h"

#if GREL_HAVE_JNI
#include "platform/java/JavaVmLink.h"
#endif

namespace grel::test {
namespace {

using Calls = std::vector<std::string>;

// Gives the tests the host activity, a round trip through its echo method and a look at the VM's
// pending exception.
class JavaBridgeTest : public JvmTest {
 protected:
  static JavaRef Activity() {
    // Two kinds of nothing are folded into one here: a failed lookup gives no value, and a field
    // that is null gives a value holding an empty reference. Callers get an empty JavaRef for
    // both.
    std::optional<JavaRef> activity =
        Java::GetStaticObjectField(Java::PlayerClass(), "currentActivity", Java::kActivityDescriptor);
    return activity ? std::move(*activity) : JavaRef();
  }
  // Sends the text out as a Java string and reads the returned one back. No value means that the
  // call failed, which differs from an empty string that came back as it should.
  static std::optional<std::string> Echo(const std::string& text) {
    std::optional<JavaRef> back = Java::CallObject(Activity(), "echo", {JavaArg::String(text)}, "Ljava/lang/String;");
    if (!back) return std::nullopt;
    return Java::StringValue(*back);
  }
  static bool ExceptionPending() {
#if GREL_HAVE_JNI
    return JavaVmLink::Env()->ExceptionCheck();
#else
    return false;
#endif
  }
};

TEST_F(JavaBridgeTest, StringsCrossToJavaAndBackUnchanged) {
  // The emoji takes four UTF-8 bytes and a surrogate pair in Java, and the last text holds a nul,
  // so both would suffer from JNI's modified UTF-8. Its length of 10 (3 + 1 + 6) is passed because
  // a plain C string would end at the nul.
  const std::string texts[] = {"", "Install this amazing Game", "Grüße, ça va", "中文分享",
                               "a train \xF0\x9F\x9A\x82 emoji", std::string("nul\0inside", 10)};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    std::optional<std::string> back = Echo(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, text);
    EXPECT_EQ(TestJvm::TakeCalls(), Calls{"echo(" + text + ")"});
  }
}

TEST_F(JavaBridgeTest, ReadsStaticFieldsAndCreatesObjects) {
  JavaRef intentClass = Java::FindClass("android/content/Intent");
  ASSERT_TRUE(intentClass);
  EXPECT_EQ(Java::GetStaticStringField(intentClass, "ACTION_SEND"), "android.intent.action.SEND");
  EXPECT_EQ(Java::GetStaticStringField(intentClass, "EXTRA_TEXT"), "android.intent.extra.TEXT");
  JavaRef intent = Java::NewObject(intentClass);
  ASSERT_TRUE(intent);
  // JNI looks a method up by its full signature, so the return type has to be given exactly even
  // though the returned intent is not used.
  EXPECT_TRUE(Java::CallObject(intent, "setType", {JavaArg::String("text/plain")}, "Landroid/content/Intent;"));
  EXPECT_EQ(TestJvm::TakeCalls(), (Calls{"new Intent(Intent#1)", "Intent#1.setType(text/plain)"}));
}

TEST_F(JavaBridgeTest, CallsStaticMethodsWithObjectAndIntArguments) {
  JavaRef intentClass = Java::FindClass("android/content/Intent");
  JavaRef intent = Java::NewObject(intentClass);
  // The title is a String but must be passed as the CharSequence the method declares: the lookup
  // compares descriptors and does not consider that one type implements the other.
  std::optional<JavaRef> chooser =
      Java::CallStaticObject(intentClass, "createChooser",
                             {JavaArg::Object(intent, "Landroid/content/Intent;"),
                              JavaArg::String("Share Via", "Ljava/lang/CharSequence;")},
                             "Landroid/content/Intent;");
  ASSERT_TRUE(chooser);
  EXPECT_TRUE(*chooser);
  JavaRef math = Java::FindClass("java/lang/Integer");
  std::optional<JavaRef> text = Java::CallStaticObject(math, "toString", {JavaArg::Int(-40)}, "Ljava/lang/String;");
  ASSERT_TRUE(text);
  EXPECT_EQ(Java::StringValue(*text), "-40");
  EXPECT_EQ(TestJvm::TakeCalls(), (Calls{"new Intent(Intent#1)", "Intent.createChooser(Intent#1, Share Via)"}));
}

// Every way a call can fail in the VM: each is logged, cleared, and the bridge goes on working.
TEST_F(JavaBridgeTest, AJavaFailureIsLoggedAndClearedAndTheNextCallWorks) {
  struct Case {
    const char* name;
    std::function<bool()> call;  // true when the bridge reported the failure
    const char* logged;
  };
  // The signatures in the expected errors are formed from the arguments passed: one string gives
  // (Ljava/lang/String;)V and one int gives (I)V, neither of which the class has.
  const Case cases[] = {
      {"a stand-in method that throws",
       [] {
         TestJvm::FailNext("echo");
         return !Echo("boom");
       },
       "java.lang.IllegalStateException: stand-in echo was told to fail"},
      {"a class that does not exist", [] { return !Java::FindClass("android/content/NoSuchIntent"); },
       "java.lang.NoClassDefFoundError: android/content/NoSuchIntent"},
      {"a method that does not exist", [] { return !Java::CallVoid(Activity(), "showNothing"); },
       "java.lang.NoSuchMethodError: showNothing"},
      {"a method called with the wrong arguments",
       [] { return !Java::CallVoid(Activity(), "tdinit", {JavaArg::String("only one")}); },
       "java.lang.NoSuchMethodError: Lorg/grelarcade/standin/HostActivity;.tdinit(Ljava/lang/String;)V"},
      {"a static field that does not exist",
       [] { return !Java::GetStaticStringField(Java::FindClass("android/content/Intent"), "EXTRA_NOTHING"); },
       "java.lang.NoSuchFieldError: EXTRA_NOTHING"},
      {"a constructor that does not exist",
       [] { return !Java::NewObject(Java::FindClass("android/content/Intent"), {JavaArg::Int(3)}); },
       "java.lang.NoSuchMethodError: Landroid/content/Intent;.<init>(I)V"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Ensures that a match below comes from this case and not from an earlier one.
    Log::ClearCapture();
    EXPECT_TRUE(c.call());
    EXPECT_TRUE(Log::Contains(c.logged, LogLevel::Error)) << (Log::Captured().empty() ? "" : Log::Captured().back().text);
    EXPECT_FALSE(ExceptionPending());
    // A successful echo shows that the failure left nothing behind, and that FailNext spent itself
    // on one call.
    EXPECT_EQ(Echo("still here"), "still here");
    TestJvm::TakeCalls();
  }
}

TEST_F(JavaBridgeTest, ACallOnANullObjectIsRefusedWithoutReachingTheVm) {
  TestJvm::RemoveActivity();
  std::optional<JavaRef> activity =
      Java::GetStaticObjectField(Java::PlayerClass(), "currentActivity", Java::kActivityDescriptor);
  // The lookup succeeded, so there is a value, but the reference in it is empty because the field
  // is null.
  ASSERT_TRUE(activity);
  EXPECT_FALSE(*activity);
  EXPECT_FALSE(Java::CallVoid(*activity, "tdinit", {JavaArg::String("a"), JavaArg::String("b")}));
  EXPECT_TRUE(Log::Contains("on a null object", LogLevel::Error));
  EXPECT_TRUE(TestJvm::TakeCalls().empty());
}

TEST_F(JavaBridgeTest, AThreadOfOurOwnIsAttachedForItsCallsAndDetachedWhenItEnds) {
  std::string inThread;
  // The worker only stores its result and the checks run after join, so inThread needs no lock.
  std::thread worker([&] {
    std::optional<std::string> back = Echo("from a native thread");
    inThread = back.value_or("<failed>");
  });
  worker.join();
  EXPECT_EQ(inThread, "from a native thread");
  EXPECT_EQ(TestJvm::TakeCalls(), Calls{"echo(from a native thread)"});
  // A thread that had ended without detaching would still be counted among the VM's threads.
  EXPECT_EQ(TestJvm::ThreadsNamed("grel-native"), 0);
}

TEST_F(JavaBridgeTest, NoLocalReferenceIsLeftBehindOverTenThousandCalls) {
  JavaRef intentClass = Java::FindClass("android/content/Intent");
  for (int i = 0; i < 10000; ++i) {
    ASSERT_TRUE(Echo("call")) << i;
    ASSERT_TRUE(Java::GetStaticStringField(intentClass, "EXTRA_SUBJECT")) << i;
    ASSERT_TRUE(Java::NewObject(intentClass)) << i;
    ASSERT_TRUE(Java::CallVoid(Activity(), "tdinit", {JavaArg::String("id"), JavaArg::String("channel")})) << i;
    // The failing path is part of each round, since it has references of its own to release: those
    // of the exception and of the call it cut short.
    TestJvm::FailNext("echo");
    ASSERT_FALSE(Echo("failing")) << i;
    if (i % 1000 == 0) TestJvm::TakeCalls();
  }
  TestJvm::TakeCalls();
  for (const std::string& line : TestJvm::TakeVmOutput()) ADD_FAILURE() << line;
}

// The check above can fail: the VM does report references that pile up (on a thread of its
// own, so that the main thread's table is left as it was).
TEST_F(JavaBridgeTest, TheVmReportsLocalReferencesLeftBehind) {
#if GREL_HAVE_JNI
  std::thread leaker([] {
    JNIEnv* env = JavaVmLink::Env();
    std::vector<jobject> kept;
    // A hundred references are far more than the 16 that JNI guarantees room for, so the checking
    // VM complains.
    for (int i = 0; i < 100; ++i) kept.push_back(env->NewStringUTF("kept"));
    env->ExceptionCheck();
    for (jobject o : kept) env->DeleteLocalRef(o);
  });
  leaker.join();
  bool reported = false;
  // Taking the output also removes the warning from it, so TearDown does not find it and fail this
  // test for the very report it wants.
  for (const std::string& line : TestJvm::TakeVmOutput()) reported |= line.find("JNI local refs") != std::string::npos;
  EXPECT_TRUE(reported);
#endif
}

}  // namespace
}  // namespace grel::test
