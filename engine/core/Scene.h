#pragma once
#include <functional>
#include <string>
#include <vector>

class Object;

// A loaded scene: its name, build index and root objects in order.
class Scene {
 public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  bool isLoaded() const { return loaded_; }
  const std::vector<Object*>& rootObjects() const { return roots_; }

 private:
  friend class Engine;
  friend class Object;
  friend class Transform;
  std::string name_;
  int buildIndex_;
  bool loaded_ = false;
  std::vector<Object*> roots_;
};
