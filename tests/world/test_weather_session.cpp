// The weather over a session on the shipped match scene: a map's own snow on the host and a
// client, and the server's weather override on every copy. The host is a dedicated server,
// where nothing of the weather is drawn or played.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <span>
#include <string>

#include "content/GameScenes.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/SettingsStore.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "frontend/MapImport.h"
#include "match/CustomNetworkManager.h"
#include "match/GameManager.h"
#include "soldier/PlayerControl.h"
#include "tests/support/NetFixtures.h"
#include "tests/support/Peer.h"
#include "world/AmbienceManager.h"
#include "world/MapFolder.h"
#include "world/TerrainDetailsManager.h"
#include "world/TerrainManager.h"

namespace {
namespace fs = std::filesystem;
constexpr float FRAME = 1.f / 20.f;

struct Conditions {
  WeatherCondition weather;
  TerrainCondition ground;
  bool operator==(const Conditions&) const = default;
};

Conditions Now() {
  const AmbienceManager& ambience = *AmbienceManager::Instance;
  return {ambience.weatherCondition, ambience.terrainCondition};
}

// A dedicated server and a desktop client on the in-memory network, each with a home of its
// own, in the game's own scenes.
struct ShippedMatch {
  NetTestLink link;
  Peer host{"host"};
  Peer client{"client"};

  ShippedMatch() {
    RegisterGameContent();
    for (Peer* peer : {&host, &client})
      peer->Run([peer, dedicated = peer == &host] {
        Application::platform = dedicated ? RuntimePlatform::DedicatedServer : RuntimePlatform::Desktop;
        Application::deviceUniqueIdentifier = "device-" + peer->name();
        Application::dataPath = (peer->home() / "game" / "Data").string();
        // No grass: the test is about the weather, and grass only grows on the client.
        SettingsStore::SetInt("GraphicsSlider", 0);
      });
  }

  bool Until(const std::function<bool()>& done, int frames = 4000) { return StepUntil({&host, &client}, done, frames, FRAME); }

  void Join() {
    const uint16_t port = host.Run([&] {
      auto* manager = AddSessionObject<CustomNetworkManager>(link, "host");
      manager->onlineScene = "Match";
      manager->playerPrefab = Prefab{"Player"};
      manager->maxConnections = 8;
      manager->StartHost();
      return SessionPort();
    });
    ASSERT_TRUE(Until([&] { return host.Run([] { return PlayerControl::Local && PlayerControl::Local->doneLoadingMap; }); }));
    client.Run([&] {
      auto* manager = AddSessionObject<CustomNetworkManager>(link, "client", port);
      manager->onlineScene = "Match";
      manager->playerPrefab = Prefab{"Player"};
      manager->StartClient();
    });
    ASSERT_TRUE(Until([&] { return client.Run(MapStands) && host.Run(MapStands); }))
        << "the client builds the map and both grounds are baked";
    StepAll({&host, &client}, 5, FRAME);
  }

  // The peer's map is built and its ground's collider baked, which takes real time on a worker:
  // what grows on the ground waits for it.
  static bool MapStands() {
    const TerrainManager* terrain = TerrainManager::Instance;
    return PlayerControl::Local && PlayerControl::Local->doneLoadingMap && terrain && terrain->terrainMesh &&
           terrain->terrainMesh->vertexCount() > 0 && !terrain->isBakingMeshCollision;
  }

  // On a drawing peer: the weather's look has reached the terrain, the shaders and the sky.
  static void ExpectShown(Conditions conditions) {
    const AmbienceManager& ambience = *AmbienceManager::Instance;
    const TerrainManager& terrain = *TerrainManager::Instance;
    EXPECT_TRUE(ambience.isActiveAndEnabled());
    EXPECT_EQ(terrain.TerrainTransform().GetComponent<MeshRenderer>()->sharedMaterial(),
              AmbienceManager::GroundMaterial(terrain, conditions.ground));
    EXPECT_EQ(Shader::GetGlobalFloat("_SnowAmountGlobal"), AmbienceManager::IsSnowGround(conditions.ground) ? 1.f : 0.f);
    EXPECT_EQ(Shader::GetGlobalTexture("_GlobalSkyTex").name(), AmbienceManager::PresetOf(conditions.weather).skyTexture);
    EXPECT_EQ(ambience._rain->isEmitting(), conditions.weather == WeatherCondition::afternoonRain);
    EXPECT_EQ(ambience._snow->isEmitting(), conditions.weather == WeatherCondition::afternoonSnow);
  }

  // On the dedicated server: the conditions are kept, and nothing of them runs or is made.
  static void ExpectKeptOnly() {
    const AmbienceManager& ambience = *AmbienceManager::Instance;
    EXPECT_FALSE(ambience.enabled()) << "no weather frame on the server";
    EXPECT_FALSE(ambience._rain);
    EXPECT_FALSE(ambience.roomToneSound);
    EXPECT_FALSE(Object::Find("Music"));
    EXPECT_FALSE(Object::Find("SnowFootprints"));
    EXPECT_FALSE(TerrainDetailsManager::Instance->enabled());
  }
};

TEST(WeatherSession, AMapWhoseListSaysSnowGivesSnowOnTheServerAndOnAClient) {
  ShippedMatch match;
  match.host.Run([&] {
    const fs::path folder = fs::path(Application::dataPath).parent_path() / "editor" / "Snowfields";
    fs::create_directories(folder);
    std::string text = *Resources::LoadText("Editor_Maps/Durareze/Map");
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"morningPartlyCloudy", "afternoonSnow"},
                                   {"clearCondition", "snowCondition"}})
      text.replace(text.find(from), from.size(), to);
    auto write = [&](const char* name, std::span<const uint8_t> bytes) {
      std::ofstream(folder / name, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    write("Map.txt", std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    write("HeightMap.jpg", *Resources::Load("Editor_Maps/Durareze/HeightMap"));
    write("ColorMap.jpg", *Resources::Load("Editor_Maps/Durareze/ColorMap"));
    SettingsStore::SetString("MatchMap", "Snowfields");
  });
  match.Join();
  const Conditions snow{WeatherCondition::afternoonSnow, TerrainCondition::snowCondition};
  EXPECT_EQ(match.host.Run(Now), snow);
  EXPECT_EQ(match.client.Run(Now), snow);
  match.host.Run(ShippedMatch::ExpectKeptOnly);
  EXPECT_TRUE(match.host.Logged("[TerrainDetailsManager] stopped generating grass on linux server."));
  match.client.Run([&] { ShippedMatch::ExpectShown(snow); });
}

TEST(WeatherSession, TheServersWeatherOverrideStandsAgainstTheMapOnEveryCopy) {
  ShippedMatch match;
  match.host.Run([] {
    MapImport::ImportOfficialMaps({"Durareze"});
    SettingsStore::SetString("MatchMap", "Durareze");
    SettingsStore::SetString("WeatherOverride", "rain");
  });
  match.Join();
  const Conditions rain{WeatherCondition::afternoonRain, TerrainCondition::rainCondition};
  EXPECT_EQ(match.host.Run(Now), rain) << "the map's own morning lines came after the override";
  EXPECT_EQ(match.client.Run(Now), rain);
  match.host.Run(ShippedMatch::ExpectKeptOnly);
  match.client.Run([&] { ShippedMatch::ExpectShown(rain); });
}
}  // namespace
