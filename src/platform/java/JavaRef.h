#pragma once
// A local reference to a Java object, deleted as soon as it goes out of scope. Local references
// live in a small table of the thread that made them, and a native thread that never returns to
// Java (the game's main loop) never gets them back by itself: every one must be freed, so every
// one is held here. Keep a JavaRef on the thread that made it.
//
// jni.h is not needed to hold one: _jobject is its opaque object type.
class _jobject;

namespace grel {

class JavaRef {
 public:
  JavaRef() = default;
  // Takes over a local reference of the calling thread (null is allowed).
  explicit JavaRef(_jobject* local) noexcept : ref_(local) {}
  JavaRef(JavaRef&& other) noexcept : ref_(other.ref_) { other.ref_ = nullptr; }
  JavaRef& operator=(JavaRef&& other) noexcept;
  JavaRef(const JavaRef&) = delete;
  JavaRef& operator=(const JavaRef&) = delete;
  ~JavaRef() { Reset(); }

  _jobject* Get() const { return ref_; }
  explicit operator bool() const { return ref_ != nullptr; }
  void Reset();

 private:
  _jobject* ref_ = nullptr;
};

}  // namespace grel
