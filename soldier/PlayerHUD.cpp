// The HUD's set-up on the local player (settings, the scene's elements by name, the
// crosshair and the stored layout) and what other parts ask of it: the toggle, the flashes,
// the label's colours, the chat filter and the black fade.
#include "soldier/PlayerHUD.h"

#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frontend/GameSettings.h"
#include "frontend/HudLayout.h"
#include "match/GameLibrary.h"
#include "match/GameManager.h"
#include "soldier/ChatRules.h"
#include "soldier/HudRules.h"
#include "soldier/PlayerControl.h"

namespace {
const Color FLASH_COLOR{0.9f, 0.9f, 0.9f, 0.85f};
const Color HIT_COLOR{1.f, 0.f, 0.f, 1.f};

// Scans the whole list and keeps the last match. An element with the right name but without a T is
// passed over, so one name may serve elements of different kinds. The result is null when nothing
// fits, and callers must test it.
template <class T>
Ref<T> Find(const std::vector<Ref<RectTransform>>& elements, std::string_view name) {
  T* found = nullptr;
  for (const Ref<RectTransform>& element : elements)
    if (element && element->gameObject().name == name)
      if (T* component = element->gameObject().GetComponent<T>()) found = component;
  return found;
}

// Null for a missing parent, for an index past the last child (index 1 with one child), or for a
// child without a T.
template <class T>
T* ChildComponent(const Component* parent, int index) {
  if (!parent || parent->transform().childCount() <= index) return nullptr;
  return parent->transform().GetChild(index)->gameObject().GetComponent<T>();
}
}  // namespace

// The order is needed: the settings come first because FindElements applies the opacities and
// PlaceCrosshair the field of view. The black screen comes last, once its element is known, so an
// alpha asked for before set-up takes effect now.
void PlayerHUD::Setup() {
  showCrosshair = GameSettings::Crosshair.IsOn();
  // Nothing stored means the member keeps the value it already has.
  if (GameSettings::HUDOpacity.Stored()) hudOpacity = GameSettings::HUDOpacity.Read();
  if (GameSettings::HUDCtrlOpacity.Stored()) hudControlsOpacity = GameSettings::HUDCtrlOpacity.Read();
  if (PlayerControl* player = playerControl.get()) LoadLookSettings(*player);
  // Hides the holder of this player's own label, not just the label.
  if (CanvasGroup* label = playerLabel.get())
    if (Transform* holder = label->transform().parent()) holder->gameObject().SetActive(false);
  FindElements();
  PlaceCrosshair();
  ApplyLayout();
  SetBlackScreen(blackScreenAlpha_);
}

// Copies the stored look settings into the player, which uses them in GetCamSensitivity, and
// switches the gyroscope on only if one of its two sensitivities is above zero. A stored 150
// becomes a factor of 1.5.
void PlayerHUD::LoadLookSettings(PlayerControl& player) {
  using namespace GameSettings;
  // The menu stores sensitivities as percentages.
  if (LookSensitivity.Stored()) player.camSensitivity = LookSensitivity.Read() * 0.01f;
  if (ADSSensitivity.Stored()) player.adsSensitivity = ADSSensitivity.Read() * 0.01f;
  if (GyroLookSensitivity.Stored()) player.gyroLookSensitivity = GyroLookSensitivity.Read() * 0.01f;
  if (GyroADSSensitivity.Stored()) player.gyroAdsSensitivity = GyroADSSensitivity.Read() * 0.01f;
  if (FOVSlider.Stored()) player.camFov = FOVSlider.Read();
  player.autoSprint = AutoSprint.IsOn();
  player.headBob = Headbob.IsOn();
  if (player.gyroLookSensitivity <= 0.f && player.gyroAdsSensitivity <= 0.f) return;
  Gyroscope& gyro = Input::gyro();
  if (gyro.supported()) {
    gyro.enabled = true;
  } else {
    // Zeroing both makes UpdateTouchMovement skip the sensor on a device without one.
    player.gyroLookSensitivity = player.gyroAdsSensitivity = 0.f;
  }
}

