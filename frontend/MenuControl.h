#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "match/SharedTypes.h"
#include "match/PlayCharge.h"

class Button;
class Image;
class InputField;
class Object;
class RawImage;
class ServerAutoRun;
class Slider;
class Toggle;
class CanvasGroup;
class Text;

// The menu scene's controller: restores the settings, imports the official maps, runs the
// dedicated server's auto-run, shows the kick or ban panel, and hosts or joins.
class MenuControl : public Component {
 public:
  static inline thread_local MenuControl* Instance = nullptr;
  static constexpr float LINUX_IDLE_LIMIT = 10.f;

  int currentMenu = 0;
  Ref<ServerAutoRun> _serverAutoRun;
  Ref<InputField> userNameInput;
  Ref<InputField> ipInput;
  Ref<Object> onlinePanelButton;
  Ref<Object> errorPanel;
  Ref<Text> errorTitle;
  Ref<Text> errorReason;
  Ref<Text> onlineLockText;
  float linuxIdleTimer = 0.f;
  bool onlineLocked = false;

  // The match settings panel; the initial values stand until a key is stored.
  Ref<Text> matchMapStats;
  Ref<RawImage> matchMapThumbnail;
  int matchMapCurrDir = 0;
  int matchType = 0;
  Ref<Text> matchTypeStats;
  int timeLimit = 15;
  Ref<Text> timeLimitStats;
  int maxScore = 200;
  Ref<Text> maxScoreStats;
  int maxVehicle = 4;
  Ref<Text> maxVehicleStats;
  int damageFactor = 1;
  Ref<Text> damageFactorStats;
  int destruction = 1;
  Ref<Text> destructionStats;
  int friendlyFire = 0;
  Ref<Text> friendlyFireStats;
  int npcDiff = 1;
  Ref<Text> npcDiffStats;
  Ref<Slider> maxNpc;

  // The play-energy button (children: 0 warning image, 2 icon, 3 count label) and its panel
  // (child 0 holds the watch-ad button and the wait button, whose child 1 is its label).
  Ref<Button> playChargeButton;
  Ref<Object> playChargePurchasePanel;

  void SwitchMenu(int menu) { currentMenu = menu; }
  void ApplyUserName();
  void ApplyIpAndPort();
  void LocalHost();
  // Joins the address field's host while there is play energy.
  void LocalJoin();
  // Takes an "address:port" as the address field would, then joins.
  void JoinAddress(const std::string& field);
  void Disconnect();
  // Loads the scene of that name: the map editor opens this way.
  void LoadScene(std::string_view name);

  void LoadMatchSettings();
  void ApplyMatchSettings();
  void SetMatchMap(int step);
  void SetMatchType(int step);
  void SetMatchTime(int step);
  void SetMatchScore(int step);
  void SetMaxVehicle(int step);
  void SetDamageFactor(int step);
  void SetNPCDifficulty(int step);
  void SetMatchDestruction();
  void SetMatchFriendlyFire();
  // The bot slider's change.
  void SetMatchNpc();

  // The settings panel's controls; each writes its key when the player moves it.
  Ref<Slider> gameSlider, musicSlider, gyroLookSlider, gyroAimSlider, lookSlider, aimSlider, fovSlider;
  Ref<Slider> resolutionSlider, graphicsSlider, frameRateSlider, hudOpacity, hudControlsOpacity;
  Ref<Toggle> autoSprintToggle, headBobToggle, staticJoystickToggle, manualBoltActionToggle, crossHairToggle;
  Ref<Toggle> crossPlayToggle, RealTimeShadows, bakeShadows, lensAberration, motionBlur, optimizedBloom;
  Ref<Toggle> fisheyeLensEffect, filmGrainEffect;
  Ref<CanvasGroup> menuHudCanvas, joystickCanvas;
  std::vector<Ref<CanvasGroup>> controlsHudCanvas;
  GraphicsAmount graphicsAmount = GraphicsAmount::medium;

  void CheckRes();
  void CheckFrameRate();
  void CheckGraphicsAmount();

  void CheckPlayCharge() { CheckPlayCharge(PlayCharge::Clock::now()); }
  void CheckPlayCharge(PlayCharge::Clock::time_point now);
  // The error panel's button.
  void CloseErrorPanel();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void RestoreSettingsPanel();
  void RestoreOpacitySliders();
  void RestoreFrameRate();
  void ApplyFrameRateStep(int step);
  void SetMixerLevel(std::string_view parameter, float volume);
  void RestoreNameAndAddress();
  void ShowErrorPanel();
  void CheckBanMark();
  void ApplyAddress(const std::string& field, bool storeIt);
  // True when the folder holds a thumbnail; otherwise the map is forgotten.
  bool SelectMap(const std::string& name);
  void TintNpcSlider();
  void FindBoltControls();
  void SetUpBoltPurchase();
  void ToggleBoltPanel();

  Ref<Image> playChargeWarnImg;
  Ref<Button> playChargeExitButton;
  Ref<Button> playChargeBuyButton;
  Ref<Button> playChargeWaitButton;
};
