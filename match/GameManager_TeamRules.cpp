// The local player's team and class choices under the match's rules, and the tanks each
// side may still have.
#include <algorithm>

#include "bots_vehicles/NpcControl.h"
#include "bots_vehicles/NpcManager.h"
#include "bots_vehicles/VehicleControl.h"
#include "bots_vehicles/VehiclesManager.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/StringUtil.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkServer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "match/CustomNetworkManager.h"
#include "match/GameManager.h"
#include "match/PlayersManager.h"
#include "soldier/PlayerControl.h"

namespace {
constexpr float CLASS_COOL_DOWN = 1.f;
const Color CHOSEN_TINT{0.9f, 0.9f, 0.9f, 0.9f};
const Color OTHER_TINT{0.5f, 0.5f, 0.5f, 0.5f};

// The session's spawnable templates hold the tanks at these places.
size_t TankTemplateIndex(VehicleModel model) {
  switch (model) {
    case VehicleModel::shermanFirefly: return 2;
    case VehicleModel::jagdpanther: return 1;
  }
  // Any model without a case of its own shares index 0.
  return 0;
}
}  // namespace

// Counts players and bots together. Whoever is not in the given team lands in the second number,
// including someone who has no team yet: 3 members, 2 opponents and 1 undecided give {3, 3}.
std::pair<int, int> GameManager::TeamCounts(std::string_view team) {
  int inTeam = 0;
  int others = 0;
  for (const PlayerControl* player : PlayersManager::players.Values()) ++(player->team == team ? inTeam : others);
  for (const NpcControl* bot : NpcManager::npcs.Values()) ++(bot->team == team ? inTeam : others);
  return {inTeam, others};
}

TeamHeadcount GameManager::Headcount() {
  TeamHeadcount headcount;
  for (const PlayerControl* player : PlayersManager::players.Values()) headcount.CountPlayer(player->team);
  NpcManager::CountBots(headcount);
  return headcount;
}

// Changes no team locally. RespawnRules decides from the current headcounts and the switches made
// so far, and the team itself is asked for by command.
void GameManager::SwitchTeam(std::string_view team) {
  PlayerControl* local = PlayerControl::Local;
  if (!local) return;
  const auto [inTeam, others] = TeamCounts(team);
  const RespawnRules::TeamSwitch decision = RespawnRules::SwitchTeam(
      local->ready, local->team, team, local->GetSpawnPos() != Vector3::zero, inTeam, others, switchTeamCount);
  // Counting, sending and refusing are separate answers, so each is handled by itself; the count
  // was passed in above before this increment.
  if (decision.counted) ++switchTeamCount;
  if (decision.send) local->SendCommand(&PlayerControl::CmdSwitchTeam, std::string(team));
  if (!decision.refusal.empty()) Log::Info("[GameManager] " + decision.refusal);
}

// The holder counts cover the whole registry, the local player included. ClassAllowed differs in
// that it leaves the asking player out.
RespawnRules::ClassChoice GameManager::ClassFor(ClassRole chosen, ClassRole current) {
  const std::vector<PlayerControl*> players = PlayersManager::players.Values();
  const auto holders = [&](ClassRole role) {
    return static_cast<int>(
        std::count_if(players.begin(), players.end(), [role](const PlayerControl* p) { return p->myClass == role; }));
  };
  return RespawnRules::ClassCheck(chosen, current, static_cast<int>(players.size()), holders(ClassRole::support),
                                  holders(ClassRole::scout));
}

// Gives assault as the current class, so a refusal comes back as a role other than the wanted one.
// The player is left out of the holders, so holding a capped class does not count against keeping
// it, but is still part of the total player count.
bool GameManager::ClassAllowed(ClassRole wanted, const PlayerControl& player) {
  const std::vector<PlayerControl*> players = PlayersManager::players.Values();
  const auto others = [&](ClassRole role) {
    return static_cast<int>(std::count_if(players.begin(), players.end(), [&](const PlayerControl* p) {
      return p != &player && p->myClass == role;
    }));
  };
  // A refused choice falls back to assault, which no cap holds back.
  return RespawnRules::ClassCheck(wanted, ClassRole::assault, static_cast<int>(players.size()),
                                  others(ClassRole::support), others(ClassRole::scout))
             .role == wanted;
}

