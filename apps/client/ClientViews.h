#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The views the client can start into by name. Each builds its scene on the current engine
// (on any backends) and returns false when it cannot.
struct ClientViews {
  using Start = std::function<bool()>;
  // The view started without --view.
  static constexpr std::string_view kDefault = "menu";
  // nullptr for a name that is not a view.
  static const Start* Find(std::string_view name);
  static std::vector<std::string> Names();
};
