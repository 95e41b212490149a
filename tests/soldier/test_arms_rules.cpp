// The arms' rules: the inventory a loadout builds, item choice, the trigger and reload, shot
// thinning, refills, the BAR's modes, heat, the grenade throw and its text, and a bullet's
// damage, head bonus and near misses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bots_vehicles/NpcControl.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/Time.h"
#include "soldier/Bullet.h"
#include "soldier/Gadget.h"
#include "soldier/Grenade.h"
#include "soldier/PlayerCombat.h"
#include "soldier/Weapon.h"
#include "tests/soldier/SoldierScene.h"

namespace {
struct ArmsScene : ::testing::Test {
  SoldierScene scene;
  PlayerControl* soldier = nullptr;
  PlayerCombat* combat = nullptr;

  // The local soldier with the loadout, its inventory built and slot 0 in hand.
  void Arm(const std::string& loadout) {
    // The loadout must be stored first, since InitializeInventory builds the slots from this
    // setting.
    SettingsStore::SetString("assault", loadout);
    soldier = &scene.Deployed("Red", Vector3::zero, true);
    combat = soldier->GetPlayerCombat();
    combat->InitializeInventory();
    combat->SelectInventory(0);
  }
  // Valid only with a weapon in hand: an empty inventory has no current item, and a gadget is no
  // weapon.
  Weapon& Held() { return *combat->GetCurrLocalInventory()->weapon; }
  // Rounds to whole frames: 0.2 s at 60 frames a second is 12, and the added half keeps a float
  // result just under 12 from being cut to 11.
  void Seconds(float seconds) { scene.Frames(static_cast<int>(seconds / FRAME + 0.5f)); }
};

TEST_F(ArmsScene, TheLoadoutBuildsTheSlotsInOrderAndABadOneLeavesNone) {
  struct Case {
    const char* loadout;
    std::vector<InventoryType> slots;
  };
  using T = InventoryType;
  // The grenade slot comes last without being named. A missing gadget and gadget(-1) both leave
  // out that slot alone, but a primary that is no number empties the whole inventory, grenade
  // included.
  const std::vector<Case> cases = {
      {"primary(4)sidearm(0)gadget(0)", {T::weapon, T::weapon, T::gadget, T::grenade}},
      {"primary(4)sidearm(0)", {T::weapon, T::weapon, T::grenade}},
      {"primary(4)sidearm(0)gadget(-1)", {T::weapon, T::weapon, T::grenade}},
      {"primary(x)sidearm(0)", {}},
  };
  for (const Case& c : cases) {
    Arm(c.loadout);
    std::vector<InventoryType> slots;
    for (const InventoryItem& item : combat->inventory) slots.push_back(item.type);
    EXPECT_EQ(slots, c.slots) << c.loadout;
  }
  // Logged once, for the fourth case; the three valid loadouts must not add to it.
  EXPECT_EQ(scene.Logged("[PlayerCombat] the assault loadout names no primary or sidearm weapon"), 1);
  EXPECT_EQ(combat->GetCurrLocalInventory(), nullptr) << "an empty inventory leaves the hands empty";

  // The slots are now 0 for the STG44, 1 for the Walther P38, 2 for the gadget and 3 for the
  // grenades, so the switches below go from 2 to 0 and then to 1.
  Arm("primary(4)sidearm(12)gadget(0)");
  EXPECT_EQ(Held().model, WeaponModel::STG44);
  EXPECT_EQ(combat->GrenadeCount(), 2);
  combat->SelectGadget();
  EXPECT_EQ(combat->currentInventoryItem, 2);
  combat->SwitchFPSWeapon();
  EXPECT_EQ(combat->currentInventoryItem, 0) << "Tab from the gadget holds the primary";
  combat->SwitchFPSWeapon();
  EXPECT_EQ(Held().model, WeaponModel::WaltherP38) << "and from the primary the sidearm";
}

TEST_F(ArmsScene, AnEmptyMagazineWithSpareRoundsFiresTheInputThatStartsTheReload) {
  Arm("primary(4)sidearm(0)");
  Seconds(1.f);
  Weapon& rifle = Held();
  // ammo is what is loaded and mag the spare rounds. With 0 and 10, CanShoot must still say yes,
  // because it is the shot input that starts the reload.
  rifle.ammo = 0;
  rifle.mag = 10;
  soldier->obstacleTimer = -1.f;
  EXPECT_TRUE(combat->CanShoot());
  combat->Shoot();
  scene.Frames(2);
  EXPECT_TRUE(rifle.isReloading);
  Seconds(3.f);
  EXPECT_FALSE(rifle.isReloading);
  // All ten spare rounds go in, which leaves mag at 0; emptying ammo again then leaves nothing to
  // fire or reload.
  EXPECT_EQ(rifle.ammo, 10);
  EXPECT_EQ(rifle.mag, 0);

  rifle.ammo = 0;
  EXPECT_FALSE(combat->CanShoot()) << "nothing left at all";
}

TEST_F(ArmsScene, OnlyAWelrodInTheHandLeavesItsShotsUnexposed) {
  PlayerControl& other = scene.Deployed("Blue", {3.f, 0.f, 0.f});
  PlayerCombat& hands = *other.GetPlayerCombat();
  // This soldier is not the local one, so the test sets by hand the fields that tell what it
  // holds.
  hands.currInventoryType = static_cast<int>(InventoryType::weapon);
  hands.currWeaponID = static_cast<int>(WeaponModel::Welrod);
  scene.Frames(3);
  EXPECT_TRUE(other.dontExpose);
  // currWeaponID holds a weapon model or a gadget model depending on currInventoryType, so the id
  // has to be read together with the type.
  hands.currInventoryType = static_cast<int>(InventoryType::gadget);
  hands.currWeaponID = static_cast<int>(GadgetModel::Bazooka);
  scene.Frames(3);
  EXPECT_FALSE(other.dontExpose) << "the gadget's shots are exposed again";
}

TEST_F(ArmsScene, ABotsGrenadeWithoutALocalPlayerToReportItIsLogged) {
  Object& bot = *Object::Create("NPC4");
  Grenade& grenade = *Object::Instantiate("Grenade_M24", {0.f, 50.f, 0.f}, Quaternion::identity)->GetComponent<Grenade>();
  grenade.theBotOwner = bot.AddComponent<NpcControl>();
  grenade.isDummy = false;
  // The fuse of 0.1 s runs out within the 12 frames stepped next.
  grenade.timer = 0.1f;
  Seconds(0.2f);
  EXPECT_EQ(scene.Logged("[Grenade] NPC4's grenade burst with no local player to report it."), 1);
}

TEST(WeaponRules, ThinningRefillsAndTheBarsModes) {
  // Fires a magazine down to empty and counts the shots that are sent. left is what remains after
  // the shot, so 30 rounds run from 29 to 0; the ten multiples of three among them are thinned,
  // leaving 20.
  const auto sent = [](WeaponModel model, int magazine) {
    int commands = 0;
    for (int left = magazine - 1; left >= 0; --left) commands += Weapon::ThinsShot(model, left) ? 0 : 1;
    return commands;
  };
  EXPECT_EQ(sent(WeaponModel::MP40, 30), 20) << "the shots leaving 27, 24 ... 0 send nothing";
  EXPECT_EQ(sent(WeaponModel::MG42, 50), 45) << "every tenth";
  EXPECT_EQ(sent(WeaponModel::Kar98k, 5), 5);
  // The arguments are loaded rounds, spare rounds and capacity; the result is the new loaded and
  // spare counts. 5 and 10 make 15 with none left, while 5 and 40 take only the 25 that fit and
  // keep 15.
  EXPECT_EQ(Weapon::Refill(5, 10, 30), (std::pair{15, 0}));
  EXPECT_EQ(Weapon::Refill(5, 40, 30), (std::pair{30, 15}));

  // Needed from here on because the scene registers the templates that Instantiate looks up by
  // name.
  SoldierScene scene;
  Weapon& bar = *Object::Instantiate("Weapon_BAR1918A2")->GetComponent<Weapon>();
  // Sets a known starting mode. A switch changes mode, rate of fire and damage together, and the
  // second switch must bring all three back.
  bar.fireMode = WeaponFireMode::FullAuto;
  bar.SwitchFireMode();
  EXPECT_EQ(bar.fireMode, WeaponFireMode::SemiAuto);
  EXPECT_EQ(bar.fireRate, 6);
  EXPECT_EQ(bar.GetDamage(), 33);
  bar.SwitchFireMode();
  EXPECT_EQ(bar.fireMode, WeaponFireMode::FullAuto);
  EXPECT_EQ(bar.fireRate, 9);
  EXPECT_EQ(bar.GetDamage(), 24);
  Weapon& rifle = *Object::Instantiate("Weapon_Kar98k")->GetComponent<Weapon>();
  const WeaponFireMode before = rifle.fireMode;
  rifle.SwitchFireMode();
  EXPECT_EQ(rifle.fireMode, before) << "only the BAR switches";
}

TEST_F(ArmsScene, FourSecondsOfFireOverheatTheMachineGunAndFourOfRestCoolIt) {
  Arm("primary(5)sidearm(0)");
  Weapon& mg = Held();
  // Enough rounds that no empty magazine or reload breaks the fire, so heat alone can stop the
  // gun.
  mg.mag = mg.ammo = 10000;
  soldier->obstacleTimer = -1.f;
  // Keeps the trigger held for longer than the test runs; the negative value further down lets it
  // go.
  combat->isShooting = 100.f;
  // 3.9 s and then 0.2 s more put the checks at 3.9 and 4.1 s, on either side of the four-second
  // limit. The cooling is bracketed in the same way.
  Seconds(3.9f);
  EXPECT_FALSE(mg.overHeated);
  Seconds(0.2f);
  EXPECT_TRUE(mg.overHeated);
  EXPECT_FALSE(combat->CanShoot());
  combat->isShooting = -1.f;
  Seconds(3.9f);
  EXPECT_TRUE(mg.overHeated) << "until it has cooled right down";
  Seconds(0.2f);
  EXPECT_FALSE(mg.overHeated);
}

TEST(GrenadeRules, StrengthByPitchAndTheThrowText) {
  // Pitch runs from 0 to 360 with positive values looking down, so 340 means 20 degrees up and 355
  // means 5 up. Small angles either side of level give the same strength.
  EXPECT_EQ(PlayerCombat::ThrowStrength(5.f), 5) << "5 degrees down";
  EXPECT_EQ(PlayerCombat::ThrowStrength(30.f), 3) << "30 degrees down";
  EXPECT_EQ(PlayerCombat::ThrowStrength(340.f), 8) << "20 degrees up";
  EXPECT_EQ(PlayerCombat::ThrowStrength(355.f), 5);

  // Values picked for the rounding to one decimal: 1.25 is an exact tie and prints as 1.2, and
  // 359.96 becomes 360.0 without wrapping to 0.
  const PlayerCombat::GrenadeThrow thrown{{1.25f, -2.f, 3.04f}, {0.f, 90.f, 359.96f}, {0.06f, -0.06f, 20.f}, {5.f, 0.f, 0.f}};
  const std::string text = PlayerCombat::GrenadeThrowText("Player3", thrown);
  EXPECT_EQ(text, "Player3\n1.2,-2.0,3.0\n0.0,90.0,360.0\n0.1,-0.1,20.0\n5.0,0.0,0.0");
  const auto read = PlayerCombat::ReadGrenadeThrow(text);
  ASSERT_TRUE(read);
  // The velocity is the third vector in the text and comes back as rounded there, 0.06 as 0.1.
  EXPECT_EQ(read->velocity, Vector3(0.1f, -0.1f, 20.f));
  // Refused in turn: a component that is not a number, a text with three vectors instead of four,
  // and a velocity component far out of range.
  for (const char* bad : {"Player3\nnan,0.0,0.0\n0.0,0.0,0.0\n0.0,0.0,0.0\n0.0,0.0,0.0",
                          "Player3\n1.0,2.0,3.0\n0.0,0.0,0.0\n0.0,0.0,0.0",
                          "Player3\n1.0,2.0,3.0\n0.0,0.0,0.0\n0.0,99999.0,0.0\n0.0,0.0,0.0"})
    EXPECT_FALSE(PlayerCombat::ReadGrenadeThrow(bad)) << bad;
  // The direction is brought to unit length, 2 becoming 1. A zero vector has no direction, and
  // 1e30 squared does not fit in a float, so both are refused below.
  EXPECT_EQ(PlayerCombat::ReadShotDirection("0.000, 0.000, 2.000"), Vector3(0.f, 0.f, 1.f));
  for (const char* bad : {"0.000, 0.000, 0.000", "nan, 0.0, 1.0", "1e30, 0.0, 0.0", "1.0, 2.0"})
    EXPECT_FALSE(PlayerCombat::ReadShotDirection(bad)) << bad;

  EXPECT_EQ(Grenade::IndicatorPoint(41.f, {900.f, 500.f, 10.f}, 1280, 720), Vector3(640.f, 70.f, 0.f))
      << "turned away: the bottom centre";
  // At 30 degrees the screen point is used but kept within margins: x 1200 is pulled back to 1080
  // and y 20 raised to 70, with z unchanged.
  EXPECT_EQ(Grenade::IndicatorPoint(30.f, {1200.f, 20.f, 10.f}, 1280, 720), Vector3(1080.f, 70.f, 10.f));
}

TEST(BulletRules, RollFallOffHeadBonusCapAndNearMisses) {
  int low = 1000, high = 0;
  // 500 rolls make it practically certain that both ends of the range, 30 and 35, turn up. A
  // damage of 4 is too small to get any spread.
  for (int i = 0; i < 500; ++i) {
    const int rolled = Bullet::Roll(30);
    low = std::min(low, rolled);
    high = std::max(high, rolled);
    EXPECT_EQ(Bullet::Roll(4), 4);
  }
  EXPECT_EQ(low, 30);
  EXPECT_EQ(high, 35);
  EXPECT_EQ(Bullet::FallOffDamage(30, static_cast<int>(WeaponModel::MP40), 0.5f), 15);
  for (WeaponModel marksman : {WeaponModel::Kar98k, WeaponModel::M1Garand})
    EXPECT_EQ(Bullet::FallOffDamage(90, static_cast<int>(marksman), 0.5f), 90);

  // The bonus shrinks with distance: half of 25 at 50 m is 12.5, cut to 12. At 95 m a twentieth is
  // left, 1.25 cut to 1, and 300 m gives no less than that share: 49 yields 2.
  EXPECT_EQ(Bullet::HeadBonus(25, 50.f), 12);
  EXPECT_EQ(Bullet::HeadBonus(49, 50.f), 24);
  EXPECT_EQ(Bullet::HeadBonus(25, 95.f), 1);
  EXPECT_EQ(Bullet::HeadBonus(49, 300.f), 2);
  EXPECT_EQ(Bullet::ReportedDamage(250, 49), 255) << "clamped, never wrapped";
  // The highest roll for 26 is 30, and the largest head bonus adds 49, making 79. From 250 the sum
  // would pass 255 and is capped.
  EXPECT_EQ(Bullet::MaxReportedDamage(26), 26 + 5 - 1 + 49);
  EXPECT_EQ(Bullet::MaxReportedDamage(250), 255);

  SoldierScene scene;
  PlayerControl& mate = scene.Deployed("Red", {5.f, 0.f, 0.f});
  PlayerControl& enemy = scene.Deployed("Blue", {-5.f, 0.f, 0.f});
  EXPECT_FALSE(Bullet::HostileTo("Red", &mate, nullptr));
  EXPECT_TRUE(Bullet::HostileTo("Red", &enemy, nullptr));
  EXPECT_TRUE(Bullet::HostileTo("Red", nullptr, nullptr)) << "an unknown shooter";
  // The argument is the squared distance, so 25 stands for 5 m.
  EXPECT_FLOAT_EQ(Bullet::NearMissSuppression(25.f), 0.75f) << "5 m away";
}
}  // namespace
