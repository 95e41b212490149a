/*
 * Packs a soldier's movement state into a short text, reads it back and judges the values. Write
 * and Read must agree on field order and separators, stars between fields and commas inside
 * vectors. Read checks only the form and Refusal only the ranges, so a receiver needs both, Read
 * first. Tick tells the sender on which frames a text is due.
 */
#include "soldier/TransformSyncText.h"

#include <algorithm>
#include <vector>

#include "engine/core/NumberText.h"
#include "engine/core/StringUtil.h"
#include "match/GameUtility.h"
#include "match/SharedTypes.h"

namespace {
// Has to match the number of fields Write joins; Read turns down a text with one more or one
// fewer.
constexpr size_t FIELDS = 7;

void AppendVector(std::string& text, Vector3 v) {
  text += NumberText::Rounded(v.x, 1);
  text += ',';
  text += NumberText::Rounded(v.y, 1);
  text += ',';
  text += NumberText::Rounded(v.z, 1);
}
}  // namespace

std::string TransformSyncText::Write(Vector3 position, float yaw, float pitch, Vector3 velocity, int inventoryType,
                                     int weaponID, int stance) {
  std::string text;
  text.reserve(64);
  AppendVector(text, position);
  text += '*';
  // No decimals, because Read parses both angles as whole numbers.
  text += NumberText::Rounded(yaw, 0);
  text += '*';
  text += NumberText::Rounded(pitch, 0);
  text += '*';
  AppendVector(text, velocity);
  for (const int whole : {inventoryType, weaponID, stance}) {
    text += '*';
    text += NumberText::Int(whole);
  }
  return text;
}

std::optional<TransformSyncText> TransformSyncText::Read(std::string_view text) {
  const std::vector<std::string> fields = StringUtil::Split(text, '*');
  if (fields.size() != FIELDS) return std::nullopt;
  const auto position = GameUtility::GetStringVector(fields[0]);
  const auto velocity = GameUtility::GetStringVector(fields[3]);
  const auto yaw = NumberText::ParseInt(fields[1]);
  const auto pitch = NumberText::ParseInt(fields[2]);
  const auto kind = NumberText::ParseInt(fields[4]);
  const auto model = NumberText::ParseInt(fields[5]);
  const auto stance = NumberText::ParseInt(fields[6]);
  if (!position || !velocity || !yaw || !pitch || !kind || !model || !stance) return std::nullopt;
  return TransformSyncText{*position, *yaw, *pitch, *velocity, *kind, *model, *stance};
}

// Restarts from a full interval and drops the overshoot. At rate 3 with frames of 0.1 s the timer
// runs 0.333, 0.233, 0.133, 0.033, 0, so a text is due on each fourth frame.
bool TransformSyncCadence::Tick(float deltaTime) {
  timer = std::max(0.f, timer - deltaTime);
  if (timer > 0.f) return false;
  timer = 1.f / rate;
  return true;
}

std::optional<std::string> TransformSyncText::Refusal(const Limits& limits) const {
  const Vector3 low = limits.playArea.min() - Vector3::one * limits.margin;
  const Vector3 high = limits.playArea.max() + Vector3::one * limits.margin;
  // The higher of the two tops counts: with a play area up to 20, a ceiling of 100 and a margin of
  // 50, the limit is 150 and not 70.
  const float top = std::max(high.y, limits.ceiling + limits.margin);
  if (position.x < low.x || position.x > high.x || position.z < low.z || position.z > high.z || position.y < low.y ||
      position.y > top)
    return "a position outside the play area";
  const auto within = [](int value, int count) { return value >= 0 && value < count; };
  switch (inventoryType) {
    case static_cast<int>(InventoryType::weapon):
      if (!within(weaponID, limits.weaponCount)) return "a weapon the library does not hold";
      break;
    case static_cast<int>(InventoryType::gadget):
      if (!within(weaponID, limits.gadgetCount)) return "a gadget the library does not hold";
      break;
    // The id may index either table, so the larger count is the bound: with 30 weapons and 8
    // gadgets, 29 passes and 30 does not.
    case static_cast<int>(InventoryType::grenade):
    case static_cast<int>(InventoryType::medicPouch):
    case static_cast<int>(InventoryType::ammoPouch):
      // These keep the model of the weapon or gadget held before.
      if (!within(weaponID, std::max(limits.weaponCount, limits.gadgetCount))) return "a model the library does not hold";
      break;
    default:
      return "an item kind that does not exist";
  }
  if (stance < 0 || stance > 2) return "a stance that does not exist";
  return std::nullopt;
}
