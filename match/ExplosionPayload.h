#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector3.h"

// The text an explosion's damage message carries: the blast position as vector text with one
// decimal, a line feed, then the damage list, which begins with a line feed and holds one
// line per damaged entity: its entity key, ":", the damage as a whole number, a line feed.
struct ExplosionPayload {
  // One line of the damage list.
  struct Line {
    std::string key;
    int damage = 0;
  };

  Vector3 position;
  // Every line that reads as a key and a whole number, in order.
  std::vector<Line> lines;
  // Lines after the position that are neither empty nor a key and a number.
  int skippedLines = 0;

  // A payload without a line feed is no explosion; one whose position is no finite vector is
  // refused. Both give none.
  static std::optional<ExplosionPayload> Read(std::string_view data);
  static std::string Write(const Vector3& position, std::string_view damageList);
  // One line of a damage list.
  static std::string ListLine(std::string_view key, int damage);
};
