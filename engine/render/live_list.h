#pragma once
// The components of one type that are live (enabled on an active object), kept by the
// components themselves in OnEnable/OnDisable so that the renderer walks only what it draws.
// Removal swaps the last entry in; the order is therefore not creation order.

#include <cstdint>
#include <vector>

namespace vt {

template <class T>
class LiveList {
 public:
  static void Add(T* item) {
    auto& l = Items();
    if (item->liveIndex_ >= 0) return;
    item->liveIndex_ = static_cast<int>(l.size());
    l.push_back(item);
  }
  static void Remove(T* item) {
    auto& l = Items();
    const int i = item->liveIndex_;
    if (i < 0) return;
    l[i] = l.back();
    l[i]->liveIndex_ = i;
    l.pop_back();
    item->liveIndex_ = -1;
  }
  static const std::vector<T*>& All() { return Items(); }

 private:
  static std::vector<T*>& Items() {
    static std::vector<T*> items = [] {
      std::vector<T*> v;
      v.reserve(1024);
      return v;
    }();
    return items;
  }
};

}  // namespace vt
