#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "editor/KorvEditorController.h"
#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

// The map editor's rules over plain values: modes, the fly speed, marker sizes, the
// transform tool's steps and texts, map names.
struct EditorRules {
  using EditMode = KorvEditor::EditMode;
  using TransformMode = KorvEditorController::TransformMode;

  static constexpr float FLY_SPEED_MIN = 0.25f;
  static constexpr float FLY_SPEED_MAX = 25.f;
  static constexpr float FLY_SPEED_UP = 0.5f;
  static constexpr float FLY_SPEED_DOWN = 10.f;

  // A mode's name ("none", "sculpt", "paint", "logic"); none for any other text.
  static std::optional<EditMode> ParseEditMode(std::string_view text);
  // Choosing the current mode again returns to none.
  static EditMode NextEditMode(EditMode current, EditMode chosen);
  // White for the button of the chosen mode, and for every button when the editor returns
  // to none; grey otherwise.
  static Color ModeButtonColor(std::string_view buttonName, std::string_view chosen, EditMode newMode);

  // The camera's fly speed after a frame: toward the top speed while the stick is fully
  // deflected, back toward the crawl otherwise.
  static float FlySpeed(float speed, float horizontal, float vertical, float deltaTime);

  // Team base markers grow on tall screens; spawn spot markers and path buttons likewise.
  static float TeamBaseMarkerScale(int screenHeight);
  static float SpawnSpotMarkerScale(int screenHeight);
  // The turn of a team base's direction bar on screen, in degrees, from the base's and the
  // camera's rotations.
  static float TeamBaseIndicatorAngle(Quaternion base, Quaternion camera);

  // x, y and z with one decimal, joined by ", ".
  static std::string VectorText(Vector3 v);
  static std::string SelectionStatus(Vector3 position, Vector3 eulerAngles, Vector3 scale);
  static std::string CameraStatus(Vector3 position, Vector3 eulerAngles);

  // The transform step after the precision button: 0.01, 0.1, 0.5, 1, 2, 3, 4, 5, then
  // 0.01 again; a value off the cycle starts it over.
  static float NextPrecision(float precision);
  static std::string PrecisionLabel(float precision);
  // move, then scale, then rotate.
  static TransformMode NextTransformMode(TransformMode mode);
  static std::string TransformModeName(TransformMode mode);
  // The D-pad's "x,y,z"; none unless it is three numbers.
  static std::optional<Vector3> ParseTransformCommand(std::string_view text);
  // The stick moves a selection at ten times the precision, within 10 to 100 m/s.
  static float StickSpeed(float precision);
  // Each component to the nearest whole metre, halves to even.
  static Vector3 SnapToMetres(Vector3 position);

  // The forest tool draws a whole number below this for each candidate and plants on 0;
  // from a density of 9 on every candidate plants (1: nothing to draw).
  static int ForestDraws(float density);

  // A typed map name with each of / \ | < > ? * and the double quote made "_".
  static std::string CleanMapName(std::string_view typed);
  // The selected map card's pulse: a triangle wave between 0.5 and 1.5.
  static float MapCardPulse(float time);
};
