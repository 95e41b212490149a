#pragma once
#include <memory>

// What an object or component hands out so that a holder can tell whether it still
// exists: the token dies with its owner.
struct LifeToken {};

// A handle to an object or component that reads as empty once its target is destroyed.
// Keep these, never raw pointers, across frames.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }
  template <class U>
  Ref(const Ref<U>& other) : token_(other.token_), target_(other.target_) {}

  T* get() const { return token_.expired() ? nullptr : target_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }
  void Reset(T* target = nullptr) {
    target_ = target;
    token_ = target ? target->lifeToken() : std::weak_ptr<LifeToken>();
  }

 private:
  template <class U>
  friend class Ref;
  std::weak_ptr<LifeToken> token_;
  T* target_ = nullptr;
};
