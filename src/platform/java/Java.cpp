/*
 * Carries out calls into Java through JNI, or fails them all in a build without it. In the JNI
 * build an operation gets the thread's environment, looks up the class member, converts the
 * arguments with CallArgs, makes the call and wraps a resulting reference in a JavaRef. Failed
 * runs between these steps because JNI does not allow most calls while an exception is pending.
 * The other build defines the same functions with the same failure values, so callers need no
 * conditional code.
 */
#include "platform/java/Java.h"

#include "platform/core/Log.h"

#if GREL_HAVE_JNI
#include "platform/java/JavaText.h"
#include "platform/java/JavaVmLink.h"
#endif

namespace grel {

// Takes over the reference and empties `other`, so exactly one JavaRef deletes it. Without the
// self check, Reset would free the reference and lose it.
JavaRef& JavaRef::operator=(JavaRef&& other) noexcept {
  if (this != &other) {
    Reset();
    ref_ = other.ref_;
    other.ref_ = nullptr;
  }
  return *this;
}

#if GREL_HAVE_JNI

void JavaRef::Reset() {
  if (!ref_) return;
  // JNI local references belong to the thread that made them, so a JavaRef has to be released on
  // that thread. With no environment the pointer is simply forgotten.
  if (JNIEnv* env = JavaVmLink::Env()) env->DeleteLocalRef(ref_);
  ref_ = nullptr;
}

namespace {

// Callers must test for null; the error is already logged here with `what` as its subject.
JNIEnv* EnvFor(std::string_view what) {
  JNIEnv* env = JavaVmLink::Env();
  if (!env) Log::Error("Java bridge: no Java VM for " + std::string(what));
  return env;
}

// True means the current operation must give up. `what` ends up in the log, so callers word it as
// the step being done.
bool Failed(JNIEnv* env, const std::string& what) { return JavaVmLink::CheckAndClear(env, what.c_str()); }

// The arguments of one call as JNI values; the strings made for it are freed with it.
class CallArgs {
 public:
  // Fills values_ in the order of `args` and stops at the first string that cannot be made.
  // Callers must check ok() before using values(), as the remaining slots are then not filled.
  CallArgs(JNIEnv* env, const std::vector<JavaArg>& args, const std::string& what) : env_(env) {
    values_.resize(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
      const JavaArg& a = args[i];
      switch (a.kind) {
        case JavaArg::Kind::Int: values_[i].i = a.number; break;
        // Borrowed from the caller and not added to made_, so the destructor leaves it alone.
        case JavaArg::Kind::Object: values_[i].l = a.object; break;
        case JavaArg::Kind::String: {
          // NewString takes UTF-16, whereas NewStringUTF expects Java's modified UTF-8, which
          // encodes characters beyond the 16-bit range differently. The length is in UTF-16 units:
          // U+1F600 is four bytes in UTF-8 and two units here.
          const std::u16string utf16 = Utf8ToUtf16(a.text);
          jstring s = env->NewString(reinterpret_cast<const jchar*>(utf16.data()), jsize(utf16.size()));
          // Failed comes first so that a pending exception is cleared even when `s` is null.
          // Arguments are numbered from 1 in the message.
          if (Failed(env, what + ": making argument " + std::to_string(i + 1)) || !s) {
            ok_ = false;
            return;
          }
          made_.push_back(s);
          values_[i].l = s;
          break;
        }
      }
    }
  }
  ~CallArgs() {
    // Also runs after a failed conversion, because the constructor returns normally; strings made
    // before the failure are freed too.
    for (jobject o : made_) env_->DeleteLocalRef(o);
  }
  CallArgs(const CallArgs&) = delete;
  CallArgs& operator=(const CallArgs&) = delete;

  bool ok() const { return ok_; }
  // Points into values_, so the CallArgs object has to outlive the call that uses it.
  const jvalue* values() const { return values_.data(); }