// Takes one snapshot of the scene's elements, inactive ones included, and looks every name up in
// it. A name that is not in the scene leaves its reference null, which the code here tests before
// use. Elements created later are not found until this runs again.
void PlayerHUD::FindElements() {
  allRectTransforms.clear();
  for (RectTransform* element : Object::FindObjectsOfType<RectTransform>(true)) allRectTransforms.emplace_back(element);
  const auto& all = allRectTransforms;
  crosshairHit = Find<Image>(all, "Hit_Crosshair");
  hit_Indicator = Find<Image>(all, "Hit_Indicator");
  vehicleScopeCanvas = Find<CanvasGroup>(all, "HUD_Scope");
  vehicleScopeImage = ChildComponent<Image>(vehicleScopeCanvas.get(), 0);
  crosshairVehicle = Find<Image>(all, "_crosshair_vehicle");
  crosshairVehicleAim = Find<RawImage>(all, "_crosshair_vehicle_aim");
  // Keeps the colour the mark has in the scene, so that it is still known after a change.
  if (const RawImage* aim = crosshairVehicleAim.get()) crosshairVehCol = aim->color;
  ammoStats = Find<Text>(all, "Ammo");
  healthStats = Find<Text>(all, "Health_Stats");
  ammoStatIcon = Find<Image>(all, "AmmoVector");
  healthFill = Find<Image>(all, "Health");
  vignette = Find<Image>(all, "Vignette");
  shootButton = Find<Button>(all, "Shoot");
  vehShootButton = Find<Button>(all, "Vehicle_Shoot");
  vehShootLButton = Find<Button>(all, "Vehicle_Shoot_L");
  vehAimButton = Find<Button>(all, "Vehicle_Aim");
  vehRepairButton = Find<Button>(all, "Vehicle_Repair");
  grenadeButton = Find<Button>(all, "Grenade");
  gadgetButton = Find<Button>(all, "Gadget");
  fireModeButton = Find<Button>(all, "FireMode");
  fireModeFill = ChildComponent<Image>(fireModeButton.get(), 1);
  joystickCanvas = Find<CanvasGroup>(all, "Joystick");
  if (const CanvasGroup* joystick = joystickCanvas.get())
    if (Transform* parent = joystick->transform().parent()) joystickParent = &RectTransform::Of(parent->gameObject());
  interactionButtonCanvas = Find<CanvasGroup>(all, "Button_Interact");
  hudControls = Find<CanvasGroup>(all, "HUD_Controls");
  hudPlayer = Find<CanvasGroup>(all, "HUD_Player");
  hudTank = Find<CanvasGroup>(all, "HUD_Tank");
  chatInput = Find<InputField>(all, "InputField_Chat");
  blackScreen = Find<CanvasGroup>(all, BLACK_SCREEN);

  SetCanvasAlpha({"HUD_KillFeed", "HUD_Menu", "Canvas_Screen"}, hudOpacity);
  if (CanvasGroup* prompt = interactionButtonCanvas.get()) {
    // Alpha alone would only make the prompt invisible; the other two flags stop it from taking
    // touches or blocking what lies beneath.
    prompt->alpha = 0.f;
    prompt->interactable = false;
    prompt->blocksRaycasts = false;
  }
  if (CanvasGroup* joystick = joystickCanvas.get()) joystick->alpha = hudControlsOpacity;
  if (GameManager* match = GameManager::Instance) {
    if (Text* subtitle = Find<Text>(all, "Subtitle_Text").get()) match->AssignSubtitle(subtitle);
    if (CanvasGroup* feed = Find<CanvasGroup>(all, "ScoreFeed").get()) {
      // Assigned before SetupScoreFeed is called, so that the set-up can find it.
      match->scoreFeed = feed;
      match->SetupScoreFeed();
    }
  }
  if (InputField* field = chatInput.get()) {
    // The listener holds a Ref and tests it on each call instead of relying on a bare this, since
    // the input field may call back after the HUD is gone.
    Ref<PlayerHUD> self = this;
    field->onEndEdit.AddListener([self](const std::string& text) {
      if (PlayerHUD* hud = self.get()) hud->ChatFilter(text);
    });
  }
}

