/*
 * Drives the menu's settings controls through one engine frame and checks both directions: stored
 * settings and defaults reaching the sliders, the screen and the quality settings, then slider and
 * toggle changes reaching the settings store. Each test calls Wire before the frame, so that the
 * menu finds its controls when it first runs. Later SetValue and SetIsOn calls are expected to
 * take effect at once, with no further frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Screen.h"
#include "engine/core/SettingsStore.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "frontend/MenuControl.h"
#include "tests/frontend/MenuTestScene.h"

namespace {
struct SettingsPanel : MenuTestScene {
  Slider* MakeSlider(const char* name, float max) {
    auto* slider = Child<Slider>(menu->gameObject(), name);
    slider->SetMaxValue(max);
    return slider;
  }
  void Wire() {
    menu->gameSlider = MakeSlider("game", 100);
    menu->musicSlider = MakeSlider("music", 100);
    menu->lookSlider = MakeSlider("look", 100);
    menu->aimSlider = MakeSlider("aim", 100);
    menu->fovSlider = MakeSlider("fov", 120);
    menu->resolutionSlider = MakeSlider("resolution", 5);
    menu->graphicsSlider = MakeSlider("graphics", 3);
    menu->frameRateSlider = MakeSlider("frame rate", 6);
    menu->autoSprintToggle = Child<Toggle>(menu->gameObject(), "auto sprint");
    menu->RealTimeShadows = Child<Toggle>(menu->gameObject(), "shadows");
    menu->crossPlayToggle = Child<Toggle>(menu->gameObject(), "cross play");
  }
};

TEST_F(SettingsPanel, AFreshInstallShowsTheDefaultsAndStoresTheNativeScreen) {
  Screen::width = 2000;
  Screen::height = 1000;
  Wire();
  engine.Frame(0.02f);
  EXPECT_EQ(menu->gameSlider->value(), 100.f);
  EXPECT_EQ(menu->lookSlider->value(), 50.f);
  EXPECT_EQ(menu->aimSlider->value(), 25.f);
  EXPECT_EQ(menu->fovSlider->value(), 50.f);
  EXPECT_EQ(menu->resolutionSlider->value(), 3.f);
  EXPECT_EQ(Screen::width, 1600) << "resolution step 3 is 80 %";
  // The store holds the width from before scaling, 2000, while the live screen has already gone
  // down to 1600.
  EXPECT_EQ(SettingsStore::GetInt("SCREEN_WIDTH"), 2000);
  EXPECT_EQ(menu->graphicsSlider->value(), 1.f);
  EXPECT_EQ(Application::targetFrameRate, 60);
  // The fallback of -1 tells a stored 0 apart from a key that was never written.
  EXPECT_EQ(SettingsStore::GetInt("CrossPlay", -1), 0);
  EXPECT_EQ(QualitySettings::shadowDistance, 50.f);
}

TEST_F(SettingsPanel, HandlersWriteTheirKeysAndKeepLookAboveAim) {
  // These go into the store before the first frame, which is when they are read. 7 and 9 lie above
  // the slider maxima of 3 and 6 set in Wire.
  SettingsStore::SetString("AutoSprint", "True");
  SettingsStore::SetInt("GraphicsSlider", 7);
  SettingsStore::SetInt("FrameRate", 9);
  Wire();
  engine.Frame(0.02f);
  EXPECT_FALSE(menu->autoSprintToggle->isOn()) << "only \"true\" reads as on";
  EXPECT_EQ(QualitySettings::lodBias, 0.5f) << "an out-of-range level applies as low";
  EXPECT_EQ(Application::targetFrameRate, 15);

  // Aim still stands at its default of 25, so a look value of 10 is raised to 25.
  menu->lookSlider->SetValue(10);
  EXPECT_EQ(menu->lookSlider->value(), 25.f);
  EXPECT_EQ(SettingsStore::GetFloat("LookSensitivity"), 25.f);
  // Look is now 25, so it caps aim: 90 is stored as 25.
  menu->aimSlider->SetValue(90);
  EXPECT_EQ(SettingsStore::GetFloat("ADSSensitivity"), 25.f);
  menu->autoSprintToggle->SetIsOn(true);
  EXPECT_EQ(SettingsStore::GetString("AutoSprint"), "true");
  menu->RealTimeShadows->SetIsOn(false);
  EXPECT_EQ(QualitySettings::shadowDistance, 0.f);
  menu->crossPlayToggle->SetIsOn(true);
  EXPECT_EQ(SettingsStore::GetInt("CrossPlay"), 1);
  menu->gameSlider->SetValue(40);
  EXPECT_EQ(SettingsStore::GetFloat("GameVolume"), 40.f);
}
}  // namespace
