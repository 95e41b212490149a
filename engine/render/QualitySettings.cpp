/*
 * Holds the quality level as a per-thread index into the fixed names; changing it leaves the other
 * settings alone.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>

namespace {
const std::vector<std::string> kNames{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
thread_local int level = 3;
}  // namespace

const std::vector<std::string>& QualitySettings::names() { return kNames; }

int QualitySettings::GetQualityLevel() { return level; }

void QualitySettings::SetQualityLevel(int index) {
  // With six names, 9 becomes 5 and -2 becomes 0.
  level = std::clamp(index, 0, static_cast<int>(kNames.size()) - 1);
}