// Looks only in the list gathered by FindElements, so it has no effect before that has run; names
// not found are skipped.
void PlayerHUD::SetCanvasAlpha(std::initializer_list<const char*> names, float alpha) const {
  for (const char* name : names)
    if (CanvasGroup* group = Find<CanvasGroup>(allRectTransforms, name).get()) group->alpha = alpha;
}

// The mark is a scene object hung under the camera pivot, so it follows the pitch that TurnBody
// gives the view. Without a library, player, pivot or crosshair model nothing is made.
void PlayerHUD::PlaceCrosshair() {
  const GameLibrary* library = GameLibrary::Instance;
  const PlayerControl* player = playerControl.get();
  if (!library || !player || !player->camParent || !library->crosshair.valid()) return;
  Object* made = Object::Instantiate(library->crosshair.name, &player->camParent->transform());
  if (!made) return;
  made->transform().SetLocalPosition({0.f, 0.f, HudRules::CROSSHAIR_DISTANCE});
  made->transform().SetLocalEulerAngles(Vector3::zero);
  // Things at a fixed distance look smaller in a wider view, so the scale grows with it: at a
  // field of view of 90 the mark is 1.5 times as large as at 60.
  made->transform().SetLocalScale(Vector3::one * (player->camFov * HudRules::CROSSHAIR_SCALE));
  crosshair = made->GetComponentInChildren<Renderer>(true);
}

// Moves each button whose name is in the stored layout. Entries without a matching button are
// ignored, and buttons without an entry stay where the scene has them.
void PlayerHUD::ApplyLayout() {
  const GameManager* match = GameManager::Instance;
  if (!match || !GameSettings::CustomHUDData.Stored()) return;
  for (const HudLayout::Place& place : HudLayout::Read(GameSettings::CustomHUDData.Read()))
    for (const Ref<Object>& listed : match->allHUDButtons)
      if (Object* button = listed.get(); button && button->name == place.name)
        button->transform().SetLocalPosition(place.position);
}

void PlayerHUD::ToggleHud() {
  // Any visible opacity goes to 0, and 0 goes to 1. From a stored 0.6 two toggles give 0 and then
  // 1, not 0.6 again.
  hudOpacity = hudControlsOpacity = hudOpacity == 0.f ? 1.f : 0.f;
  SetCanvasAlpha({"HUD_KillFeed", "HUD_Menu", "Canvas_Screen", "Joystick"}, hudOpacity);
}

void PlayerHUD::FlashHealth() {
  if (Image* bar = healthFill.get()) bar->color = FLASH_COLOR;
}

// Only sets the full colour; calling it again while the mark shows simply restores that colour.
void PlayerHUD::ShowHitIndicator() {
  if (Image* indicator = hit_Indicator.get()) indicator->color = HIT_COLOR;
}

void PlayerHUD::ShowHitCrosshair() {
  if (Image* mark = crosshairHit.get()) mark->color = HIT_COLOR;
}

void PlayerHUD::SetLabelColor(Color color) {
  if (Image* image = playerLabelImg.get()) image->color = color;
}

void PlayerHUD::SetClassLabel(std::shared_ptr<Texture2D> picture) {
  if (RawImage* image = playerLabelClass.get()) image->texture = std::move(picture);
}

// Receives the text when editing ends. An empty line leaves the cooldown as it is; an offensive
// one is dropped with a cooldown of its own; any other is sent to the host.
void PlayerHUD::ChatFilter(const std::string& text) {
  InputField* field = chatInput.get();
  // Cleared for every outcome, and without notifying, so that emptying the field sets off no
  // further callbacks.
  if (field) field->SetTextWithoutNotify("");
  if (text.empty()) return;
  if (ChatRules::IsOffensive(text)) {
    chatCoolDown = ChatRules::FILTERED_COOL_DOWN;
    return;
  }
  if (PlayerControl* player = playerControl.get()) player->SendCommand(&PlayerControl::CmdSendChat, text);
  chatCoolDown = ChatRules::SENT_COOL_DOWN;
}

// The clamped value is stored even while no screen element is known, which lets Setup apply it
// later.
void PlayerHUD::SetBlackScreen(float alpha) {
  blackScreenAlpha_ = Mathf::Clamp01(alpha);
  if (CanvasGroup* screen = blackScreen.get()) screen->alpha = blackScreenAlpha_;
}
