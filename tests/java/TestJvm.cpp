#include "TestJvm.h"

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <mutex>

#include "android/AndroidBridge.h"
#include "platform/core/Log.h"
#include "platform/java/HostMessages.h"

#if GREL_HAVE_JNI
#include "platform/java/JavaText.h"
#include "platform/java/JavaVmLink.h"
#endif

namespace grel::test {

void JvmTest::SetUp() {
  std::string whyNot;
  // The skip returns at once and leaves started_ false, which tells TearDown that there is nothing
  // to undo.
  if (!TestJvm::Start(whyNot)) GTEST_SKIP() << whyNot;
  started_ = true;
  Log::SetEcho(false);
  Log::ClearCapture();
  HostMessages::Clear();
  TestJvm::ResetStandIns();
  TestJvm::TakeVmOutput();
}

void JvmTest::TearDown() {
  if (!started_) return;
  // Waits for answers still on their way before the queue is cleared; one arriving later would
  // turn up in the next test.
  TestJvm::JoinReplies();
  HostMessages::Clear();
  AndroidBridge::Use(nullptr);
  Log::SetEcho(true);
  std::vector<std::string> output = TestJvm::TakeVmOutput();
  // Ordinary VM output is let through, but a warning, such as one from the JNI checks, fails the
  // test that caused it.
  for (const std::string& line : output) EXPECT_EQ(line.find("WARNING"), std::string::npos) << line;
}

#if GREL_HAVE_JNI

namespace {
// Guards gOutput, since the VM may print from threads of its own.
std::mutex gOutputMutex;
std::string gOutput;
JavaVM* gVm = nullptr;
std::string gStartFailure;

jint JNICALL KeepOutput(FILE*, const char* format, va_list args) {
  char buffer[4096];
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  std::lock_guard lock(gOutputMutex);
  // vsnprintf returns the length the text would have had, so the count is capped at what fits: of
  // a 5000 character message, 4095 are kept. A negative result means an error and adds nothing.
  gOutput.append(buffer, n < 0 ? 0 : std::min<std::size_t>(std::size_t(n), sizeof buffer - 1));
  return n;
}

// GetEnv does not attach the caller, so this suits threads the VM already knows, such as the one
// that created it. On another thread the result is null.
JNIEnv* Env() {
  JNIEnv* env = nullptr;
  gVm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
  return env;
}

// Any exception here is a fault of the test set-up itself.
void Check(JNIEnv* env, const char* what) {
  if (!env->ExceptionCheck()) return;
  env->ExceptionDescribe();
  env->ExceptionClear();
  ADD_FAILURE() << "Java threw in the test helper: " << what;
}

// Goes through UTF-16 because NewStringUTF expects modified UTF-8, which differs for nul
// characters and for those outside the basic plane.
jstring NewString(JNIEnv* env, const std::string& utf8) {
  std::u16string utf16 = Utf8ToUtf16(utf8);
  return env->NewString(reinterpret_cast<const jchar*>(utf16.data()), jsize(utf16.size()));
}

std::string TextOf(JNIEnv* env, jstring s) {
  std::u16string utf16(std::size_t(env->GetStringLength(s)), u'\0');
  env->GetStringRegion(s, 0, jsize(utf16.size()), reinterpret_cast<jchar*>(utf16.data()));
  return Utf16ToUtf8(utf16);
}

// Calls a static void method that takes up to three strings. A missing class or method is reported
// as a test failure and the call is left out.
void CallStatic(const char* cls, const char* method, const char* signature, const std::string* arg = nullptr,
                const std::string* arg2 = nullptr, const std::string* arg3 = nullptr) {
  JNIEnv* env = Env();
  jclass c = env->FindClass(cls);
  Check(env, cls);
  if (!c) return;
  jmethodID m = env->GetStaticMethodID(c, method, signature);
  Check(env, method);
  if (m) {
    jstring a = arg ? NewString(env, *arg) : nullptr;
    jstring b = arg2 ? NewString(env, *arg2) : nullptr;
    jstring d = arg3 ? NewString(env, *arg3) : nullptr;
    // All three values are passed whatever the method takes; JNI reads as many as the signature
    // names and ignores the rest.
    env->CallStaticVoidMethod(c, m, a, b, d);
    Check(env, method);
    // Native code that is not called from Java has no return at which the VM would free local
    // references, so they are released by hand.
    for (jstring s : {a, b, d})
      if (s) env->DeleteLocalRef(s);
  }
  env->DeleteLocalRef(c);
}
}  // namespace

bool TestJvm::Start(std::string& whyNot) {
  if (gVm) return true;
  if (!gStartFailure.empty()) {
    whyNot = gStartFailure;
    return false;
  }
  const std::string classPath = GREL_JAVA_STANDINS;
  if (!std::filesystem::exists(classPath + "/org/grelarcade/engine/GrelPlayer.class")) {
    whyNot = gStartFailure = "the Java stand-ins were not compiled into " + classPath;
    return false;
  }
  // Kept in a variable because the options hold a bare pointer into it, which must stay valid
  // until the VM is created.
  std::string classPathOption = "-Djava.class.path=" + classPath;
  JavaVMOption options[] = {
      {const_cast<char*>(classPathOption.c_str()), nullptr},
      {const_cast<char*>("-Xcheck:jni"), nullptr},
      {const_cast<char*>("-Xmx64m"), nullptr},
      {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
      {const_cast<char*>("-Xrs"), nullptr},
      {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&KeepOutput)},
  };
  JavaVMInitArgs args{};
  args.version = JNI_VERSION_1_8;
  args.nOptions = jint(std::size(options));
  args.options = options;
  // An option the VM does not know makes the creation fail, so a misspelt one cannot quietly
  // switch the JNI checks off.
  args.ignoreUnrecognized = JNI_FALSE;
  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;
  const jint rc = JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args);
  if (rc != JNI_OK) {
    whyNot = gStartFailure = "JNI_CreateJavaVM failed with " + std::to_string(rc);
    return false;
  }
  gVm = vm;
  if (!JavaVmLink::Install(vm)) {
    whyNot = gStartFailure = "the bridge refused the Java VM";
    return false;
  }
  return true;
}

