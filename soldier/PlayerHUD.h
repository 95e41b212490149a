#pragma once
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Button;
class CanvasGroup;
class Image;
class InputField;
class PlayerControl;
class RawImage;
class RectTransform;
class Renderer;
class Text;
class Texture2D;
class VehicleControl;
struct InventoryItem;

// The player's screen, on every player object. On the local player it finds the match
// scene's HUD elements by name, places the crosshair in front of the camera, applies the
// stored layout and opacities, and each frame switches the touch control sets and writes
// ammunition, health, vignette, suppression, the hit marks, the vehicle aim mark and the
// crosshair. On other copies it keeps the floating name label over the soldier. It owns the
// chat field and the black fade that the death, deploy and seat sequences share.
class PlayerHUD : public Component {
 public:
  static constexpr const char* BLACK_SCREEN = "_BlackScreen";
  // The fade's speed, in alpha a second.
  static constexpr float FADE_SPEED = 6.f;

  Ref<PlayerControl> playerControl;
  // The name label over the soldier (template); its parent object is the label's holder.
  Ref<CanvasGroup> playerLabel;
  Ref<Image> playerLabelImg;
  Ref<Text> playerLabelName;
  Ref<RawImage> playerLabelClass;

  // Found at set-up on the local player.
  Ref<Image> crosshairHit;
  Ref<Renderer> crosshair;
  bool showCrosshair = true;
  Ref<Image> hit_Indicator;
  Ref<CanvasGroup> vehicleScopeCanvas;
  Ref<Image> vehicleScopeImage;
  Ref<Image> crosshairVehicle;
  Ref<RawImage> crosshairVehicleAim;
  Color crosshairVehCol = Color::white;
  Ref<Text> ammoStats;
  Ref<Text> healthStats;
  Ref<Image> ammoStatIcon;
  Ref<Image> healthFill;
  Ref<Image> vignette;
  float vignetteAmount = 0.f;
  // 0..2; near misses and blasts raise it.
  float suppressAmount = 0.f;
  float hudOpacity = 1.f;
  float hudControlsOpacity = 1.f;
  std::vector<Ref<RectTransform>> allRectTransforms;
  Ref<Button> shootButton;
  Ref<Button> vehShootButton;
  Ref<Button> vehShootLButton;
  Ref<Button> vehAimButton;
  Ref<Button> vehRepairButton;
  Ref<Button> grenadeButton;
  Ref<Button> gadgetButton;
  Ref<Button> fireModeButton;
  Ref<Image> fireModeFill;
  Ref<CanvasGroup> joystickCanvas;
  Ref<CanvasGroup> interactionButtonCanvas;
  Ref<RectTransform> joystickParent;
  Ref<CanvasGroup> hudControls;
  Ref<CanvasGroup> hudPlayer;
  Ref<CanvasGroup> hudTank;
  Ref<InputField> chatInput;
  // Seconds of real time until the chat field takes a line again.
  float chatCoolDown = 0.f;
  bool isTyping = false;
  Ref<CanvasGroup> blackScreen;

  // The local player's set-up: settings, the scene's HUD elements, the crosshair, the layout.
  void Setup();
  // The local player's frame; nothing on other copies.
  void UpdateHUD();
  // The name label, on the slow tick of every copy but the local player's.
  void SlowUpdate();
  // Hides the HUD, or shows it again.
  void ToggleHud();
  float GetHudOpacity() const { return hudOpacity; }
  bool IsChatting() const { return isTyping; }
  // The health bar lights up when health came back.
  void FlashHealth();
  // A hit from someone: the indicator turns opaque red. A hit of the local player's shot:
  // the hit crosshair does.
  void ShowHitIndicator();
  void ShowHitCrosshair();
  // The name label fades out and its holder is switched off.
  void HideNameLabel();
  // The team colour on the label, and the class picture beside it.
  void SetLabelColor(Color color);
  void SetClassLabel(std::shared_ptr<Texture2D> picture);
  // The chat field's line, when editing ends: typed words the filter holds are never sent.
  void ChatFilter(const std::string& text);
  // The fade's alpha, 0..1. It is kept here, so a fade runs its course where no screen
  // element shows it (the dedicated server, a headless client).
  float BlackScreen() const { return blackScreenAlpha_; }
  void SetBlackScreen(float alpha);

 private:
  // The owner's look settings from the settings store; the gyroscope goes on when asked for.
  void LoadLookSettings(PlayerControl& player);
  void FindElements();
  void PlaceCrosshair();
  void ApplyLayout();
  void SetCanvasAlpha(std::initializer_list<const char*> names, float alpha) const;
  void UpdateControlSets(bool overlay);
  void UpdateAmmunition(const VehicleControl* vehicle);
  void UpdateHealth(const VehicleControl* vehicle);
  void UpdateVignette();
  void UpdateHitMarks();
  void UpdateVehicleAim(const VehicleControl* vehicle);
  void UpdateCrosshair(bool overlay);
  const InventoryItem* HeldItem() const;
  // The vehicle the local player sits in, while it sits in one.
  VehicleControl* SeatedVehicle() const;

  float blackScreenAlpha_ = 0.f;
  // The crosshair texture last set (HudRules::Crosshair), so the material changes only then.
  int crosshairLook_ = -1;
};
