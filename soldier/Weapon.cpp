#include "soldier/Weapon.h"

#include <array>
#include <string_view>

#include "engine/core/Transform.h"

namespace {
constexpr std::array<std::string_view, 4> SIGHT_TYPES = {"patridge", "pitchfork", "triangle", "scope"};
}  // namespace

std::string EnumName(Weapon::WeaponSightTypes type) {
  return EnumText<Weapon::WeaponSightTypes, SIGHT_TYPES.size()>{SIGHT_TYPES}.Name(type);
}

void Weapon::FixWeaponPosition() {
  transform().SetLocalPosition(myPropPos);
  transform().SetLocalEulerAngles(myPropRot);
}
