#pragma once
// The base of everything that lives in the scene (objects and their components), and the handle
// through which game code keeps references to them. A handle outlives its object: once the object
// is torn down at the end of the frame it was destroyed in, the handle reads as null.
#include <memory>
#include <type_traits>

namespace grel {

// Shared by an object and every handle to it; cleared when the object is torn down.
struct LifeToken {
  bool alive = true;
};

class Object {
 public:
  Object() : life_(std::make_shared<LifeToken>()) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { life_->alive = false; }

  const std::shared_ptr<LifeToken>& Life() const { return life_; }
  // True once Destroy was called, before the teardown at the end of the frame.
  bool IsDestroyRequested() const { return destroyRequested_; }

 protected:
  friend class World;
  bool destroyRequested_ = false;

 private:
  std::shared_ptr<LifeToken> life_;
};

// A handle to an Object (or a subclass, or an interface a component implements) that knows
// whether its object still lives.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(U* p) : ptr_(p), life_(p ? LifeOf(p) : nullptr) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : ptr_(other.Get()), life_(ptr_ ? other.Token() : nullptr) {}

  T* Get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool Alive() const { return Get() != nullptr; }
  void Reset() { ptr_ = nullptr; life_.reset(); }
  const std::shared_ptr<LifeToken>& Token() const { return life_; }

  template <class U>
  bool operator==(const Ref<U>& o) const { return Get() == o.Get(); }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  template <class U>
  bool operator==(const U* o) const { return Get() == o; }

 private:
  template <class U>
  static std::shared_ptr<LifeToken> LifeOf(U* p) {
    if constexpr (std::is_base_of_v<Object, U>) return p->Life();
    else return dynamic_cast<const Object&>(*p).Life();  // an interface implemented by an Object
  }
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> life_;
};

}  // namespace grel
