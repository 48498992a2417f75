/*
 * Links the process to one Java VM. Install finds the player class, registers the native entry and
 * publishes the VM last; from then on Env gives any thread its JNI environment, attaching it when
 * needed. In the other direction Java calls DeliverToScene, which converts its strings and posts
 * them to HostMessages. Exceptions raised in Java end in CheckAndClear, which turns them into log
 * lines.
 */
#if GREL_HAVE_JNI
#include "platform/java/JavaVmLink.h"

#include <atomic>
#include <string>

#include "platform/core/Log.h"
#include "platform/java/HostMessages.h"
#include "platform/java/Java.h"
#include "platform/java/JavaText.h"

namespace grel {
namespace {
// Written after gPlayerClass, so a thread that loads a non-null VM here also sees the class.
std::atomic<JavaVM*> gVm{nullptr};
jclass gPlayerClass = nullptr;  // a global reference, kept for the life of the process

// A thread that we attached is detached when it ends, so that the VM can let it go.
struct ThreadAttachment {
  JavaVM* vm = nullptr;
  ~ThreadAttachment() {
    if (vm) vm->DetachCurrentThread();
  }
};
// vm stays null on threads that were attached by someone else, so their end detaches nothing here.
thread_local ThreadAttachment tAttachment;

// Runs on whatever thread the Java side calls from: it must neither log nor touch the world.
// A null string arrives as an empty one.
std::string TextOf(JNIEnv* env, jstring s) {
  if (!s) return {};
  const jsize length = env->GetStringLength(s);
  // The length counts UTF-16 units, not characters; the region is copied into this buffer, so
  // there is nothing to release to the VM.
  std::u16string utf16(std::size_t(length), u'\0');
  env->GetStringRegion(s, 0, length, reinterpret_cast<jchar*>(utf16.data()));
  return Utf16ToUtf8(utf16);
}

void JNICALL DeliverToScene(JNIEnv* env, jclass, jstring objectName, jstring methodName, jstring text) {
  HostMessages::Post(TextOf(env, objectName), TextOf(env, methodName), TextOf(env, text));
}

// Needs the exception already cleared, since JNI forbids most calls while one is pending. toString
// may throw in turn; that one is cleared too and the default text stands.
std::string Describe(JNIEnv* env, jthrowable thrown) {
  std::string description = "an exception that cannot describe itself";
  jclass cls = env->GetObjectClass(thrown);
  jmethodID toString = env->GetMethodID(cls, "toString", "()Ljava/lang/String;");
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
  } else if (toString) {
    auto text = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
    if (env->ExceptionCheck()) env->ExceptionClear();
    else if (text) description = TextOf(env, text);
    if (env->ExceptionCheck()) env->ExceptionClear();
    if (text) env->DeleteLocalRef(text);
  }
  env->DeleteLocalRef(cls);
  return description;
}
}  // namespace

bool JavaVmLink::CheckAndClear(JNIEnv* env, const char* what) {
  if (!env->ExceptionCheck()) return false;
  jthrowable thrown = env->ExceptionOccurred();
  // Cleared before Describe, which calls back into Java.
  env->ExceptionClear();
  std::string description = thrown ? Describe(env, thrown) : std::string("an exception");
  if (thrown) env->DeleteLocalRef(thrown);
  Log::Error(std::string("Java bridge: ") + what + " threw " + description);
  return true;
}

JavaVM* JavaVmLink::Vm() { return gVm.load(); }

JNIEnv* JavaVmLink::Env() {
  JavaVM* vm = gVm.load();
  if (!vm) return nullptr;
  JNIEnv* env = nullptr;
  const jint state = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
  if (state == JNI_OK) return env;
  if (state != JNI_EDETACHED) {
    Log::Error("Java bridge: the Java VM refused this thread (JNI " + std::to_string(state) + ")");
    return nullptr;
  }
  JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("grel-native"), nullptr};
#ifdef __ANDROID__
  const jint attached = vm->AttachCurrentThread(&env, &args);
#else
  const jint attached = vm->AttachCurrentThread(reinterpret_cast<void**>(&env), &args);
#endif
  if (attached != JNI_OK) {
    Log::Error("Java bridge: this thread could not be attached to the Java VM (JNI " + std::to_string(attached) + ")");
    return nullptr;
  }
  // Set only after an attach made here, which arms the detach at thread end.
  tAttachment.vm = vm;
  return env;
}

bool JavaVmLink::Install(JavaVM* vm) {
  if (!vm) return false;
  // Installing the same VM again succeeds and changes nothing; a different one is refused.
  JavaVM* installed = gVm.load();
  if (installed) {
    if (installed == vm) return true;
    Log::Error("Java bridge: another Java VM is installed already");
    return false;
  }
  JNIEnv* env = nullptr;
  // GetEnv only asks and never attaches, so a thread unknown to the VM fails here.
  if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) {
    Log::Error("Java bridge: install the Java VM from a thread attached to it");
    return false;
  }
  // FindClass searches with the class loader of the calling Java code; a thread attached from
  // native code would get the system loader, which may not know the game's classes. Hence one
  // lookup here, kept for all threads.
  jclass player = env->FindClass(Java::kPlayerClass);
  if (CheckAndClear(env, "finding the player class") || !player) {
    Log::Error(std::string("Java bridge: no player class ") + Java::kPlayerClass + "; the bridge stays off");
    return false;
  }
  // The local reference is valid only on this thread and until it returns to Java; the global one
  // has neither limit.
  gPlayerClass = static_cast<jclass>(env->NewGlobalRef(player));
  env->DeleteLocalRef(player);
  if (!gPlayerClass) {
    CheckAndClear(env, "keeping the player class");
    return false;
  }
  JNINativeMethod natives[] = {
      {const_cast<char*>("deliverToScene"),
       const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
       reinterpret_cast<void*>(&DeliverToScene)},
  };
  // Calls still work without it; only messages back to the game are lost.
  const jint registered = env->RegisterNatives(gPlayerClass, natives, 1);
  if (CheckAndClear(env, "registering deliverToScene") || registered != JNI_OK)
    Log::Error("Java bridge: the player class has no native deliverToScene; the Java side cannot send messages");
  // Every failure above returns before this, so Env keeps giving null.
  gVm.store(vm);
  return true;
}

// The caller owns the new local reference and may delete it without touching the global one.
jclass JavaVmLink::PlayerClass(JNIEnv* env) {
  if (!gPlayerClass) return nullptr;
  return static_cast<jclass>(env->NewLocalRef(gPlayerClass));
}

}  // namespace grel

#endif  // GREL_HAVE_JNI
