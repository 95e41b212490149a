#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Templates.h"
#include "frontend/ServerListRules.h"

class CustomNetworkDiscovery;
class Object;
class Text;
class Transform;
struct DiscoveryResponse;

// The menu's LAN list: searches the local network while its panel shows and lists the host
// that answered last, with a join button when it runs this version and has room. Joining
// from here takes no play energy.
class MenuLanDiscovery : public Component {
 public:
  static constexpr float WIPE_SECONDS = 30.f;

  // The session object's discovery, found when first needed.
  Ref<CustomNetworkDiscovery> netDiscovery;
  // A row: child 0 the map name, 1 the players, 2 the version, 3 the join button (shown only
  // for this version) whose first child is its label.
  Prefab rowTemplate;
  Ref<Transform> servers_parent;
  std::vector<Ref<Object>> servers_list_cache;
  // Shown while no host is listed.
  Ref<Text> discoveryStatus;
  // Real seconds since the last answer.
  float timeoutWipe = 0.f;

  void StartDiscovery();
  void StopDiscovery();
  // Each answer replaces the list: the row shows the host that answered last.
  void OnDiscoveredServer(const DiscoveryResponse& response, const std::string& address);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void ClearRows();
  void Join(const ServerListRules::LanRow& row);
};
