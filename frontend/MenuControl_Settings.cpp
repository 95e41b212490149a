// The settings panel: each control restored from the store at menu start, in the panel's
// order, without running its handler; then each handler writes its key when moved.
#include "engine/audio/AudioMixer.h"
#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "frontend/GameSettings.h"
#include "frontend/MenuControl.h"
#include "frontend/MenuPanelRules.h"
#include "match/GameLibrary.h"
#include "match/GameUtility.h"
#include "world/AmbienceManager.h"

namespace {
// A toggle takes its stored state only when the key exists; otherwise it keeps the scene's.
void RestoreToggle(const Ref<Toggle>& toggle, const ToggleSetting& setting) {
  if (toggle && setting.Stored()) toggle->SetIsOnWithoutNotify(setting.IsOn());
}

// The listener holds the setting by reference, so it has to outlive the toggle, as the
// GameSettings objects do. The after step runs once the value is written, so it can read the new
// state from the store.
void BindToggle(const Ref<Toggle>& toggle, const ToggleSetting& setting, std::function<void()> after = {}) {
  if (!toggle) return;
  toggle->onValueChanged.AddListener([&setting, after](bool on) {
    setting.Write(on);
    if (after) after();
  });
}

// Unlike RestoreToggle this does not ask whether the key exists: the slider takes whatever Read
// returns for a key that was never written.
void RestoreSlider(const Ref<Slider>& slider, const FloatSetting& setting) {
  if (slider) slider->SetValueWithoutNotify(setting.Read());
}

void BindSlider(const Ref<Slider>& slider, const FloatSetting& setting) {
  if (slider) slider->onValueChanged.AddListener([&setting](float value) { setting.Write(value); });
}
}  // namespace

// Without a library or a mixer the call does nothing, so the panel can be restored before either
// exists.
void MenuControl::SetMixerLevel(std::string_view parameter, float volume) {
  if (GameLibrary* library = GameLibrary::Instance; library && library->mixer)
    library->mixer->SetFloat(parameter, MenuPanelRules::MixerLevel(volume));
}

