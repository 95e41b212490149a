// The player's settings: sound, controls and graphics, each control restored and stored by
// the menu controller.
#include "content/MenuPanels.h"
#include "content/MenuWidgets.h"
#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "frontend/GetSliderStat.h"
#include "frontend/MenuControl.h"

namespace {
using namespace MenuWidgets;
constexpr float kColumnWidth = 360.f;

// Dereferences without a check, so it may only be given a slider made by SliderRow, which puts the
// display on the row that StatOf looks at.
GetSliderStat& Stat(Slider& slider) { return *StatOf(slider); }

void Percent(Slider& slider) { Stat(slider).isPercent = true; }

// Makes the row show a word instead of a number. The list needs one name for each whole value of
// the slider, so a changed range needs a changed list.
void Named(Slider& slider, std::vector<std::string> names) {
  GetSliderStat& stat = Stat(slider);
  stat.isString = true;
  stat.valueNames = std::move(names);
}

}  // namespace

// Only builds the controls and hands them to the controller; no listener is added here. The states
// given to the toggles are starting values, not the player's stored choices.
CanvasGroup* MenuPanels::Settings(Transform& top, MenuControl& menu) {
  CanvasGroup* panel = Panel(top, "Settings");
  Transform& inBox = TitledBox(*panel, menu, "SETTINGS", 40.f, {830.f, 680.f});

  // The column runs from 30 to 390 and the right one starts at 440, which leaves 50 between them.
  // Both start at -96, so their first headings are level.
  Row left{StretchedChild(inBox, "Controls Column", 30.f), kColumnWidth, -96.f};
  Heading(left, "SOUND");
  menu.gameSlider = SliderRow(left, "GAME VOLUME", 0.f, 100.f, true);
  Percent(*menu.gameSlider);
  menu.musicSlider = SliderRow(left, "MUSIC VOLUME", 0.f, 100.f, true);
  Percent(*menu.musicSlider);
  Heading(left, "CONTROLS");
  // Look and aim begin at 1, so neither can be turned down to nothing, while the two gyro sliders
  // below go down to 0.
  menu.lookSlider = SliderRow(left, "LOOK", 1.f, 100.f, true);
  menu.aimSlider = SliderRow(left, "AIM", 1.f, 100.f, true);
  menu.gyroLookSlider = SliderRow(left, "GYRO LOOK", 0.f, 100.f, true);
  menu.gyroAimSlider = SliderRow(left, "GYRO AIM", 0.f, 100.f, true);
  menu.fovSlider = SliderRow(left, "FIELD OF VIEW", 40.f, 90.f, true);
  // The last argument is the state shown at first. ToggleRow sets it without notifying, so
  // building the panel does not count as a change by the player.
  menu.autoSprintToggle = ToggleRow(left, "AUTO SPRINT", true);
  menu.headBobToggle = ToggleRow(left, "HEAD BOB", true);
  menu.staticJoystickToggle = ToggleRow(left, "STATIC JOYSTICK", false);
  menu.manualBoltActionToggle = ToggleRow(left, "MANUAL BOLT ACTION", false);
  menu.crossHairToggle = ToggleRow(left, "CROSSHAIR", true);
  menu.crossPlayToggle = ToggleRow(left, "CROSS-PLAY", false);

  Row right{StretchedChild(inBox, "Graphics Column", 440.f), kColumnWidth, -96.f};
  Heading(right, "DISPLAY");
  // The slider holds an index, not a percentage: 0 to 5 gives six values for six names, and 3
  // stands for 80%.
  menu.resolutionSlider = SliderRow(right, "RESOLUTION", 0.f, 5.f, true);
  Named(*menu.resolutionSlider, {"50%", "60%", "70%", "80%", "90%", "100%"});
  menu.graphicsSlider = SliderRow(right, "GRAPHICS", 0.f, 3.f, true);
  Named(*menu.graphicsSlider, {"LOW", "MEDIUM", "HIGH", "ULTRA"});
  // Again an index, here 0 to 6 for seven names: 4 stands for 60 frames, not for 4. Code that
  // reads this slider has to translate the value.
  menu.frameRateSlider = SliderRow(right, "FRAME RATE", 0.f, 6.f, true);
  Named(*menu.frameRateSlider, {"15", "25", "30", "45", "60", "90", "120"});
  Heading(right, "EFFECTS");
  menu.RealTimeShadows = ToggleRow(right, "REAL-TIME SHADOWS", true);
  menu.bakeShadows = ToggleRow(right, "BAKE SHADOWS", false);
  menu.lensAberration = ToggleRow(right, "LENS ABERRATION", false);
  menu.motionBlur = ToggleRow(right, "MOTION BLUR", false);
  menu.optimizedBloom = ToggleRow(right, "BLOOM", false);
  menu.fisheyeLensEffect = ToggleRow(right, "FISHEYE LENS", false);
  menu.filmGrainEffect = ToggleRow(right, "FILM GRAIN", true);
  return panel;
}
