#pragma once
#include <string>

// A lens flare look that a light can carry; what it looks like is the drawing backend's.
struct Flare {
  std::string name;
};
