/*
 * Gets a dedicated server hosting without anyone at the menu. Migrate puts a configuration file
 * next to the data folder, and Run loads it, hands the port and connection limit to the session
 * manager and its transport, and starts the host. Migrate must come first for a moved or newly
 * written file to count in the same start, since Run reads only the new place.
 */
#include "frontend/ServerAutoRun.h"

#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/net/Transport.h"
#include "frontend/ServerConfig.h"
#include "match/CustomNetworkManager.h"

std::filesystem::path ServerAutoRun::ConfigPath() {
  return std::filesystem::path(Application::dataPath).parent_path() / CONFIG_FILE;
}

std::filesystem::path ServerAutoRun::OldConfigPath() {
  return std::filesystem::path(Application::persistentDataPath) / CONFIG_FILE;
}

void ServerAutoRun::Migrate() {
  if (!Application::isDedicatedServer()) return;
  const std::filesystem::path target = ConfigPath();
  const std::filesystem::path old = OldConfigPath();
  std::error_code error;
  // A file already at the new place wins and is not overwritten. A failed folder comparison yields
  // false and so counts as two different folders.
  if (std::filesystem::exists(old, error) && !std::filesystem::exists(target, error) &&
      !std::filesystem::equivalent(old.parent_path(), target.parent_path(), error)) {
    std::filesystem::create_directories(target.parent_path(), error);
    // The old file is removed only after the copy has succeeded, so a failure leaves the
    // operator's settings where they were.
    if (std::filesystem::copy_file(old, target, error)) {
      std::filesystem::remove(old, error);
      Log::Info("[auto-run server] migrated ServerConfig.txt → " + target.string());
    }
  }
  if (std::filesystem::exists(target, error)) return;
  const std::optional<std::string> templateText = Resources::LoadText("ServerConfig");
  if (!templateText) return;
  std::filesystem::create_directories(target.parent_path(), error);
  std::ofstream out(target, std::ios::binary);
  out << *templateText;
  if (out) Log::Info("[auto-run server] extracted ServerConfig.txt template → " + target.string());
}

void ServerAutoRun::Run() {
  if (!Application::isDedicatedServer()) return;
  CustomNetworkManager* manager = CustomNetworkManager::Instance();
  if (!manager) {
    Log::Error("[auto-run server] no session manager in the scene");
    return;
  }
  Transport* transport = manager->transport.get();
  Application::targetFrameRate = manager->sendRate;
  const ServerConfig::Applied applied = ServerConfig::Load(ConfigPath(), Random::Source()).applied;
  // Keys the file doesn't give leave the values already set on the transport and the manager.
  if (applied.port && transport) transport->port = static_cast<uint16_t>(*applied.port);
  if (applied.maxPlayers) manager->maxConnections = *applied.maxPlayers;
  Log::Info("[auto-run server] Running server on " + manager->onlineScene + " & port " +
            std::to_string(transport ? transport->port : 0));
  // A running session is stopped before the new one starts, with the settings already loaded.
  manager->StopHost();
  manager->StopClient();
  manager->StartHost();
}
