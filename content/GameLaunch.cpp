#include "content/GameLaunch.h"

#include "content/GameScenes.h"
#include "editor/KorvEditorController.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "frontend/GameSettings.h"
#include "frontend/MenuControl.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/Transport.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "match/CustomNetworkManager.h"
#include "match/MatchState.h"
#include "match/LoadingUI.h"
#include "soldier/PlayerControl.h"
#include "world/MapFolder.h"
#include "world/MapManager.h"
#include "world/TerrainManager.h"

namespace {
thread_local bool launchArrived = false;

bool LocalMapBuilt() { return PlayerControl::Local && PlayerControl::Local->doneLoadingMap; }

// The menu's panel of that index has faded in whole.
bool PanelShown(int panel) {
  const MenuControl* menu = MenuControl::Instance;
  const CanvasGroup* group = menu && panel < static_cast<int>(menu->menus.size()) ? menu->menus[panel].get() : nullptr;
  return group && group->alpha >= 1.f;
}

// Where the editor view looks at the object it selects from: behind, left and above it.
constexpr Vector3 EDITOR_VIEW_OFFSET{-26.f, 16.f, -30.f};
constexpr std::string_view EDITOR_VIEW_OBJECT = "House_A";

// Waits for the menu, then does what the command line asked of it and tells when that is done.
class MenuAction : public Component {
 public:
  std::optional<std::string> join;
  std::optional<std::string> hostMatchOn;
  std::optional<std::string> editMap;
  std::optional<MenuPanel> openPanel;
  bool rejoin = false;

  void Start() override { StartRoutine(Act()); }

 private:
  // The map through the editor's own map tool, then a house selected in logic mode with the
  // camera turned toward it.
  Routine ShowInEditor(std::string name) {
    auto started = [] {
      return KorvEditorController::Current() && TerrainManager::Instance && TerrainManager::Instance->terrainMesh &&
             MapManager::Instance && LoadingUI::Instance;
    };
    co_await WaitUntil(started);
    co_await NextFrame();
    KorvEditorController* editor = KorvEditorController::Current();
    if (const std::optional<MapFolder> folder = MapFolder::Named(name); !folder || !folder->Has(MapFolder::File::map)) {
      Log::Warning("[hedgerow] no map " + name + " to show in the editor");
      co_return;
    }
    editor->mapName = name;
    const RoutineHandle loading = editor->StartRoutine(editor->MapTool("Load"));
    auto loaded = [loading] { return !loading.running(); };
    co_await WaitUntil(loaded);
    editor = KorvEditorController::Current();
    if (Object* object = FirstViewObject(); object && editor) {
      editor->SelectEditMode("logic");
      Transform& view = editor->cam->transform();
      view.SetPosition(object->transform().position() + EDITOR_VIEW_OFFSET);
      view.LookAt(object->transform().position());
      const Vector3 angles = view.eulerAngles();
      editor->camRot = Vector2(angles.y, angles.x);
      editor->SetObjInitials(*object);
      editor->ObjectSelect(*object, true, true, std::nullopt);
      Log::Info("[hedgerow] editing " + name + " with " + object->name + " selected");
    }
  }

  static Object* FirstViewObject() {
    if (!MapManager::Instance) return nullptr;
    for (const Ref<Object>& placed : MapManager::Instance->spawnedObjects)
      if (Object* object = placed.get(); object && object->name.rfind(EDITOR_VIEW_OBJECT, 0) == 0) return object;
    return nullptr;
  }

  Routine Act() {
    co_await WaitUntil([] { return MenuControl::Instance != nullptr && CustomNetworkManager::Instance() != nullptr; });
    co_await NextFrame();
    MenuControl* menu = MenuControl::Instance;
    if (editMap) {
      menu->LoadScene("Editor");
      co_await ShowInEditor(*editMap);
    } else if (join) {
      while (true) {
        menu->JoinAddress(*join);
        co_await WaitUntil([] { return LocalMapBuilt() || !NetworkClient::active(); });
        launchArrived = LocalMapBuilt();
        // A scripted join that the host turns away ends the program with a failure.
        co_await WaitWhile([] { return NetworkClient::active(); });
        if (!NetworkClient::refusal().empty()) {
          Log::Error("[hedgerow] the host at " + *join + " refused to let us join: " + NetworkClient::refusal());
          Application::Quit(GameLaunch::REFUSED_EXIT_CODE);
          break;
        }
        if (!rejoin) break;
        // The session ended (the host's match is over): join its next one from the menu the
        // session leads back to.
        co_await WaitUntil([] { return MenuControl::Instance != nullptr && CustomNetworkManager::Instance() != nullptr; });
        co_await NextFrame();
        menu = MenuControl::Instance;
        Log::Info("[hedgerow] joining " + *join + " again");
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
      co_await WaitUntil(LocalMapBuilt);
    } else if (openPanel) {
      const int panel = static_cast<int>(*openPanel);
      menu->SwitchMenu(panel);
      auto faded = [panel] { return PanelShown(panel); };
      co_await WaitUntil(faded);
    }
    // A join has told its arrival already: it goes on watching the session.
    if (!join) launchArrived = true;
    Object::Destroy(&gameObject());
  }
};
}  // namespace

void GameLaunch::AcceptTerms() {
  if (GameSettings::AcceptTerms.Stored()) return;
  GameSettings::AcceptTerms.Write("true");
  Log::Info("[hedgerow] accepted the terms on the player's behalf.");
}

bool GameLaunch::Arrived() { return launchArrived && !(LoadingUI::Instance && LoadingUI::Instance->IsShowing()); }

void GameLaunch::Start() const {
  RegisterGameContent();
  launchArrived = false;
  Object* action = Object::Create("CommandLineAction");
  Object::DontDestroyOnLoad(action);
  auto* menuAction = action->AddComponent<MenuAction>();
  menuAction->join = join;
  menuAction->hostMatchOn = hostMatchOn;
  menuAction->editMap = editMap;
  menuAction->openPanel = openPanel;
  menuAction->rejoin = rejoin;
  SceneManager::LoadScene(0);
  if (join) Log::Info("[hedgerow] joining " + *join);
}
