// The phone's VM loads the game as a library and hands itself over here, on a Java thread that
// sees the game's classes, before anything of the game runs.
#if GREL_HAVE_JNI && defined(__ANDROID__)
#include "platform/java/JavaVmLink.h"

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
  grel::JavaVmLink::Install(vm);
  return JNI_VERSION_1_6;
}
#endif