// Each control gets its value before its listener is added, and without notifying, so restoring
// writes nothing through the handlers. Run it once per menu, since each call adds the listeners
// again.
void MenuControl::RestoreSettingsPanel() {
  using namespace GameSettings;
  if (Slider* slider = gameSlider.get()) {
    slider->SetValueWithoutNotify(GameVolume.Read());
    // With no stored volume the mixer keeps its own level for this parameter, although the slider
    // already shows what Read returned.
    if (GameVolume.Stored()) SetMixerLevel("GameVol", GameVolume.Read());
    SetMixerLevel("SFXVol", slider->value());
    slider->onValueChanged.AddListener([this](float value) {
      SetMixerLevel("GameVol", value);
      GameSettings::GameVolume.Write(value);
    });
  }
  if (Slider* slider = musicSlider.get()) {
    slider->SetValueWithoutNotify(MusicVolume.Read());
    if (MusicVolume.Stored()) SetMixerLevel("MusicVol", MusicVolume.Read());
    slider->onValueChanged.AddListener([this](float value) {
      SetMixerLevel("MusicVol", value);
      GameSettings::MusicVolume.Write(value);
    });
  }
  for (const auto& [slider, setting] :
       {std::pair{&gyroLookSlider, &GyroLookSensitivity}, std::pair{&gyroAimSlider, &GyroADSSensitivity}}) {
    // Without a gyroscope the sliders cannot be moved, but they still show their stored values.
    if (!*slider) continue;
    (*slider)->interactable = Input::gyro().supported();
    RestoreSlider(*slider, *setting);
    BindSlider(*slider, *setting);
  }
  RestoreSlider(lookSlider, LookSensitivity);
  RestoreSlider(aimSlider, ADSSensitivity);
  // The hip sensitivity never goes below the aiming one.
  if (lookSlider)
    lookSlider->onValueChanged.AddListener([this](float value) {
      // With aiming at 3, pulling the hip slider to 2 puts it back to 3, and 3 is also what gets
      // stored, because value is reassigned within the call. Setting it without notifying keeps
      // this listener from calling itself.
      if (aimSlider && value < aimSlider->value()) lookSlider->SetValueWithoutNotify(value = aimSlider->value());
      GameSettings::LookSensitivity.Write(value);
    });
  if (aimSlider)
    aimSlider->onValueChanged.AddListener([this](float value) {
      // The same rule from the other side: with the hip slider at 3, aiming dragged to 5 is held
      // at 3. The slider being moved gives way and the other one stays put.
      if (lookSlider && value > lookSlider->value()) aimSlider->SetValueWithoutNotify(value = lookSlider->value());
      GameSettings::ADSSensitivity.Write(value);
    });
  RestoreSlider(fovSlider, FOVSlider);
  BindSlider(fovSlider, FOVSlider);

  for (const auto& [toggle, setting] :
       {std::pair{&autoSprintToggle, &AutoSprint}, std::pair{&headBobToggle, &Headbob},
        std::pair{&staticJoystickToggle, &StaticJoystick}, std::pair{&manualBoltActionToggle, &ManualBolt},
        std::pair{&crossHairToggle, &Crosshair}}) {
    RestoreToggle(*toggle, *setting);
    BindToggle(*toggle, *setting);
  }
  // The key is written as off on first use, so from here on it exists and cross-play needs the
  // player to turn it on.
  if (!CrossPlay.Stored()) CrossPlay.Write(0);
  if (Toggle* toggle = crossPlayToggle.get()) {
    toggle->SetIsOnWithoutNotify(CrossPlay.Read() == 1);
    toggle->onValueChanged.AddListener([](bool on) { GameSettings::CrossPlay.Write(on ? 1 : 0); });
  }

  graphicsAmount = GameUtility::GetGraphicsAmount();
  if (Slider* slider = resolutionSlider.get()) {
    slider->SetValueWithoutNotify(static_cast<float>(ResSlider.Read()));
    // CheckRes reads the slider and writes its step to the store, so the slider must hold the
    // stored step first; otherwise the scene's value would overwrite the player's.
    CheckRes();
    slider->onValueChanged.AddListener([this](float) { CheckRes(); });
  }
  if (Slider* slider = graphicsSlider.get()) {
    slider->SetValueWithoutNotify(static_cast<float>(GraphicsSlider.Read()));
    slider->onValueChanged.AddListener([this](float value) {
      // The field has to be set before CheckGraphicsAmount, which reads the level from it and not
      // from the slider or the store.
      graphicsAmount = static_cast<GraphicsAmount>(static_cast<int>(value));
      GameSettings::GraphicsSlider.Write(static_cast<int>(value));
      CheckGraphicsAmount();
    });
  }
  // Turning shadows off sets the shadow distance to 0, and only a new run of CheckGraphicsAmount
  // brings back the distance of the current level.
  auto recheck = [this] { CheckGraphicsAmount(); };
  // The menu's own member has the same name as the setting and hides it despite the using
  // directive, so the setting is written with its namespace.
  RestoreToggle(RealTimeShadows, GameSettings::RealTimeShadows);
  BindToggle(RealTimeShadows, GameSettings::RealTimeShadows, recheck);
  RestoreToggle(bakeShadows, BakeShadows);
  BindToggle(bakeShadows, BakeShadows);
  RestoreToggle(lensAberration, LensAberration);
  BindToggle(lensAberration, LensAberration, recheck);
  RestoreToggle(motionBlur, MotionBlur);
  BindToggle(motionBlur, MotionBlur, recheck);
  RestoreToggle(optimizedBloom, OptimizedBloom);
  BindToggle(optimizedBloom, OptimizedBloom);
  RestoreToggle(fisheyeLensEffect, FisheyeLensEffect);
  BindToggle(fisheyeLensEffect, FisheyeLensEffect);
  if (Toggle* toggle = filmGrainEffect.get()) {
    // The grain is stored as a strength of 1 or 0, which a live ambience takes at once.
    const auto applyGrain = [](bool on) {
      if (AmbienceManager* ambience = AmbienceManager::Instance) ambience->filmGrainIntensity = on ? 1.f : 0.f;
    };
    // With nothing stored, the toggle keeps the scene's state and a live ambience keeps its own
    // grain.
    if (GrainIntensity.Stored()) {
      toggle->SetIsOnWithoutNotify(GrainIntensity.Read() > 0.f);
      applyGrain(toggle->isOn());
    }
    toggle->onValueChanged.AddListener([applyGrain](bool on) {
      GameSettings::GrainIntensity.Write(on ? 1.f : 0.f);
      applyGrain(on);
    });
  }
  // Comes last because it reads the restored shadow toggle; earlier it would act on the scene's
  // state.
  CheckGraphicsAmount();
}

