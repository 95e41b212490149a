#include "frontend/MenuControl.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Application.h"
#include "engine/core/ChildComponent.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StringUtil.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/Time.h"
#include "engine/net/Transport.h"
#include "engine/render/Shader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "frontend/GameSettings.h"
#include "frontend/MapImport.h"
#include "frontend/MenuRules.h"
#include "frontend/ServerAutoRun.h"
#include "frontend/ServerListRules.h"
#include "match/CustomNetworkManager.h"
#include "match/GameLibrary.h"
#include "match/GameUtility.h"

void MenuControl::Awake() {
  Instance = this;
  if (!Application::isMobilePlatform())
    MapImport::MigrateOldPaths(std::filesystem::path(Application::persistentDataPath) / "editor",
                               GameUtility::EditorMapsPath());
  if (ServerAutoRun* autoRun = _serverAutoRun.get()) autoRun->Migrate();
}

void MenuControl::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void MenuControl::Start() {
  Time::timeScale = 0.1f;
  if (ServerAutoRun* autoRun = _serverAutoRun.get()) autoRun->Run();
  serverListPlatform = ServerListRules::PlatformName(Application::platform);
  RestoreNameAndAddress();
  MapImport::ImportOfficialMaps(GameLibrary::GetOfficialMaps());
  LogDevice();
  LoadMatchSettings();
  // The menu's own sky and sound, whatever a match left behind.
  if (GameLibrary* library = GameLibrary::Instance; library && library->mixer)
    library->mixer->SetFloat("SimpleLowpass", 22000.f);
  Shader::SetGlobalFloat("_SnowAmountGlobal", 0.f);
  Shader::SetGlobalFloat("_CloudCoverageGlobal", 0.25f);
  Shader::SetGlobalFloat("_CloudSoftnessGlobal", 0.75f);
  RestoreSettingsPanel();
  ShowVersions();
  RecordHudDefaults();
  RestoreOpacitySliders();
  if (Button* button = errorButton.get()) button->onClick.AddListener([this] { CloseErrorPanel(); });
  ShowErrorPanel();
  CheckBanMark();
  RestoreFrameRate();
  if (Button* promo = mapPromo.get()) {
    promo->onClick.AddListener([this] { SwitchMenu(MAP_LIBRARY_PANEL); });
    StartRoutine(ShowOffRandomMap());
  }
  StartRoutine(BulletRain());
  StartRoutine(CutScene());
  CheckPlayCharge();
  SetUpBoltPurchase();
}

void MenuControl::QuitGame() { Application::Quit(); }

void MenuControl::SetAdsStat(std::string_view text) {
  if (!adHeadsUpStat)
    if (Object* notice = adHeadsUp.get(); notice && notice->transform().childCount() > 0)
      adHeadsUpStat = ChildComponent<Text>(*notice->transform().GetChild(0), 0);
  if (Text* label = adHeadsUpStat.get()) label->text = std::string(text);
}

void MenuControl::LogDevice() {
  const int megabytes = SystemInfo::systemMemorySize();
  const std::string memory = megabytes <= 1000 ? std::to_string(megabytes) + "MB" : std::to_string(megabytes / 1000) + "GB";
  std::string line = "[Menu] RAM: " + memory + " ,GPU: " + SystemInfo::graphicsDeviceName +
                     " ,SHADER LVL: " + std::to_string(SystemInfo::graphicsShaderLevel);
  if (SystemInfo::supportsInstancing) line += " ,Supports Instancing";
  if (SystemInfo::supportsTessellation) line += " ,Supports Tessellation";
  Log::Info(line);
}

void MenuControl::ShowVersions() {
  if (Text* label = gameEngineVer.get())
    label->text = std::string(Engine::kName) + " <color=grey>" + std::string(Engine::kVersion) + "</color>";
  if (Text* label = gameVer.get()) label->text = "Version: <color=grey>" + Application::version + "</color>";
}

void MenuControl::RestoreNameAndAddress() {
  if (GameSettings::Username.Stored()) {
    const std::string name = MenuRules::CleanUserName(GameSettings::Username.Read());
    if (name.empty()) GameSettings::Username.Delete();
    else if (InputField* field = userNameInput.get()) field->SetTextWithoutNotify(name);
  }
  std::string address;
  if (GameSettings::IpAddress.Stored()) {
    address = GameSettings::IpAddress.Read();
  } else if (CustomNetworkManager* manager = CustomNetworkManager::Instance()) {
    address = manager->networkAddress + ":" + std::to_string(manager->transport ? manager->transport->port : 0);
  }
  if (InputField* field = ipInput.get()) field->SetTextWithoutNotify(address);
  ApplyAddress(address, false);
}

