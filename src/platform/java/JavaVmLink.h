#pragma once
// The process's Java VM. On a phone the VM loads the game's library and hands itself over in
// JNI_OnLoad; a test that starts a VM of its own installs it the same way. Only code that deals
// with JNI itself includes this header (it needs jni.h); the game goes through Java.h.
#include <jni.h>

namespace grel {

class JavaVmLink {
 public:
  // Makes `vm` the VM every Java operation goes through, finds the player class and registers
  // its native entry. Call once, on a thread attached to `vm` that can see the game's classes.
  // False (with the reason in the log) when the VM is unusable; the bridge then stays off.
  static bool Install(JavaVM* vm);
  static JavaVM* Vm();
  // The calling thread's environment, attaching the thread first if it is not attached yet
  // (it is detached when it ends); null without a VM.
  static JNIEnv* Env();

  // The player class (found at Install) as a new local reference of the calling thread.
  static jclass PlayerClass(JNIEnv* env);

  // If a Java exception is pending: logs it at error level with `what`, clears it and returns
  // true. Called after every call into the VM.
  static bool CheckAndClear(JNIEnv* env, const char* what);
};

}  // namespace grel
