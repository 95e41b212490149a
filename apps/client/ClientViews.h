#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The views the client can start into by name.
struct ClientViews {
  struct View {
    // Builds the view's scene on the current engine (on any backends); false when it cannot.
    std::function<bool()> start;
    // Whether the view has finished loading and shows what it is for; a screenshot counts its
    // wait from the first frame this holds.
    std::function<bool()> ready;
  };
  // The view started without --view.
  static constexpr std::string_view kDefault = "menu";
  // nullptr for a name that is not a view.
  static const View* Find(std::string_view name);
  static std::vector<std::string> Names();
};
