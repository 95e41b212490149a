/*
 * Puts the vehicle panel into the HUD as an image that is also a button, and wires both to a
 * VehicleIndicatorsUI on the same object. The seat icon is only registered here as a template; the
 * component gets a Prefab with the same name, so the two uses of SEAT_ICON must agree.
 */
#include "content/VehicleIndicators.h"

#include <mutex>
#include <string_view>

#include "bots_vehicles/VehicleIndicatorsUI.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"

namespace {
constexpr std::string_view SEAT_ICON = "VehicleSeatIndicator";
constexpr Color HULL{0.62f, 0.58f, 0.45f, 0.8f};
constexpr Color FREE_SEAT{0.2f, 0.2f, 0.2f, 0.6f};
constexpr Vector2 kMiddle{0.5f, 0.5f};
constexpr Vector2 HULL_SIZE{46.f, 80.f};
constexpr float SEAT_SIZE = 18.f;

// An icon of a seat: a free seat's ring, and the gunner over it with his gun pointing up.
Object* MakeSeatIcon() {
  Object* icon = Object::Create(SEAT_ICON);
  RectTransform::Of(*icon).SetSizeDelta({SEAT_SIZE, SEAT_SIZE});
  auto* free = icon->AddComponent<Image>();
  free->color = FREE_SEAT;
  free->raycastTarget = false;
  // 7.2 wide and 27 tall, raised by 4.5: half the 9 it has over the ring's height, so the lower
  // edges line up and the gun sticks out on top.
  Image* gunner = PlaceUiChild<Image>(icon->transform(), "Gunner", kMiddle, {0.f, SEAT_SIZE * 0.25f},
                                      {SEAT_SIZE * 0.4f, SEAT_SIZE * 1.5f});
  gunner->raycastTarget = false;
  // A new icon therefore reads as a free seat until this image is enabled.
  gunner->SetEnabled(false);
  return icon;
}
}  // namespace

void BuildVehicleIndicators(Transform& hud) {
  static std::once_flag once;
  // The HUD can be built again, or on several threads, and the template is still registered once.
  std::call_once(once, [] { Templates::Register(std::string(SEAT_ICON), MakeSeatIcon); });
  Image* hull = PlaceUiChild<Image>(hud, "VehicleIndicator", {0.5f, 0.f}, {0.f, 70.f}, HULL_SIZE);
  hull->color = HULL;
  auto* button = hull->gameObject().AddComponent<Button>();
  button->targetGraphic = hull;
  auto* compass = hull->gameObject().AddComponent<VehicleIndicatorsUI>();
  compass->vehicleRotIndicator = &hull->rectTransform();
  compass->vehicleIndicatorButton = button;
  compass->seatIndicator = Prefab{std::string(SEAT_ICON)};
}