void MenuControl::ApplyUserName() {
  InputField* field = userNameInput.get();
  const std::string typed = field ? field->text() : std::string();
  if (typed.empty()) {
    GameSettings::Username.Delete();
    Log::Info("[menu] username removed.");
    return;
  }
  const std::string name = MenuRules::CleanUserName(typed);
  field->SetTextWithoutNotify(name);
  GameSettings::Username.Write(name);
  Log::Info("[menu] username: " + name + " saved.");
}

void MenuControl::ApplyIpAndPort() {
  InputField* field = ipInput.get();
  ApplyAddress(field ? field->text() : std::string(), true);
}

void MenuControl::ApplyAddress(const std::string& field, bool storeIt) {
  if (field.empty()) {
    if (storeIt) GameSettings::IpAddress.Delete();
    if (InputField* input = ipInput.get()) input->SetTextWithoutNotify(std::string(MenuRules::DefaultAddress) + ":7777");
    return;
  }
  CustomNetworkManager* manager = CustomNetworkManager::Instance();
  const int currentPort = manager && manager->transport ? manager->transport->port : 0;
  const MenuRules::Address parsed = MenuRules::ParseAddressField(field, currentPort);
  if (manager) {
    manager->networkAddress = parsed.address;
    if (parsed.port && manager->transport) manager->transport->port = static_cast<uint16_t>(*parsed.port);
  }
  if (storeIt && parsed.store) GameSettings::IpAddress.Write(parsed.address + ":" + std::to_string(*parsed.port));
}

void MenuControl::LocalHost() {
  if (CustomNetworkManager* manager = CustomNetworkManager::Instance()) manager->StartHost();
}

void MenuControl::LocalJoin() {
  CustomNetworkManager* manager = CustomNetworkManager::Instance();
  if (!manager) return;
  // The locked online tab is the only way to a join, and a join from the command line obeys it too.
  if (onlineLocked) {
    Log::Warning("[menu] joining is locked while the ban lasts.");
    return;
  }
  if (manager->networkAddress.empty()) manager->networkAddress = std::string(MenuRules::DefaultAddress);
  if (GameUtility::PlayChargeBolt() == 0) {
    CheckPlayCharge();
    return;
  }
  manager->StartClient();
}

void MenuControl::JoinAddress(const std::string& field) {
  ApplyAddress(field, false);
  LocalJoin();
}

void MenuControl::Disconnect() {
  if (CustomNetworkManager* manager = CustomNetworkManager::Instance()) {
    manager->StopClient();
    manager->StopHost();
  }
}

void MenuControl::ShowErrorPanel() {
  if (!GameSettings::ErrorTitle.Stored()) return;
  const std::string title = GameSettings::ErrorTitle.Read();
  if (Object* panel = errorPanel.get()) panel->SetActive(true);
  if (Text* text = errorTitle.get()) text->text = title;
  if (Text* text = errorReason.get()) text->text = GameSettings::ErrorReason.Read();
  if (StringUtil::ToLower(title).find("banned") == std::string::npos) return;
  const MenuRules::Date until{std::chrono::sys_days(MenuRules::Today()) + std::chrono::days(4)};
  GameSettings::ImHakar.Write(MenuRules::ShortDate(until));
  onlineLocked = true;
  if (Button* button = onlinePanelButton.get()) button->interactable = false;
  if (InputField* field = ipInput.get()) {
    field->interactable = false;
    field->SetTextWithoutNotify("");
  }
  ApplyAddress("", true);
}

void MenuControl::LoadScene(std::string_view name) { SceneManager::LoadScene(name); }

void MenuControl::CloseErrorPanel() {
  GameSettings::ErrorTitle.Delete();
  GameSettings::ErrorReason.Delete();
  if (Object* panel = errorPanel.get()) panel->SetActive(false);
}

void MenuControl::CheckBanMark() {
  if (!GameSettings::ImHakar.Stored()) return;
  const auto mark = MenuRules::ParseShortDate(GameSettings::ImHakar.Read());
  if (!mark) {
    GameSettings::ImHakar.Delete();
    return;
  }
  const int days = MenuRules::DaysLeft(MenuRules::Today(), *mark);
  if (days < 1) {
    GameSettings::ImHakar.Delete();
    return;
  }
  LockOnlineTab(days);
}

void MenuControl::LockOnlineTab(int days) {
  onlineLocked = true;
  if (InputField* field = ipInput.get()) field->interactable = false;
  Button* button = onlinePanelButton.get();
  if (!button) return;
  button->interactable = false;
  const Color grey{0.5f, 0.5f, 0.5f, 1.f};
  Transform& tab = button->transform();
  if (tab.childCount() > 0)
    if (Graphic* icon = tab.GetChild(0)->gameObject().GetComponent<Graphic>()) icon->color = grey;
  if (tab.childCount() < 2) return;
  const std::vector<Text*> texts = tab.GetChild(1)->gameObject().GetComponentsInChildren<Text>(true);
  for (Text* text : texts) text->color = grey;
  if (texts.size() < 2) return;
  texts[1]->fontSize = 11;
  texts[1]->text = MenuRules::BanLockText(days);
}
