/*
 * Hosts a match on Durareze and leads the local player through it until a tank has been driven
 * into view. Start clears the flag, creates an object that outlives scene loads and only then
 * launches the game. The routine on that object waits for the match, picks the class, deploys,
 * sets the far view and drives. Its one result is the flag `shown`, which Shown hands out.
 */
#include "apps/client/TankView.h"

#include <optional>
#include <string>

#include "bots_vehicles/VehicleControl.h"
#include "content/GameLaunch.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/VirtualInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "match/GameManager.h"
#include "soldier/PlayerControl.h"
#include "soldier/PlayerHUD.h"
#include "soldier/PlayerVehicle.h"

namespace {
// Each thread has its own flag, so Shown answers only for a view whose routine runs on the asking
// thread.
thread_local bool shown = false;

// Seconds of driving before the picture, and the far view's pitch and turn from the tank's
// heading in degrees.
constexpr float DRIVE_TIME = 2.f;
constexpr float VIEW_PITCH = 12.f;
constexpr float VIEW_TURN = 35.f;

// Lives across the scene loads of the launch.
class TankDirector : public Component {
 public:
  void Start() override { StartRoutine(Stage()); }

 private:
  // Stage uses GameManager::Instance and PlayerControl::Local without a null test once this has
  // held.
  static bool BarUp() {
    const GameManager* match = GameManager::Instance;
    const CanvasGroup* bar = match ? match->bottomBanner.get() : nullptr;
    const PlayerControl* local = PlayerControl::Local;
    return bar && bar->alpha >= 1.f && local && local->doneLoadingMap && local->team != "Lobby";
  }
  // Being in the vehicle is not enough: boarding must be over and the black screen fully gone, or
  // the drive would begin behind it.
  static bool Seated() {
    const PlayerControl* local = PlayerControl::Local;
    const PlayerVehicle* seat = local ? local->GetPlayerVehicle() : nullptr;
    const PlayerHUD* hud = local ? local->GetPlayerHud() : nullptr;
    return seat && seat->IsInVehicle() && !seat->IsBusyWithVehicle() && hud && hud->BlackScreen() == 0.f;
  }

  Routine Stage() {
    co_await WaitUntil([] { return BarUp(); });
    // The class buttons answer only once their cool-down is over.
    while (PlayerControl::Local->myClass != ClassRole::tanker) {
      // Asked once a frame until the player's own class has changed, so a request ignored during
      // the cool-down is simply repeated.
      GameManager::Instance->SelectClass("tanker");
      co_await NextFrame();
    }
    // The button is reached through its fill image, whose parent carries it, and its click
    // handlers are run directly.
    if (const Image* fill = GameManager::Instance->respawnButtStats.get())
      if (Button* deploy = fill->transform().parent()->gameObject().GetComponent<Button>()) deploy->onClick.Invoke();
    co_await WaitUntil([] { return Seated(); });
    PlayerControl& local = *PlayerControl::Local;
    PlayerVehicle& seat = *local.GetPlayerVehicle();
    seat.curVehicleView = VehicleView::far;
    // The turn is added to the tank's heading in the world, so the view crosses the hull at any
    // heading: 90 degrees gives a yaw of 125.
    local._lookDir = {VIEW_PITCH, seat.currentVehicle->transform().eulerAngles().y + VIEW_TURN};
    VirtualInput::SetAxis("Vertical", 1.f);
    co_await Wait(DRIVE_TIME);
    // Releases the throttle that was held for the two seconds of the wait.
    VirtualInput::SetAxis("Vertical", 0.f);
    Log::Info("[hedgerow] the tank is in view");
    shown = true;
  }
};
}  // namespace

bool TankView::Shown() { return shown; }

void TankView::Start() {
  // Cleared before the launch, so a second view does not report the first one's success.
  shown = false;
  Object* director = Object::Create("TankView");
  Object::DontDestroyOnLoad(director);
  director->AddComponent<TankDirector>();
  GameLaunch{std::nullopt, std::string("Durareze")}.Start();
}
