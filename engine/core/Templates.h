#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class Object;

// Named factories that build an object tree: the game's templates ("Tree_A", "Bullet"...).
// Registered once at start-up and shared by every peer of the process. A factory makes
// its objects with Object::Create and sets their values; the objects wake (Awake,
// OnEnable) only after the factory returns, with all their values in place.
struct Templates {
  using Factory = std::function<Object*()>;
  static void Register(std::string_view name, Factory factory);
  static bool Has(std::string_view name);
  static std::vector<std::string> Names();
  // The factory's result, not yet placed or woken; for Object::Instantiate.
  static Object* Build(std::string_view name);
};

// A reference to a template, as a scene value that says what to instantiate.
struct Prefab {
  std::string name;
  bool valid() const { return !name.empty() && Templates::Has(name); }
  bool operator==(const Prefab&) const = default;
};
