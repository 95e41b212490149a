#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SettingsStore.h"
#include "frontend/ClassAndLoadouts.h"

namespace {
struct Loadouts : ::testing::Test {
  Engine engine;
};

TEST_F(Loadouts, ClassGetReadsKeysFromTheStoredString) {
  ClassAndLoadouts::EnsureDefaults(ClassRole::assault);
  EXPECT_EQ(ClassAndLoadouts::ClassGet("assault", "primary"), "4");
  EXPECT_EQ(ClassAndLoadouts::ClassGet("scout", "sight"), "scope");
  EXPECT_EQ(ClassAndLoadouts::ClassGet("medic", "gadget"), std::nullopt);
  EXPECT_EQ(ClassAndLoadouts::ClassGet("medic", std::nullopt), "primary(2)sidearm(0)magnification(1.50)");
  EXPECT_EQ(ClassAndLoadouts::ClassGet("tanker", "primary"), "2");
  EXPECT_EQ(ClassAndLoadouts::ClassGet("nobody", "primary"), std::nullopt);
  SettingsStore::SetString("odd", "no parentheses");
  EXPECT_EQ(ClassAndLoadouts::ClassGet("odd", "primary"), std::nullopt);
  EXPECT_EQ(ClassAndLoadouts::ClassGet("odd", std::nullopt), "no parentheses");
  // A key is only ever found at an even position, never among the values.
  EXPECT_EQ(ClassAndLoadouts::LoadoutValue("primary(sidearm)sidearm(3)", "sidearm"), "3");
}

TEST_F(Loadouts, ClassSetReplacesInPlaceAppendsNewKeysAndRemovesPairs) {
  const std::string medic = "primary(2)sidearm(0)magnification(1.50)";
  EXPECT_EQ(ClassAndLoadouts::LoadoutWith(medic, "gadget", "2"), medic + "gadget(2)");
  EXPECT_EQ(ClassAndLoadouts::LoadoutWith(medic, "sidearm", "12"), "primary(2)sidearm(12)magnification(1.50)");
  EXPECT_EQ(ClassAndLoadouts::LoadoutWith(medic, "sidearm", std::nullopt), "primary(2)magnification(1.50)");
  EXPECT_EQ(ClassAndLoadouts::LoadoutWith("", "primary", "4"), "primary(4)");
  EXPECT_EQ(ClassAndLoadouts::LoadoutWith(medic + "junk", "primary", "1"), "primary(1)sidearm(0)magnification(1.50)");

  ClassAndLoadouts::EnsureDefaults(ClassRole::medic);
  ClassAndLoadouts::ClassSet("medic", "gadget", "2");
  EXPECT_EQ(SettingsStore::GetString("medic"), medic + "gadget(2)");
}

TEST_F(Loadouts, DefaultsAreStoredOnceAndASupportSubMachineGunIsMended) {
  SettingsStore::SetString("assault", "primary(1)sidearm(0)");
  SettingsStore::SetString("support", "primary(2)sidearm(9)");
  ClassAndLoadouts::EnsureDefaults(ClassRole::assault);
  EXPECT_EQ(SettingsStore::GetString("assault"), "primary(1)sidearm(0)") << "a stored string stays";
  EXPECT_EQ(SettingsStore::GetString("support"), "primary(5)sidearm(0)magnification(1.50)");
  EXPECT_EQ(SettingsStore::GetString("tanker"), "primary(2)sidearm(0)magnification(1.50)");
}
}  // namespace
