#pragma once
// Every live component of one kind, so the renderer and the camera finder visit only those
// instead of scanning every object. A component joins in its constructor and leaves in its
// destructor; removal swaps in the last entry, so the order is not creation order.
//
// T declares `friend class LiveList<T>;` and a member `int liveIndex_ = -1;`.
#include <vector>

namespace grel {

template <class T>
class LiveList {
 public:
  static void Add(T& item) {
    item.liveIndex_ = int(Items().size());
    Items().push_back(&item);
  }
  static void Remove(T& item) {
    const int i = item.liveIndex_;
    if (i < 0) return;
    T* last = Items().back();
    Items()[i] = last;
    last->liveIndex_ = i;
    Items().pop_back();
    item.liveIndex_ = -1;
  }
  static const std::vector<T*>& All() { return Items(); }

 private:
  // Never freed: template objects held in statics may leave after this list would be gone.
  static std::vector<T*>& Items() {
    static auto* items = new std::vector<T*>();
    return *items;
  }
};

}  // namespace grel
