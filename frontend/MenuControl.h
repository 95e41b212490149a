#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Templates.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "frontend/MapLibraryRules.h"
#include "match/SharedTypes.h"
#include "match/PlayCharge.h"

class AudioSource;
class Button;
class Camera;
class CanvasGroup;
class GraphicRaycaster;
class Image;
class InputField;
class Light;
class Object;
class RawImage;
class ServerAutoRun;
class Slider;
class Text;
class Toggle;
class Transform;

// The menu scene's controller: restores the settings, imports the official maps, runs the
// dedicated server's auto-run, shows the kick or ban panel, fades between its panels, hosts
// or joins, lists the web's servers, downloads community maps, edits the HUD layout and
// plays the backdrop behind it all.
class MenuControl : public Component {
 public:
  static inline thread_local MenuControl* Instance = nullptr;
  static constexpr float LINUX_IDLE_LIMIT = 10.f;
  // Panels with a meaning of their own; the others are the scene's.
  static constexpr int MAIN_PANEL = 0;
  static constexpr int CLOSE_CAMERA_PANEL = 3;
  static constexpr int HACKER_RESET_PANEL = 6;
  static constexpr int HUD_EDITOR_PANEL = 7;
  static constexpr int SERVER_LIST_PANEL = 8;
  static constexpr int MAP_LIBRARY_PANEL = 10;

  int currentMenu = 0;
  // Groups that share a name fade in and out together.
  std::vector<Ref<CanvasGroup>> menus;
  // Its parent is the camera rig.
  Ref<Camera> cam;
  Ref<ServerAutoRun> _serverAutoRun;
  Ref<InputField> userNameInput;
  Ref<InputField> ipInput;
  // Its first child is its icon; its second holds two labels, the second of which tells a
  // banned player how long the lock lasts.
  Ref<Button> onlinePanelButton;
  Ref<Object> errorPanel;
  Ref<Text> errorTitle;
  Ref<Text> errorReason;
  Ref<Button> errorButton;
  Ref<Text> gameEngineVer;
  Ref<Text> gameVer;
  float linuxIdleTimer = 0.f;
  bool onlineLocked = false;

  // The connecting overlay and its banner.
  Ref<Object> loadingPanel;
  Ref<Text> loadingText;
  float loadingLoopTimer = 0.f;
  std::string chosenLoadingSymb = "|";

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

  // The ad notice shown while an ad is on its way; its first child's first child is its label.
  Ref<Object> adHeadsUp;

  // The web server list: the service's address, where its cards go and the card template
  // (children: 0 title, 1 players, 2 information line, 3 join button whose child 0 is its
  // label, empty at first).
  std::string serverLink;
  Ref<Transform> serverListParent;
  Prefab serverCard;
  std::vector<Ref<Object>> serverListCache;
  Ref<Text> serverListStatus;
  bool serverListLoading = false;
  // Real seconds to the next load while the panel shows.
  float serverListRefresh = 0.f;
  float serverPingTimeout = 0.f;
  std::string serverListPlatform;

  // The community map library: the service, its map files and the social links list; where
  // its cards go and the card template (children: 0 thumbnail, 2 text, 3 map name, 4 holder
  // of the download count, 5 download button holding the size, 6 progress bar, 7 the
  // downloaded mark); the promotion button, whose child 0 shows a random map's thumbnail.
  std::string mapsLink;
  std::string mapResourcesLink;
  std::string socialLinksLink;
  // Opened when the social links list cannot be fetched.
  std::string communityInviteLink;
  Ref<Transform> mapListParent;
  Prefab mapCard;
  std::vector<Ref<Object>> mapListCache;
  Ref<Text> mapListStatus;
  // A library load is under way.
  bool mapListLoaded = false;
  bool downloadingMap = false;
  Ref<Button> mapPromo;

  // Panel 10 loads the map library afresh at every visit.
  void SwitchMenu(int menu);
  void SetAdsStat(std::string_view text);
  // A link button: opens every social link that names the id.
  void OpenSocial(const std::string& id);
  void QuitGame();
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

  // The HUD layout editor: the preview's movable buttons, their places at menu start, the
  // drag under way, and the canvas the pointer is cast against.
  std::vector<Ref<Object>> allButtons;
  std::vector<Vector3> allButtonsDefaultPos;
  Ref<Object> selectedButton;
  Vector2 lastMousePosition;
  Ref<GraphicRaycaster> hudRaycaster;
  Ref<Text> controlsHudTypeStat;

  void CustomHUDSave();
  void CustomHUDLoad();
  void CustomHUDReset();
  void CustomHUDSwap();

  // The backdrop: the lights of the night scene, its lens flare and music.
  Ref<Light> mainLight, backLight, redLight;
  Ref<Object> lensflare;
  Ref<AudioSource> musicSource;
  // The menu soldier, whom the bullets fly past.
  Ref<Object> menuSoldier;

  void CheckPlayCharge() { CheckPlayCharge(PlayCharge::Clock::now()); }
  void CheckPlayCharge(PlayCharge::Clock::time_point now);
  // The error panel's button.
  void CloseErrorPanel();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void LogDevice();
  void ShowVersions();
  void UpdateConnecting();
  void FadePanels();
  void MoveCameraRig();
  void UpdateLensFlare();
  void UpdateLoadingBanner();
  void RecordHudDefaults();
  void DragHudButton();
  bool OnScreen(const Object& button) const;
  Routine CutScene();
  Routine BulletRain();
  void RefreshServerList();
  Routine GetServers();
  void MakeServerCard(const std::vector<std::string>& fields);
  Routine ProbeServers();
  void JoinServer(const std::string& svAddress, const std::vector<std::string>& svData);
  Routine GetCommunityMaps();
  void MakeMapCard(const MapLibraryRules::MapCard& card);
  void MarkDownloadedMaps();
  Routine LoadThumbnails();
  void PressDownload(const Ref<Object>& card);
  Routine DownloadCommunityMap(Ref<Object> card);
  Routine ShowOffRandomMap();
  Routine MovePromo(Vector2 target);
  Routine RedirectSocial(std::string id);
  void LockOnlineTab(int days);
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
  Ref<Text> adHeadsUpStat;
  RoutineHandle socialRoutine;
};
