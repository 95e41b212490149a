#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"

// A registry of entities by key ("Player7", "NPC12", "Vehicle3") that keeps insertion
// order, because team counts, ties and the order of damage lists and tables depend on it.
// Entries whose object is gone read as absent and are skipped by ForEach.
template <class T>
class EntityRegistry {
 public:
  // False when the key is taken: the earlier entry stays.
  bool Add(std::string_view key, T* entity) {
    if (Get(key)) return false;
    Remove(key);
    entries_.emplace_back(std::string(key), Ref<T>(entity));
    return true;
  }
  void Remove(std::string_view key) {
    std::erase_if(entries_, [&](const auto& e) { return e.first == key; });
  }
  T* Get(std::string_view key) const {
    for (const auto& [k, ref] : entries_)
      if (k == key) return ref.get();
    return nullptr;
  }
  bool Contains(std::string_view key) const { return Get(key) != nullptr; }
  // Live entries in order.
  std::vector<T*> Values() const {
    std::vector<T*> out;
    for (const auto& [key, ref] : entries_)
      if (T* entity = ref.get()) out.push_back(entity);
    return out;
  }
  // Live entries in order, without a list made for them: for passes that run every frame.
  template <class Fn>
  void ForEach(Fn&& fn) const {
    for (const auto& [key, ref] : entries_)
      if (T* entity = ref.get()) fn(*entity);
  }
  std::vector<std::pair<std::string, T*>> Entries() const {
    std::vector<std::pair<std::string, T*>> out;
    for (const auto& [key, ref] : entries_)
      if (T* entity = ref.get()) out.emplace_back(key, entity);
    return out;
  }
  // The number of entries, gone ones included, as a dictionary's count would be.
  size_t size() const { return entries_.size(); }
  void Clear() { entries_.clear(); }

 private:
  std::vector<std::pair<std::string, Ref<T>>> entries_;
};