// Opacity is stored from 0 to 1 and the sliders run in percent: a stored 0.6 shows as 60, and
// moving to 60 stores 0.6 again.
void MenuControl::RestoreOpacitySliders() {
  using namespace GameSettings;
  if (Slider* slider = hudOpacity.get()) {
    if (HUDOpacity.Stored()) {
      if (menuHudCanvas) menuHudCanvas->alpha = HUDOpacity.Read();
      slider->SetValueWithoutNotify(HUDOpacity.Read() * 100.f);
    }
    slider->onValueChanged.AddListener([this](float value) {
      if (menuHudCanvas) menuHudCanvas->alpha = value * 0.01f;
      GameSettings::HUDOpacity.Write(value * 0.01f);
    });
  }
  const float controls = HUDCtrlOpacity.Read();
  if (hudControlsOpacity && HUDCtrlOpacity.Stored()) hudControlsOpacity->SetValueWithoutNotify(controls * 100.f);
  // The canvases take the value Read returns even when the key is not stored; only the slider
  // waits for a stored one.
  if (joystickCanvas) joystickCanvas->alpha = controls;
  for (const auto& group : controlsHudCanvas)
    if (group) group->alpha = controls;
  if (Slider* slider = hudControlsOpacity.get())
    slider->onValueChanged.AddListener([this](float value) {
      for (const auto& group : controlsHudCanvas)
        if (group) group->alpha = value * 0.01f;
      if (joystickCanvas && !controlsHudCanvas.empty() && controlsHudCanvas.front())
        joystickCanvas->alpha = controlsHudCanvas.front()->alpha;
      GameSettings::HUDCtrlOpacity.Write(value * 0.01f);
    });
}

void MenuControl::RestoreFrameRate() {
  // A dedicated server has no use for the slider, and returning here leaves its target frame rate
  // and the stored step untouched.
  if (Application::isDedicatedServer()) return;
  Slider* slider = frameRateSlider.get();
  if (!slider) return;
  const int stored = GameSettings::FrameRate.Read();
  slider->SetValueWithoutNotify(static_cast<float>(stored));
  // The stored step decides, even one the slider cannot show (9 gives 15 frames a second).
  ApplyFrameRateStep(stored);
  slider->onValueChanged.AddListener([this](float) { CheckFrameRate(); });
}

// Without a slider the stored step is applied and written back unchanged, so the call also works
// where the panel has none.
void MenuControl::CheckRes() {
  const int step = resolutionSlider ? static_cast<int>(resolutionSlider->value()) : GameSettings::ResSlider.Read();
  GameUtility::SetResolutionPercent(MenuPanelRules::ResolutionPercentOfStep(step));
  GameSettings::ResSlider.Write(step);
}

void MenuControl::CheckFrameRate() {
  ApplyFrameRateStep(frameRateSlider ? static_cast<int>(frameRateSlider->value()) : GameSettings::FrameRate.Read());
}

// The step is stored, not the frame rate it stands for, so RestoreFrameRate can hand it straight
// back to this method.
void MenuControl::ApplyFrameRateStep(int step) {
  Application::targetFrameRate = MenuPanelRules::FrameRateOfStep(step);
  GameSettings::FrameRate.Write(step);
}

void MenuControl::CheckGraphicsAmount() {
  struct Level {
    AnisotropicFiltering anisotropic;
    float lodBias;
    ShadowResolution shadows;
    float shadowDistance;
  };
  // The rows are indexed by the value of graphicsAmount, which the graphics slider sets directly,
  // so their order must match the slider's steps 0 to 3.
  static constexpr Level levels[] = {
      {AnisotropicFiltering::Disable, 0.5f, ShadowResolution::Low, 30.f},
      {AnisotropicFiltering::Enable, 1.0f, ShadowResolution::Medium, 50.f},
      {AnisotropicFiltering::Enable, 1.5f, ShadowResolution::Medium, 70.f},
      {AnisotropicFiltering::ForceEnable, 1.5f, ShadowResolution::High, 90.f},
  };
  const int level = static_cast<int>(graphicsAmount);
  // A level outside the table leaves the quality settings as they are; the shadow switch below
  // still applies.
  if (level >= 0 && level <= 3) {
    QualitySettings::anisotropicFiltering = levels[level].anisotropic;
    QualitySettings::lodBias = levels[level].lodBias;
    QualitySettings::shadowResolution = levels[level].shadows;
    QualitySettings::shadowDistance = levels[level].shadowDistance;
  }
  // Has to follow the level, which sets the distance itself: level 2 sets 70, and a shadow toggle
  // that is off then brings it to 0. Without a toggle the level's distance stands.
  if (RealTimeShadows && !RealTimeShadows->isOn()) QualitySettings::shadowDistance = 0.f;
}
