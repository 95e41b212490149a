/*
 * Runs the menu's search for hosts on the local network. Enabling the component hooks a callback
 * into the discovery object and starts it; each answer comes back through OnDiscoveredServer,
 * which swaps the list's row for a new one, and its join button leads to Join, which sets the
 * network manager's address and port and starts the client. Update meanwhile shows the status text
 * and wipes a row that has gone unanswered too long. Disabling and joining both end in
 * StopDiscovery, which unhooks the callback and empties the list.
 */
#include "frontend/MenuLanDiscovery.h"

#include "engine/core/Application.h"
#include "engine/core/ChildComponent.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/net/Transport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frontend/ServerListRules.h"
#include "match/CustomNetworkDiscovery.h"
#include "match/CustomNetworkManager.h"

namespace {
const Color kFullLabel{0.5f, 0.5f, 0.5f, 0.6f};
}  // namespace

void MenuLanDiscovery::OnEnable() { StartDiscovery(); }

void MenuLanDiscovery::OnDisable() { StopDiscovery(); }

void MenuLanDiscovery::StartDiscovery() {
  Log::Info("[LanDiscovery] started discovery.");
  if (!netDiscovery) netDiscovery = Object::FindObjectOfType<CustomNetworkDiscovery>();
  CustomNetworkDiscovery* discovery = netDiscovery.get();
  if (!discovery) return;
  // The callback is stored outside this component, so it holds a Ref and looks it up again on each
  // answer instead of keeping a bare pointer.
  Ref<MenuLanDiscovery> self = this;
  discovery->onDiscoveredServer = [self](const DiscoveryResponse& response, const std::string& address) {
    if (MenuLanDiscovery* list = self.get()) list->OnDiscoveredServer(response, address);
  };
  discovery->StartDiscovery();
}

void MenuLanDiscovery::StopDiscovery() {
  if (CustomNetworkDiscovery* discovery = netDiscovery.get()) {
    Log::Info("[LanDiscovery] stopped discovery.");
    discovery->StopDiscovery();
    discovery->onDiscoveredServer = nullptr;
  }
  ClearRows();
}

void MenuLanDiscovery::ClearRows() {
  for (const Ref<Object>& row : servers_list_cache)
    if (Object* object = row.get()) Object::Destroy(object);
  servers_list_cache.clear();
}

void MenuLanDiscovery::Update() {
  Text* status = discoveryStatus.get();
  if (!status) return;
  // Set before the wipe below, so after a wipe the status text comes back on the next frame.
  status->gameObject().SetActive(servers_list_cache.empty());
  timeoutWipe += Time::unscaledDeltaTime;
  if (timeoutWipe <= WIPE_SECONDS) return;
  Log::Info("[LanDiscovery] no lan server in sight..");
  timeoutWipe = 0.f;
  ClearRows();
}

void MenuLanDiscovery::OnDiscoveredServer(const DiscoveryResponse& response, const std::string& address) {
  timeoutWipe = 0.f;
  ClearRows();
  const ServerListRules::LanRow row = ServerListRules::MakeLanRow(response, address, Application::version);
  Object* object = Object::Instantiate(rowTemplate.name, servers_parent.get());
  if (!object) return;
  object->transform().SetLocalScale(Vector3::one);
  servers_list_cache.emplace_back(object);
  // The list was cleared above, so the count is 1 here and each row gets the name
  // "_Server_List_1".
  object->name = "_Server_List_" + std::to_string(servers_list_cache.size());
  const Transform& parts = object->transform();
  if (Text* name = ChildComponent<Text>(parts, 0)) name->text = row.name;
  if (Text* players = ChildComponent<Text>(parts, 1)) players->text = row.players;
  if (Text* version = ChildComponent<Text>(parts, 2)) {
    version->text = row.version;
    version->color = row.versionColor;
  }
  Button* join = ChildComponent<Button>(parts, 3);
  if (!row.sameVersion || !join) return;
  join->gameObject().SetActive(true);
  Text* label = ChildComponent<Text>(join->transform(), 0);
  if (row.full) {
    join->interactable = false;
    if (label) {
      label->text = "FULL";
      label->color = kFullLabel;
    }
    return;
  }
  join->interactable = true;
  if (label) label->text = "JOIN";
  const Ref<MenuLanDiscovery> self = this;
  // The row is captured by value, because the local one is gone by the time of the click.
  join->onClick.AddListener([self, row] {
    if (MenuLanDiscovery* list = self.get()) list->Join(row);
  });
}

void MenuLanDiscovery::Join(const ServerListRules::LanRow& row) {
  Log::Info("[LanDiscovery] joining (" + row.name + ") " + row.address);
  CustomNetworkManager* manager = CustomNetworkManager::Instance();
  if (!manager) return;
  // Address and port are taken from the row before StopDiscovery, which destroys the listed row
  // objects, the clicked one included.
  manager->networkAddress = row.endpoint.address;
  if (manager->transport) manager->transport->port = row.endpoint.port;
  StopDiscovery();
  manager->StartClient();
}
