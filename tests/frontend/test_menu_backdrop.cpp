// The shipped menu's night scene: its day and night cycle in slowed game time, the flare of
// the day, and the rain of harmless bullets past the menu soldier.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "match/GameLibrary.h"
#include "soldier/Bullet.h"
#include "tests/support/ShippedMenu.h"

namespace {
struct Backdrop : ShippedMenu {
  // Real seconds in frames of a tenth of a second, a hundredth of game time each.
  void Wait(float seconds) {
    for (float t = 0.f; t < seconds; t += 0.1f) engine.Frame(0.1f);
  }
  static float FlareSize() { return MenuControl::Instance->lensflare->transform().localScale().x; }
};

TEST_F(Backdrop, NightTurnsToDayWithItsFlareAndBackInTwoSlowedWaitsAndTheFade) {
  MenuControl& menu = OpenMenu();
  const float red = menu.redLight->intensity;
  ASSERT_GT(red, 0.f);
  EXPECT_FLOAT_EQ(RenderSettings::fogDensity, 0.04f);
  Wait(110.f);
  EXPECT_FLOAT_EQ(RenderSettings::fogDensity, 0.04f) << "the first wait is 11.3 s of game time";
  EXPECT_EQ(FlareSize(), 0.f) << "no flare at night";
  Wait(4.f + 6.5f);
  EXPECT_FLOAT_EQ(RenderSettings::fogDensity, 0.01f) << "the fog clears in 6 s of real time";
  EXPECT_EQ(menu.redLight->intensity, 0.f);
  EXPECT_FLOAT_EQ(menu.mainLight->intensity, 2.f);
  EXPECT_GE(FlareSize(), 5.f);
  EXPECT_LE(FlareSize(), 5.5f);
  Wait(110.f);
  EXPECT_EQ(menu.redLight->intensity, 0.f) << "the day lasts another 11.3 s";
  Wait(4.f);
  EXPECT_FLOAT_EQ(menu.redLight->intensity, red) << "night again";
  EXPECT_EQ(FlareSize(), 0.f);
  EXPECT_TRUE(menu.musicSource->isPlaying());
}

TEST_F(Backdrop, BulletsFlyPastTheSoldierFromTheSharedPoolAtHalfSize) {
  OpenMenu();
  Wait(10.f);
  int flying = 0;
  for (const Ref<Bullet>& bullet : GameLibrary::Instance->BulletPoolScene()) {
    if (!bullet || !bullet->gameObject().activeSelf()) continue;
    ++flying;
    EXPECT_TRUE(bullet->gameObject().name.starts_with("Bullet:cut-scene")) << bullet->gameObject().name;
    EXPECT_EQ(bullet->damage, 0);
    EXPECT_EQ(bullet->speed, 200);
    EXPECT_EQ(bullet->transform().localScale(), Bullet::LAUNCH_SCALE * 0.5f) << "half the launch size";
  }
  // About one bullet every 0.15 s of game time: 1.5 s of game time has passed.
  EXPECT_GE(flying, 5);
  EXPECT_LE(flying, 16);
  for (const Ref<Bullet>& bullet : GameLibrary::Instance->BulletPoolClient())
    EXPECT_FALSE(bullet && bullet->gameObject().activeSelf()) << "none is the local player's";
}
}  // namespace
