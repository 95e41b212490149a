#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Templates.h"

class Button;
class Image;
class RectTransform;
class VehicleControl;

// The HUD compass of the local player's vehicle: the hull icon turns with the vehicle's
// heading seen from the camera, and on it an icon for each armed seat shows whether it is
// manned, which one is the player's own, and where its gun points. Tapping the hull asks to
// get in or out.
class VehicleIndicatorsUI : public Component {
 public:
  struct SeatIndicator {
    int seatIndex = 0;
    // Shown while the seat is free, and the gunner while it is manned, turned with the gun.
    Ref<Image> seatImg;
    Ref<Image> gunnerImg;
    Ref<RectTransform> gunnerRect;
  };

  // The gunner icon of the local player's own seat.
  static constexpr Color OWN_SEAT{0.85f, 0.85f, 0.85f, 0.85f};

  Ref<VehicleControl> currentVehicle;
  // Template values: the hull icon, parent of the seat icons, and the seat icon, an image
  // whose first child is the gunner image.
  Ref<RectTransform> vehicleRotIndicator;
  Prefab seatIndicator;
  Ref<Button> vehicleIndicatorButton;
  std::vector<SeatIndicator> seatIndicators;

  void Update() override;

 private:
  void CreateSeatIndicators(VehicleControl& vehicle);
  bool listening_ = false;
  bool built_ = false;
};
