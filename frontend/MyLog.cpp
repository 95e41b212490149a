/*
 * Draws the debug console over the game and feeds it from the log. While it is on, a log listener
 * passes lines to HandleLog, which colours them through Entries, appends them to myLog and
 * restarts cleanTimer; Update counts that timer down and clears the text, and a GUI drawer calls
 * OnGUI to draw it with the entity labels. ToggleLog flips debug and adds or removes listener and
 * drawer together. Their two ids are 0 while nothing is registered, and the other methods rely on
 * that.
 */
#include "frontend/MyLog.h"

#include <algorithm>
#include <utility>

#include "bots_vehicles/EntitiesPath.h"
#include "bots_vehicles/NpcControl.h"
#include "bots_vehicles/NpcManager.h"
#include "bots_vehicles/VehicleControl.h"
#include "bots_vehicles/VehiclesManager.h"
#include "engine/core/Object.h"
#include "engine/core/Rect.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/GUILayout.h"
#include "match/GameManager.h"
#include "match/GameUtility.h"
#include "match/PlayersManager.h"
#include "soldier/PlayerControl.h"
#include "world/MapManager.h"

namespace {
// The log's column at the left, as tall as the screen.
constexpr float LOG_LEFT = 16.f;
constexpr float LOG_TOP = 100.f;
constexpr float LOG_WIDTH = 200.f;
constexpr float OWN_PLAYER_GAP = 96.f;
constexpr int FONT_SIZE = 14;
constexpr Vector3 SOLDIER_LABEL_RISE{0.f, 3.f, 0.f};
constexpr Vector3 VEHICLE_LABEL_RISE{0.f, 2.f, 0.f};
// Label areas stand centred on their point, hanging below it.
constexpr Vector2 SOLDIER_LABEL_SIZE{120.f, 120.f};
constexpr Vector2 VEHICLE_LABEL_SIZE{140.f, 200.f};

// The console's labels show what walls hide, so only the host's own player and admins may
// switch it from their device.
bool MaySwitch() {
  // Without a local player the answer is no. Only the key in Update asks this; OnDisable switches
  // the console off without it.
  const PlayerControl* local = PlayerControl::Local;
  return local && (local->myState == UserState::host || local->myState == UserState::admin);
}

template <class T>
bool NearCamera(const T& entity, const Vector3& camera) {
  return MyLog::WithinLabelDistance(entity.transform().position(), camera);
}

void LabelArea(const Camera& camera, const Vector3& point, Vector2 size, const std::string& text) {
  const Vector3 screen = GameUtility::WorldToScreenPoint(&camera, point);
  // Shifted left by half the width: a soldier label 120 wide at screen x 500 spans 440 to 560.
  GUILayout::BeginArea(Rect(screen.x - size.x / 2.f, screen.y, size.x, size.y), FONT_SIZE);
  GUILayout::Box(text);
  GUILayout::EndArea();
}
}  // namespace

bool MyLog::WithinLabelDistance(const Vector3& entity, const Vector3& camera) {
  return Vector3::Distance(entity, camera) < LABEL_DISTANCE;
}

void MyLog::Awake() {
  instance = this;
  // Calls EnableLog directly, since ToggleLog would flip debug to off. The bot paths are not
  // touched here.
  if (debug) EnableLog();
}

void MyLog::OnDisable() {
  // This leaves debug false, so enabling the component again does not bring the console back by
  // itself.
  if (debug) ToggleLog();
}

void MyLog::OnDestroy() {
  // Cleared only when it still points here, so that another console that has taken the place stays
  // reachable.
  if (instance == this) instance = nullptr;
  // Destroyed without being disabled first (the peer shutting down): let go all the same.
  if (logListener_) Log::RemoveListener(std::exchange(logListener_, 0));
  if (GuiSystem* gui = GuiSystem::Find(); gui && guiDrawer_) gui->RemoveDrawer(guiDrawer_);
  guiDrawer_ = 0;
}

void MyLog::Update() {
  if (Input::GetKeyDown(KeyCode::BackQuote) && MaySwitch()) ToggleLog();
  // The exact comparison with 0 works because the countdown below is clamped to 0. The length
  // counts the colour tags too, not just the visible text.
  if (cleanTimer == 0.f || myLog.size() > MAX_LOG_LENGTH) {
    myLog.clear();
    myLogQueue.clear();
  }
  cleanTimer = std::max(0.f, cleanTimer - Time::deltaTime);
}

