#include "frontend/MenuControl.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StringUtil.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/net/Transport.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "frontend/GameSettings.h"
#include "frontend/MapImport.h"
#include "frontend/MenuRules.h"
#include "frontend/ServerAutoRun.h"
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
  RestoreNameAndAddress();
  MapImport::ImportOfficialMaps(GameLibrary::GetOfficialMaps());
  LoadMatchSettings();
  RestoreSettingsPanel();
  RestoreOpacitySliders();
  ShowErrorPanel();
  CheckBanMark();
  RestoreFrameRate();
  CheckPlayCharge();
  SetUpBoltPurchase();
}

void MenuControl::Update() {
  if (Application::isDedicatedServer()) {
    linuxIdleTimer += Time::unscaledDeltaTime;
    if (linuxIdleTimer > LINUX_IDLE_LIMIT) {
      linuxIdleTimer = 0.f;
      Log::Warning("[MenuControl][linux] server seems stuck, restarting..");
      if (CustomNetworkManager* manager = CustomNetworkManager::Instance()) manager->StopHost();
      SceneManager::LoadScene(0);
      return;
    }
  }
  if (Input::GetKeyDown(KeyCode::Escape)) currentMenu = 0;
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
  if (InputField* field = ipInput.get()) field->SetTextWithoutNotify("");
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
  onlineLocked = true;
  if (Text* text = onlineLockText.get()) text->text = MenuRules::BanLockText(days);
}
