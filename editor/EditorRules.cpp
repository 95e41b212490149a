/*
 * Answers the map editor's small questions from plain values alone. Nothing here keeps state
 * between calls: the caller holds the mode, speed or precision, passes it in and stores the
 * result, as the fly camera does with its speed. Text that cannot be parsed gives an empty
 * optional, while a cycle handed a value it does not know falls back to a fixed entry.
 */
#include "editor/EditorRules.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/NumberText.h"
#include "engine/core/StringUtil.h"
#include "engine/core/Vector2.h"

namespace {
// The index found here is cast straight to EditMode, so the order must follow the enum's values.
constexpr std::string_view MODE_NAMES[] = {"none", "sculpt", "paint", "logic"};
// Entries are matched with ==, so a stored precision must come from the same float literals; the
// controller's starting 0.1f does.
constexpr float PRECISION_CYCLE[] = {0.01f, 0.1f, 0.5f, 1.f, 2.f, 3.f, 4.f, 5.f};
constexpr Color GREY{0.5f, 0.5f, 0.5f, 1.f};
}  // namespace

std::optional<EditorRules::EditMode> EditorRules::ParseEditMode(std::string_view text) {
  for (size_t i = 0; i < std::size(MODE_NAMES); ++i)
    if (MODE_NAMES[i] == text) return static_cast<EditMode>(i);
  return std::nullopt;
}

EditorRules::EditMode EditorRules::NextEditMode(EditMode current, EditMode chosen) {
  return chosen == current ? EditMode::none : chosen;
}

Color EditorRules::ModeButtonColor(std::string_view buttonName, std::string_view chosen, EditMode newMode) {
  return buttonName.find(chosen) != std::string_view::npos || newMode == EditMode::none ? Color::white : GREY;
}

float EditorRules::FlySpeed(float speed, float horizontal, float vertical, float deltaTime) {
  // A stick at 0.7, 0.7 measures about 0.99 and still slows the camera. Climbing from 0.25 to 25
  // takes 49.5 seconds, falling back about 2.5.
  const float deflection = std::min(Vector2(horizontal, vertical).magnitude(), 1.f);
  if (deflection >= 1.f) return Mathf::MoveTowards(speed, FLY_SPEED_MAX, FLY_SPEED_UP * deltaTime);
  return Mathf::MoveTowards(speed, FLY_SPEED_MIN, FLY_SPEED_DOWN * deltaTime);
}

float EditorRules::TeamBaseMarkerScale(int screenHeight) {
  if (screenHeight < 1280) return 0.75f;
  // Integer division makes steps, not a slope: 1280 to 2559 pixels give 1.25, and 2560 or more
  // give 2.25.
  return static_cast<float>(std::min(screenHeight / 1280, 2)) + 0.25f;
}

float EditorRules::SpawnSpotMarkerScale(int screenHeight) {
  if (screenHeight < 480) return 0.5f;
  return static_cast<float>(std::min(screenHeight / 480, 2));
}

float EditorRules::TeamBaseIndicatorAngle(Quaternion base, Quaternion camera) {
  // For a base that only turns about y, negating y and z inverts its rotation, so the product is
  // the camera's turn relative to the base: base 30 and camera 100 give 70, then 160.
  const Quaternion mirrored(base.x, -base.y, -base.z, base.w);
  return (mirrored * camera).eulerAngles().y + 90.f;
}

std::string EditorRules::VectorText(Vector3 v) {
  return NumberText::Fixed(v.x, 1) + ", " + NumberText::Fixed(v.y, 1) + ", " + NumberText::Fixed(v.z, 1);
}

std::string EditorRules::SelectionStatus(Vector3 position, Vector3 eulerAngles, Vector3 scale) {
  return CameraStatus(position, eulerAngles) + "\nSCL " + VectorText(scale);
}

std::string EditorRules::CameraStatus(Vector3 position, Vector3 eulerAngles) {
  return "POS " + VectorText(position) + "\nROT " + VectorText(eulerAngles);
}

float EditorRules::NextPrecision(float precision) {
  for (size_t i = 0; i + 1 < std::size(PRECISION_CYCLE); ++i)
    if (precision == PRECISION_CYCLE[i]) return PRECISION_CYCLE[i + 1];
  // The loop stops one short of the end, so the last step, 5, lands here too.
  return PRECISION_CYCLE[0];
}

std::string EditorRules::PrecisionLabel(float precision) {
  // With one decimal 0.01 would read as 0.0.
  return "PRECISION " + NumberText::Fixed(precision, precision == PRECISION_CYCLE[0] ? 2 : 1);
}

EditorRules::TransformMode EditorRules::NextTransformMode(TransformMode mode) {
  switch (mode) {
    case TransformMode::move: return TransformMode::scale;
    case TransformMode::scale: return TransformMode::rotate;
    case TransformMode::rotate: return TransformMode::move;
  }
  return TransformMode::move;
}

std::string EditorRules::TransformModeName(TransformMode mode) {
  switch (mode) {
    case TransformMode::move: return "MOVE";
    case TransformMode::rotate: return "ROTATE";
    case TransformMode::scale: return "SCALE";
  }
  return "MOVE";
}

std::optional<Vector3> EditorRules::ParseTransformCommand(std::string_view text) {
  const std::vector<std::string> parts = StringUtil::Split(text, ',');
  if (parts.size() != 3) return std::nullopt;
  float values[3] = {};
  for (int i = 0; i < 3; ++i) {
    const std::optional<float> value = NumberText::ParseFloat(parts[i]);
    if (!value) return std::nullopt;
    values[i] = *value;
  }
  return Vector3(values[0], values[1], values[2]);
}

float EditorRules::StickSpeed(float precision) { return std::clamp(10.f * precision, 10.f, 100.f); }

Vector3 EditorRules::SnapToMetres(Vector3 position) {
  return Vector3(Mathf::Round(position.x), Mathf::Round(position.y), Mathf::Round(position.z));
}

// The fraction is cut off first: 3.7 gives 7, so one candidate in seven on average.
int EditorRules::ForestDraws(float density) { return std::max(1, 10 - static_cast<int>(density)); }

std::string EditorRules::CleanMapName(std::string_view typed) {
  std::string name(typed);
  for (char& c : name)
    if (std::string_view("/\\|<>?*\"").find(c) != std::string_view::npos) c = '_';
  return name;
}

float EditorRules::MapCardPulse(float time) {
  // Starts at 0.5, peaks at 1.5 after two thirds of a second and repeats every four thirds.
  return 1.5f - std::fabs(std::fmod(1.5f * time, 2.f) - 1.f);
}