// Empty when there is no local player or the name is no class. Otherwise the result is the role to
// use, which after a refusal is the current one, with the reasons shown on screen.
std::optional<ClassRole> GameManager::ClassCheck(std::string_view className) {
  const PlayerControl* local = PlayerControl::Local;
  const std::optional<ClassRole> chosen = ParseClassRole(className);
  if (!local || !chosen) return std::nullopt;
  const RespawnRules::ClassChoice choice = ClassFor(*chosen, local->myClass);
  if (CustomNetworkManager* session = CustomNetworkManager::Instance())
    for (const std::string_view message : choice.messages) session->ScreenMessage(message);
  return choice.role;
}

void GameManager::SelectClass(std::string_view className) {
  PlayerControl* local = PlayerControl::Local;
  if (!local || !ClassButtonsAnswer()) return;
  // Set before the name is checked, so a press with an unknown class name uses up the cool down
  // too.
  switchClassCoolDown = CLASS_COOL_DOWN;
  const std::optional<ClassRole> decided = ClassCheck(className);
  if (!decided) {
    Log::Warning("[GameManager] there is no class named " + StringUtil::Utf8Truncate(className, 24) + ".");
    return;
  }
  const std::string decidedName = EnumName(*decided);
  for (const Ref<Button>& button : classSelectionButts) {
    if (!button || button->transform().childCount() == 0) continue;
    // A button belongs to a class when its lowercased object name contains the class name, so
    // renaming buttons in the scene breaks the highlight. The tint goes on the image of the
    // button's first child.
    if (auto* image = button->transform().GetChild(0)->gameObject().GetComponent<Image>())
      image->color = StringUtil::Contains(StringUtil::ToLower(button->gameObject().name), decidedName) ? CHOSEN_TINT
                                                                                                     : OTHER_TINT;
  }
  // Comes after the tinting on purpose of order: a refused choice still relights the button of the
  // class the player keeps, but sends no command.
  if (*decided == local->myClass) return;
  local->myClass = *decided;
  local->SendCommand(&PlayerControl::CmdUpdateClass, static_cast<int32_t>(*decided));
}

// Each side gets half of MAX_VEHICLE, rounded down: with 7 that is 3, and with 2 of its model
// registered 1 is left. Sides are told apart by tank model alone, and every nation but GER counts
// as the Sherman side. The clamp keeps a side above its share at 0.
int GameManager::RemainingVehicleCount(NationID nation) const {
  const int half = MAX_VEHICLE / 2;
  if (VehiclesManager::vehicles.size() == 0) return half;
  const VehicleModel model = nation == NationID::GER ? VehicleModel::jagdpanther : VehicleModel::shermanFirefly;
  const std::vector<VehicleControl*> live = VehiclesManager::vehicles.Values();
  const int own = static_cast<int>(
      std::count_if(live.begin(), live.end(), [model](const VehicleControl* v) { return v->vehicleModel == model; }));
  return std::clamp(half - own, 0, 999);
}

// SpawnVehicle dereferences the session singleton and indexes spawnPrefabs only after this has
// returned true, so all three checks must stay.
bool GameManager::HasVehicleTemplate(VehicleModel model) {
  const NetworkManager* session = NetworkManager::singleton;
  const size_t index = TankTemplateIndex(model);
  return session && index < session->spawnPrefabs.size() && session->spawnPrefabs[index].valid();
}

// Returns the new tank's net id, or 0 when there is no template, the network spawn fails or the
// tank has no identity. Callers must treat 0 as no vehicle.
uint32_t GameManager::SpawnVehicle(VehicleModel model, Vector3 position, Vector3 eulerAngles, bool markNpc) {
  Object* tank = HasVehicleTemplate(model) ? Object::Instantiate(NetworkManager::singleton->spawnPrefabs[TankTemplateIndex(model)].name,
                                                                 position, Quaternion::Euler(eulerAngles))
                                           : nullptr;
  if (!tank) {
    Log::Warning("[GameManager] no vehicle template for " + EnumName(model) + "; nothing spawned.");
    return 0;
  }
  // Set before NetworkServer::Spawn, so the mark is already in place when the tank enters the
  // network.
  if (auto* vehicle = tank->GetComponent<VehicleControl>()) vehicle->forNpc = markNpc;
  if (!NetworkServer::Spawn(tank)) {
    // The instance exists locally even when the spawn fails, so it is destroyed rather than left
    // as a tank no client knows.
    Object::Destroy(tank);
    return 0;
  }
  auto* identity = tank->GetComponent<NetworkIdentity>();
  return identity ? identity->netId() : 0;
}
