// The match settings a hosted match starts with: the map and its thumbnail, the match type,
// limits, tanks, damage, destruction, friendly fire and the bots.
#include "content/MenuPanels.h"
#include "content/MenuWidgets.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "frontend/GetSliderStat.h"
#include "frontend/MenuControl.h"
#include "frontend/MenuPanelRules.h"

namespace {
using namespace MenuWidgets;
constexpr Vector2 kTopLeft{0.f, 1.f};
constexpr float kRowsWidth = 420.f;
// Sixteen bots a step: up to 128.
constexpr float kBotSteps = 8.f;
}  // namespace

// Each setting's value label is handed to the controller, which writes the text. The labels from
// StepperRow start empty, so the rows show no values until it does.
CanvasGroup* MenuPanels::Match(Transform& top, MenuControl& menu) {
  CanvasGroup* panel = Panel(top, "Match");
  Transform& inBox = TitledBox(*panel, menu, "HOST A MATCH", 480.f, {760.f, 660.f});

  // The map: its thumbnail between the arrows that step through the map folders.
  RawImage* thumbnail = PlaceUiChild<RawImage>(inBox, "Map Thumbnail", kTopLeft, {40.f, -110.f}, {240.f, 240.f});
  thumbnail->color = {1.f, 1.f, 1.f, 1.f};
  menu.matchMapThumbnail = thumbnail;
  Text* mapName = Label(inBox, "Map Not Found", kTopLeft, {40.f, -356.f}, {240.f, 30.f}, 20);
  menu.matchMapStats = mapName;
  // The argument is a direction, not a map index: -1 steps back and 1 steps on. The new name
  // replaces "< Button", which every stepper's down arrow would otherwise share.
  TextButton(inBox, "<", kTopLeft, {40.f, -392.f}, {110.f, 40.f}, [&menu] { menu.SetMatchMap(-1); })
      ->gameObject()
      .name = "Map Down";
  TextButton(inBox, ">", kTopLeft, {170.f, -392.f}, {110.f, 40.f}, [&menu] { menu.SetMatchMap(1); })
      ->gameObject()
      .name = "Map Up";

  // The rows stand to the right of the thumbnail.
  Transform& rows = StretchedChild(inBox, "Match Rows", 310.f);
  // Each call below takes the next place down from -110, so the order of the calls is the order on
  // the screen.
  Row settings{rows, kRowsWidth, -110.f};
  // The number after the caption is the size of one click, passed on with its sign: the SCORE
  // LIMIT arrows call SetMatchScore with -100 or 100, those of TIME LIMIT call SetMatchTime with
  // -5 or 5.
  menu.matchTypeStats = StepperRow(settings, "MATCH TYPE", 1, [&menu](int s) { menu.SetMatchType(s); });
  menu.timeLimitStats = StepperRow(settings, "TIME LIMIT", 5, [&menu](int s) { menu.SetMatchTime(s); });
  menu.maxScoreStats = StepperRow(settings, "SCORE LIMIT", 100, [&menu](int s) { menu.SetMatchScore(s); });
  menu.maxVehicleStats = StepperRow(settings, "TANKS", 1, [&menu](int s) { menu.SetMaxVehicle(s); });
  menu.damageFactorStats = StepperRow(settings, "DAMAGE", 1, [&menu](int s) { menu.SetDamageFactor(s); });
  // Here and for friendly fire the sign is dropped, so both arrows make the same call.
  menu.destructionStats = StepperRow(settings, "DESTRUCTION", 1, [&menu](int) { menu.SetMatchDestruction(); });
  menu.friendlyFireStats = StepperRow(settings, "FRIENDLY FIRE", 1, [&menu](int) { menu.SetMatchFriendlyFire(); });
  menu.npcDiffStats = StepperRow(settings, "BOT DIFFICULTY", 1, [&menu](int s) { menu.SetNPCDifficulty(s); });
  Slider* bots = SliderRow(settings, "BOTS", 0.f, kBotSteps, true);
  // Set without notifying and before the listener exists, so SetMatchNpc is not called while
  // menu.maxNpc is still unset. At sixteen bots a step, 2 stands for 32 bots.
  bots->SetValueWithoutNotify(2.f);
  // The slider counts steps, while the number beside it should count bots, so the display gets the
  // factor between them.
  if (GetSliderStat* stat = StatOf(*bots)) stat->multipleValues = static_cast<float>(MenuPanelRules::NPC_SLIDER_STEP);
  // The new value is not passed on; SetMatchNpc takes no argument, and maxNpc is the controller's
  // way to the slider.
  bots->onValueChanged.AddListener([&menu](float) { menu.SetMatchNpc(); });
  menu.maxNpc = bots;

  TextButton(inBox, "HOST", {0.5f, 0.f}, {0.f, 40.f}, {260.f, 56.f}, [&menu] { menu.LocalHost(); });
  return panel;
}
