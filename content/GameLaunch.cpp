#include "content/GameLaunch.h"

#include "content/GameScenes.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "frontend/GameSettings.h"
#include "frontend/MenuControl.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/Transport.h"
#include "match/CustomNetworkManager.h"
#include "match/MatchState.h"

namespace {
// Waits for the menu, then does what the command line asked of it.
class MenuAction : public Component {
 public:
  std::optional<std::string> join;
  std::optional<std::string> hostMatchOn;

  void Start() override { StartRoutine(Act()); }

 private:
  Routine Act() {
    co_await WaitUntil([] { return MenuControl::Instance != nullptr && CustomNetworkManager::Instance() != nullptr; });
    co_await NextFrame();
    MenuControl* menu = MenuControl::Instance;
    if (join) {
      menu->JoinAddress(*join);
      // A scripted join that the host turns away ends the program with a failure.
      co_await WaitWhile([] { return NetworkClient::active(); });
      if (!NetworkClient::refusal().empty()) {
        Log::Error("[hedgerow] the host at " + *join + " refused to let us join: " + NetworkClient::refusal());
        Application::Quit(GameLaunch::REFUSED_EXIT_CODE);
      }
    } else if (hostMatchOn) {
      GameSettings::MatchMap.Write(*hostMatchOn);
      // Conquest, so that the map's flags stand and their markers show.
      GameSettings::MatchType.Write(static_cast<int>(MatchType::conquest));
      // A match of its own takes any free port, so it never collides with a server here.
      CustomNetworkManager* manager = CustomNetworkManager::Instance();
      if (manager->transport) manager->transport->port = 0;
      menu->LocalHost();
      if (manager->transport) Log::Info("[hedgerow] hosting " + *hostMatchOn + " on port " +
                                        std::to_string(manager->transport->port));
    }
    Object::Destroy(&gameObject());
  }
};
}  // namespace

void GameLaunch::Start() const {
  RegisterGameContent();
  if (join || hostMatchOn) {
    Object* action = Object::Create("CommandLineAction");
    Object::DontDestroyOnLoad(action);
    auto* menuAction = action->AddComponent<MenuAction>();
    menuAction->join = join;
    menuAction->hostMatchOn = hostMatchOn;
  }
  SceneManager::LoadScene(0);
  if (join) Log::Info("[hedgerow] joining " + *join);
}