 private:
  JNIEnv* env_;
  std::vector<jvalue> values_;
  std::vector<jobject> made_;
  bool ok_ = true;
};

// The signature tells overloads apart in the log: "finish" with "()V" gives "finish()V".
std::string MethodName(std::string_view method, const std::string& signature) {
  return std::string(method) + signature;
}

// The method of `object`'s class, or null with the failure logged.
jmethodID InstanceMethod(JNIEnv* env, jobject object, std::string_view method, const std::string& signature,
                         const std::string& what) {
  if (!object) {
    Log::Error("Java bridge: " + what + " on a null object");
    return nullptr;
  }
  // This is the object's runtime class, so methods it inherits or overrides are found as well.
  jclass cls = env->GetObjectClass(object);
  jmethodID id = env->GetMethodID(cls, std::string(method).c_str(), signature.c_str());
  // The outcome is stored so that `cls` is freed on both paths. The method id stays valid without
  // it, as the object keeps its class loaded.
  const bool failed = Failed(env, "looking up " + what);
  env->DeleteLocalRef(cls);
  return failed ? nullptr : id;
}

// The class comes from the caller, so unlike InstanceMethod there is no temporary reference to
// free.
jmethodID StaticMethod(JNIEnv* env, jobject cls, std::string_view method, const std::string& signature,
                       const std::string& what) {
  if (!cls) {
    Log::Error("Java bridge: " + what + " on a null class");
    return nullptr;
  }
  jmethodID id = env->GetStaticMethodID(static_cast<jclass>(cls), std::string(method).c_str(), signature.c_str());
  return Failed(env, "looking up " + what) ? nullptr : id;
}

}  // namespace

bool Java::IsAvailable() { return JavaVmLink::Vm() != nullptr; }

JavaRef Java::FindClass(std::string_view name) {
  const std::string what = "finding class " + std::string(name);
  JNIEnv* env = EnvFor(what);
  if (!env) return {};
  jclass cls = env->FindClass(std::string(name).c_str());
  if (Failed(env, what)) return {};
  return JavaRef(cls);
}

JavaRef Java::PlayerClass() {
  JNIEnv* env = EnvFor("the player class");
  if (!env) return {};
  // JavaRef frees what it holds with DeleteLocalRef, so this has to be a local reference and not a
  // shared global one.
  return JavaRef(JavaVmLink::PlayerClass(env));
}

JavaRef Java::NewObject(const JavaRef& cls, const std::vector<JavaArg>& args) {
  // In JNI a constructor is a method named <init> that returns void, hence the "V"; one string
  // argument gives "(Ljava/lang/String;)V".
  const std::string signature = JavaSignature(args, "V");
  const std::string what = "constructor " + MethodName("<init>", signature);
  JNIEnv* env = EnvFor(what);
  if (!env) return {};
  if (!cls) {
    Log::Error("Java bridge: " + what + " of a null class");
    return {};
  }
  auto jcls = static_cast<jclass>(cls.Get());
  jmethodID ctor = env->GetMethodID(jcls, "<init>", signature.c_str());
  if (Failed(env, "looking up " + what)) return {};
  // Made after the lookup, so a missing constructor costs no string conversions, and alive until
  // the return, so the strings outlast the call.
  CallArgs values(env, args, what);
  if (!values.ok()) return {};
  jobject object = env->NewObjectA(jcls, ctor, values.values());
  if (Failed(env, what)) return {};
  return JavaRef(object);
}

std::optional<JavaRef> Java::GetStaticObjectField(const JavaRef& cls, std::string_view field,
                                                  std::string_view descriptor) {
  const std::string what = "static field " + std::string(field);
  JNIEnv* env = EnvFor(what);
  if (!env) return std::nullopt;
  if (!cls) {
    Log::Error("Java bridge: " + what + " of a null class");
    return std::nullopt;
  }
  auto jcls = static_cast<jclass>(cls.Get());
  // The descriptor must match the field's declared type and name a class or array, because the
  // read below fetches references only. The copies into std::string supply the terminating zero
  // that JNI needs.
  jfieldID id = env->GetStaticFieldID(jcls, std::string(field).c_str(), std::string(descriptor).c_str());
  if (Failed(env, "looking up " + what)) return std::nullopt;
  jobject value = env->GetStaticObjectField(jcls, id);
  if (Failed(env, "reading " + what)) return std::nullopt;
  return JavaRef(value);
}

// Stricter than GetStaticObjectField: a field that holds null counts as a failure here and is
// logged.
std::optional<std::string> Java::GetStaticStringField(const JavaRef& cls, std::string_view field) {
  std::optional<JavaRef> value = GetStaticObjectField(cls, field, "Ljava/lang/String;");
  if (!value) return std::nullopt;
  if (!*value) {
    Log::Error("Java bridge: static field " + std::string(field) + " is null");
    return std::nullopt;
  }
  // The text is copied out before `value` goes out of scope and frees the Java string.
  return StringValue(*value);
}

bool Java::CallVoid(const JavaRef& object, std::string_view method, const std::vector<JavaArg>& args) {
  const std::string signature = JavaSignature(args, "V");
  const std::string what = MethodName(method, signature);
  JNIEnv* env = EnvFor(what);
  if (!env) return false;
  jmethodID id = InstanceMethod(env, object.Get(), method, signature, what);
  if (!id) return false;
  CallArgs values(env, args, what);
  if (!values.ok()) return false;
  env->CallVoidMethodA(object.Get(), id, values.values());
  // A Java method that throws gives false even though it ran, so false does not mean that nothing
  // happened.
  return !Failed(env, what);
}

std::optional<JavaRef> Java::CallObject(const JavaRef& object, std::string_view method,
                                        const std::vector<JavaArg>& args, std::string_view resultDescriptor) {
  // The result type is part of the lookup, and JNI matches the declared type exactly; naming a
  // superclass of it finds no method.
  const std::string signature = JavaSignature(args, resultDescriptor);
  const std::string what = MethodName(method, signature);
  JNIEnv* env = EnvFor(what);
  if (!env) return std::nullopt;
  jmethodID id = InstanceMethod(env, object.Get(), method, signature, what);
  if (!id) return std::nullopt;
  CallArgs values(env, args, what);
  if (!values.ok()) return std::nullopt;
  jobject result = env->CallObjectMethodA(object.Get(), id, values.values());
  // The result is meaningless after an exception, so the check comes before it is wrapped.
  if (Failed(env, what)) return std::nullopt;
  return JavaRef(result);
}

bool Java::CallStaticVoid(const JavaRef& cls, std::string_view method, const std::vector<JavaArg>& args) {
  const std::string signature = JavaSignature(args, "V");
  // The prefix separates these log lines from those of instance calls with the same name and
  // signature.
  const std::string what = "static " + MethodName(method, signature);
  JNIEnv* env = EnvFor(what);
  if (!env) return false;
  jmethodID id = StaticMethod(env, cls.Get(), method, signature, what);
  if (!id) return false;
  CallArgs values(env, args, what);
  if (!values.ok()) return false;
  env->CallStaticVoidMethodA(static_cast<jclass>(cls.Get()), id, values.values());
  return !Failed(env, what);
}

std::optional<JavaRef> Java::CallStaticObject(const JavaRef& cls, std::string_view method,
                                              const std::vector<JavaArg>& args, std::string_view resultDescriptor) {
  const std::string signature = JavaSignature(args, resultDescriptor);
  const std::string what = "static " + MethodName(method, signature);
  JNIEnv* env = EnvFor(what);
  if (!env) return std::nullopt;
  jmethodID id = StaticMethod(env, cls.Get(), method, signature, what);
  if (!id) return std::nullopt;
  CallArgs values(env, args, what);
  if (!values.ok()) return std::nullopt;
  // The id came from GetStaticMethodID, so it may only be used with the static call functions.
  jobject result = env->CallStaticObjectMethodA(static_cast<jclass>(cls.Get()), id, values.values());
  if (Failed(env, what)) return std::nullopt;
  return JavaRef(result);
}

JavaRef Java::NewString(std::string_view utf8) {
  JNIEnv* env = EnvFor("a string");
  if (!env) return {};
  const std::u16string utf16 = Utf8ToUtf16(utf8);
  jstring s = env->NewString(reinterpret_cast<const jchar*>(utf16.data()), jsize(utf16.size()));
  if (Failed(env, "making a string")) return {};
  return JavaRef(s);
}

std::optional<std::string> Java::StringValue(const JavaRef& string) {
  // A null reference is answered without a log line, unlike the failures below.
  if (!string) return std::nullopt;
  JNIEnv* env = EnvFor("reading a string");
  if (!env) return std::nullopt;
  auto s = static_cast<jstring>(string.Get());
  const jsize length = env->GetStringLength(s);
  if (Failed(env, "reading a string's length")) return std::nullopt;
  // The length counts UTF-16 units, which is what the buffer holds. GetStringRegion copies into
  // it, so there is nothing to release afterwards.
  std::u16string utf16(std::size_t(length), u'\0');
  env->GetStringRegion(s, 0, length, reinterpret_cast<jchar*>(utf16.data()));
  if (Failed(env, "reading a string")) return std::nullopt;
  return Utf16ToUtf8(utf16);
}

#else  // no JNI: the desktop build without a JDK; nothing here can reach Java

// Without JNI there is no reference to delete.
void JavaRef::Reset() { ref_ = nullptr; }

namespace {
void NoVm(std::string_view what) { Log::Error("Java bridge: no Java VM for " + std::string(what)); }
}  // namespace

bool Java::IsAvailable() { return false; }
// The comma operator logs first and then yields the failure value; the stubs below use the same
// form.
JavaRef Java::FindClass(std::string_view name) { return NoVm(name), JavaRef(); }
JavaRef Java::PlayerClass() { return NoVm("the player class"), JavaRef(); }
JavaRef Java::NewObject(const JavaRef&, const std::vector<JavaArg>&) { return NoVm("a constructor"), JavaRef(); }
std::optional<JavaRef> Java::GetStaticObjectField(const JavaRef&, std::string_view field, std::string_view) {
  return NoVm(field), std::nullopt;
}
std::optional<std::string> Java::GetStaticStringField(const JavaRef&, std::string_view field) {
  return NoVm(field), std::nullopt;
}
bool Java::CallVoid(const JavaRef&, std::string_view method, const std::vector<JavaArg>&) {
  return NoVm(method), false;
}
std::optional<JavaRef> Java::CallObject(const JavaRef&, std::string_view method, const std::vector<JavaArg>&,
                                        std::string_view) {
  return NoVm(method), std::nullopt;
}
bool Java::CallStaticVoid(const JavaRef&, std::string_view method, const std::vector<JavaArg>&) {
  return NoVm(method), false;
}
std::optional<JavaRef> Java::CallStaticObject(const JavaRef&, std::string_view method, const std::vector<JavaArg>&,
                                              std::string_view) {
  return NoVm(method), std::nullopt;
}
JavaRef Java::NewString(std::string_view) { return NoVm("a string"), JavaRef(); }
// Stays silent, as the JNI build does for a null reference.
std::optional<std::string> Java::StringValue(const JavaRef&) { return std::nullopt; }

#endif  // GREL_HAVE_JNI

}  // namespace grel