void MyLog::ToggleLog() {
  debug = !debug;
  if (debug)
    EnableLog();
  else
    DisableLog();
  // The console works without a match or map; only the bot paths need both.
  if (!GameManager::Instance || !MapManager::Instance) return;
  for (const Ref<EntitiesPath>& path : MapManager::Instance->entitiesPath)
    if (EntitiesPath* each = path.get()) {
      each->SetEnabled(debug);
      each->ToggleLineRenderer(debug);
    }
}

void MyLog::EnableLog() {
  // The id check keeps a repeated call from registering twice, which would show each line double.
  // Both callbacks hold a bare this, so they have to be removed before the component is gone.
  if (!logListener_)
    logListener_ = Log::AddListener([this](LogLevel type, const std::string& message, const std::string& stackTrace) {
      HandleLog(message, stackTrace, type);
    });
  if (!guiDrawer_) guiDrawer_ = GuiSystem::Current().AddDrawer([this] { OnGUI(); });
  // Logged after the listener is added, so that the console receives this line itself.
  Log::Warning("[Logger] Enabled debug");
}

void MyLog::DisableLog() {
  Log::Warning("[Logger] Disabled debug");
  // The id is set back to 0 along with the removal, so OnDestroy does not remove it again and a
  // later EnableLog can register anew.
  if (logListener_) Log::RemoveListener(std::exchange(logListener_, 0));
  if (GuiSystem* gui = GuiSystem::Find(); gui && guiDrawer_) gui->RemoveDrawer(guiDrawer_);
  guiDrawer_ = 0;
}

std::vector<std::string> MyLog::Entries(const std::string& message, const std::string& stackTrace, LogLevel type) {
  switch (type) {
    case LogLevel::Error: return {"\n <color=red>" + message + "</color>"};
    case LogLevel::Exception: return {"\n <color=red>" + message + "</color>", "\n" + stackTrace};
    case LogLevel::Warning: return {"\n <color=#ffa500ff>" + message + "</color>"};
    case LogLevel::Info: break;
  }
  return {""};
}

void MyLog::HandleLog(const std::string& message, const std::string& stackTrace, LogLevel type) {
  // Information lines restart the timer too, although they add no text, so a steady log keeps
  // older warnings on screen beyond hideAfter.
  cleanTimer = hideAfter;
  for (std::string& entry : Entries(message, stackTrace, type)) {
    // Appended before the move below, which takes the entry's text away.
    myLog += entry;
    myLogQueue.push_back(std::move(entry));
  }
}

void MyLog::OnGUI() {
  GUILayout::BeginArea(Rect(LOG_LEFT, LOG_TOP, LOG_WIDTH, static_cast<float>(Screen::height)), FONT_SIZE);
  if (const PlayerControl* local = PlayerControl::Local) {
    GUILayout::Space(OWN_PLAYER_GAP);
    showEntities = GUILayout::Toggle(showEntities, std::string("Show Entities ") + (showEntities ? "True" : "False"));
    const Transform& body = local->transform();
    GUILayout::Box(OwnPlayerBox(local->netId(), local->_playerID, local->Health(), body.position(), body.eulerAngles()));
  }
  GUILayout::Label(myLog);
  GUILayout::EndArea();

  const GameManager* match = GameManager::Instance;
  // Without a match there is no camera to project through, so the labels are left out while the
  // log column is still drawn.
  const Camera* camera = match ? match->activeCamera.get() : nullptr;
  if (showEntities && camera) DrawEntityLabels(*camera);
}

// Every registered entity takes the same way to its label; those seated in a vehicle are
// named in their vehicle's seat lines instead.
void MyLog::DrawEntityLabels(const Camera& camera) {
  // Distance is measured from the active camera and not from the local player, so the labels
  // follow whatever the camera is near.
  const Vector3 eye = camera.transform().position();
  for (const PlayerControl* player : PlayersManager::players.Values())
    if (!player->IsInVehicle() && NearCamera(*player, eye))
      LabelArea(camera, player->transform().position() + SOLDIER_LABEL_RISE, SOLDIER_LABEL_SIZE,
                SoldierLabel(FactsOf(*player)));
  for (const NpcControl* bot : NpcManager::npcs.Values())
    if (!bot->IsInVehicle() && NearCamera(*bot, eye))
      LabelArea(camera, bot->transform().position() + SOLDIER_LABEL_RISE, SOLDIER_LABEL_SIZE, BotLabel(FactsOf(*bot)));
  for (const VehicleControl* vehicle : VehiclesManager::vehicles.Values())
    if (NearCamera(*vehicle, eye))
      LabelArea(camera, vehicle->transform().position() + VEHICLE_LABEL_RISE, VEHICLE_LABEL_SIZE,
                VehicleLabel(FactsOf(*vehicle)));
}
