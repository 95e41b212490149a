#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class InputField;
class Object;
class ServerAutoRun;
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

  void SwitchMenu(int menu) { currentMenu = menu; }
  void ApplyUserName();
  void ApplyIpAndPort();
  void LocalHost();
  // Joins the address field's host while there is play energy.
  void LocalJoin();
  // Takes an "address:port" as the address field would, then joins.
  void JoinAddress(const std::string& field);
  void Disconnect();
  // The error panel's button.
  void CloseErrorPanel();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void RestoreNameAndAddress();
  void ShowErrorPanel();
  void CheckBanMark();
  void ApplyAddress(const std::string& field, bool storeIt);
};