std::vector<std::string> TestJvm::TakeVmOutput() {
  std::string text;
  {
    // The lock is held just for the swap, so the VM is not kept from printing while the text is
    // split.
    std::lock_guard lock(gOutputMutex);
    text.swap(gOutput);
  }
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    // Blank lines are dropped, and a last line without a newline still counts: "a\n\nb" gives "a"
    // and "b".
    if (end > start) lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

void TestJvm::ResetStandIns() {
  CallStatic("org/grelarcade/standin/CallLog", "reset", "()V");
  CallStatic("org/grelarcade/standin/HostActivity", "install", "()V");
}

void TestJvm::RemoveActivity() { CallStatic("org/grelarcade/standin/HostActivity", "uninstall", "()V"); }

std::vector<std::string> TestJvm::TakeCalls() {
  JNIEnv* env = Env();
  std::vector<std::string> calls;
  jclass c = env->FindClass("org/grelarcade/standin/CallLog");
  Check(env, "CallLog");
  jmethodID take = env->GetStaticMethodID(c, "take", "()[Ljava/lang/String;");
  Check(env, "take");
  auto array = static_cast<jobjectArray>(env->CallStaticObjectMethod(c, take));
  Check(env, "take");
  const jsize n = array ? env->GetArrayLength(array) : 0;
  for (jsize i = 0; i < n; ++i) {
    auto s = static_cast<jstring>(env->GetObjectArrayElement(array, i));
    Check(env, "element");
    calls.push_back(TextOf(env, s));
    // Released inside the loop, since a long record would otherwise pile up one local reference
    // per entry and set off the very warning the tests look for.
    env->DeleteLocalRef(s);
  }
  if (array) env->DeleteLocalRef(array);
  env->DeleteLocalRef(c);
  return calls;
}

void TestJvm::FailNext(const std::string& method) {
  CallStatic("org/grelarcade/standin/CallLog", "failNext", "(Ljava/lang/String;)V", &method);
}

void TestJvm::ReplyWith(const std::string& text) {
  CallStatic("org/grelarcade/standin/CallLog", "replyWith", "(Ljava/lang/String;)V", &text);
}

void TestJvm::JoinReplies() { CallStatic("org/grelarcade/standin/CallLog", "joinReplies", "()V"); }

int TestJvm::ThreadsNamed(const std::string& name) {
  JNIEnv* env = Env();
  jclass c = env->FindClass("org/grelarcade/standin/CallLog");
  Check(env, "CallLog");
  jmethodID m = env->GetStaticMethodID(c, "threadsNamed", "(Ljava/lang/String;)I");
  Check(env, "threadsNamed");
  jstring s = NewString(env, name);
  const jint n = env->CallStaticIntMethod(c, m, s);
  Check(env, "threadsNamed");
  env->DeleteLocalRef(s);
  env->DeleteLocalRef(c);
  return n;
}

// Enters through the Java class, so the message takes the route from Java into the native queue
// and waits there for a frame to deliver it.
void TestJvm::DeliverFromJava(const std::string& object, const std::string& method, const std::string& text) {
  CallStatic("org/grelarcade/engine/GrelPlayer", "deliverToScene",
             "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", &object, &method, &text);
}

#else  // built without a JDK

// The reason becomes the skip message in SetUp. The empty functions below exist so that the tests
// still compile and link.
bool TestJvm::Start(std::string& whyNot) {
  whyNot = "built without a JDK (no jni.h, Java VM or javac was found), so there is no Java VM to test against";
  return false;
}
std::vector<std::string> TestJvm::TakeVmOutput() { return {}; }
void TestJvm::ResetStandIns() {}
void TestJvm::RemoveActivity() {}
std::vector<std::string> TestJvm::TakeCalls() { return {}; }
void TestJvm::FailNext(const std::string&) {}
void TestJvm::ReplyWith(const std::string&) {}
void TestJvm::JoinReplies() {}
int TestJvm::ThreadsNamed(const std::string&) { return 0; }
void TestJvm::DeliverFromJava(const std::string&, const std::string&, const std::string&) {}

#endif

}  // namespace grel::test
